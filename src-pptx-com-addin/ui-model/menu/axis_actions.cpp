/*
 * Turns a menu command on an axis label or an axis line into an edit command, without changing the
 * document itself. Show and hide ids of a pair share one branch: the new state comes from what the
 * document or menu state says now, not from the word in the id. Single labels and gridlines are
 * stored as overrides, which are copied, edited and written back, while axis-wide toggles set the
 * general switch. An unknown command, or a hit without a usable axis, yields no command.
 */
#include "src-pptx-com-addin/ui-model/menu/axis_actions.h"

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"
#include "src-pptx-com-addin/ui-model/menu/chart_part_toggles.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/label_actions.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"
#include "src-pptx-com-addin/ui-model/menu/menu_state.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::menu {

namespace {

const Json* axis_object(const Json& document, const std::string& side) {
    return get_path_value(document, "axes." + side);
}

bool gridline_id(std::string_view id) {
    return id == "showVerticalGridlines" || id == "hideVerticalGridlines" || id == "showHorizontalGridlines" ||
           id == "hideHorizontalGridlines";
}

// The visibility a toggle of all labels of the side sets: on when most are hidden.
bool labels_target(const ChartMenuState& facts, const std::string& side) {
    return side_axis_labels_hidden(facts, side).first;
}

}  // namespace

// Needs a hit that names its axis side, and an axis object for that side in the document. The
// label's value, read from the original text, selects the override entry for both the label and
// its gridline.
std::optional<EditCommand> axis_label_actions(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    const std::string* side = context.hit.attribute("data-axis-position");
    if (!side || !axis_object(document, *side)) return std::nullopt;
    const std::string* original = context.hit.attribute("data-value-original");
    const LabelValue value = json_number_from_text(original ? std::optional<std::string_view>(*original) : std::nullopt);
    // The ticks of a value axis beside an upright plot are keyed as the
    // drawing finds them, so a toggle changes the entry the drawing reads
    // ("0.6" for the tick 0.6000000000000001 when that is the one written).
    const std::optional<double> tick_step = value_tick_step(context.state, *side);
    const std::string axis = "axes." + *side;
    if (command_id == "showAxisLabel" || command_id == "hideAxisLabel") {
        const std::string* index = context.hit.attribute("data-label-index");
        if (!index) return std::nullopt;
        const std::optional<std::string_view> scale =
            context.state.category_scale ? std::optional<std::string_view>(*context.state.category_scale) : std::nullopt;
        // This is the label's effective visibility, with overrides and tick step taken into
        // account, so the toggle reverses what applies to this label and not just the axis-wide
        // setting.
        const bool shown = axis_label_visible_at(document, *side, *index, value, scale, tick_step);
        const std::string_view type = chart_type_of(document);
        // Labels on the left and right are addressed by value. Those on the top and bottom are too
        // when the category scale is "linear", except in the two mekko types; the rest go by
        // index, so hiding label 3 at the bottom sets
        // axes.bottom.labels.overrides.byIndex.3.visible to false.
        const bool by_value = *side == "left" || *side == "right" ||
                              (context.state.category_scale == "linear" && type != "mekko" && type != "barMekko");
        if (by_value) {
            // A value key such as "0.6" contains a dot, the separator of the property path, so the
            // whole byValue object is written instead of a path down to the entry. Starting from a
            // copy keeps the entries of other labels and the other members of this one.
            const Json* existing = get_path_value(document, axis + ".labels.overrides.byValue");
            const std::string key = axis_override_key(existing, value, tick_step);
            Json object = existing && existing->is_object() ? *existing : Json::object();
            if (!object[key].is_object()) object[key] = Json::object();
            object[key]["visible"] = !shown;
            return make_change_property_command(axis + ".labels.overrides.byValue", std::move(object));
        }
        return make_change_property_command(axis + ".labels.overrides.byIndex." + *index + ".visible", !shown);
    }
    if (gridline_id(command_id)) {
        const Json* g = get_path_value(document, axis + ".gridlines");
        // Overrides only refine an existing gridlines object, so without one there is nothing to
        // toggle.
        if (!g || !g->is_object()) return std::nullopt;
        const Json* existing = json_member(g, "overrides");
        const std::string key = axis_override_key(existing, value, tick_step);
        Json overrides = existing && existing->is_object() ? *existing : Json::object();
        const Json* own = json_member(json_member(&overrides, key), "visible");
        // The gridline's own boolean wins; without one it follows the axis-wide switch.
        const bool current = own && own->is_boolean() ? own->get<bool>() : json_is_truthy(json_member(g, "visible"));
        const Json* old_entry = json_member(&overrides, key);
        Json entry = old_entry && old_entry->is_object() ? *old_entry : Json::object();
        entry["visible"] = !current;
        // An entry is kept only while it differs from the general gridline settings. With
        // gridlines visible, the first toggle stores visible false; the second makes it true
        // again, which equals the general value, so the entry is erased. An entry with its own
        // colour stays, and a member that the general settings lack also counts as a difference.
        bool says_more = false;
        for (const char* member : {"visible", "color", "width", "dashArray"}) {
            const Json* mine = json_member(&entry, member);
            const Json* theirs = json_member(g, member);
            if (mine && (!theirs || !strict_equal(*mine, *theirs))) says_more = true;
        }
        if (says_more) overrides[key] = std::move(entry);
        else overrides.erase(key);
        return make_change_property_command(axis + ".gridlines.overrides", std::move(overrides));
    }
    return std::nullopt;
}

// The side comes from the hit's classes, the first match in the order left, right, bottom, top.
// The side, not the command id, picks the axis, so the ids for the left and right value axis can
// share one branch.
std::optional<EditCommand> axis_actions(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    std::string side;
    for (const char* s : {"left", "right", "bottom", "top"})
        if (side.empty() && context.hit.has_class(std::string("contextMenu-axes-") + s)) side = s;
    if (side.empty()) return std::nullopt;
    const Json* axis = axis_object(document, side);
    if (!axis) return std::nullopt;
    const std::string path = "axes." + side;
    if (command_id == "showYAxis" || command_id == "hideYAxis" || command_id == "showRightYAxis" ||
        command_id == "hideRightYAxis")
        return make_change_property_command(path + ".visible", !json_is_truthy(json_member(axis, "visible")));
    if (command_id == "showAxisTitle" || command_id == "hideAxisTitle") {
        const Json* title = json_member(axis, "axisTitle");
        const bool shown = json_is_truthy(json_member(title, "visible"));
        EditCommand visible = make_change_property_command(path + ".axisTitle.visible", !shown);
        const Json* text = json_member(title, "text");
        // Hiding leaves the text alone, and showing keeps a text that is more than white space.
        // Only a title that would appear blank gets the default text, joined with the visibility
        // change in one composite command.
        if (shown || (text && text->is_string() && !trim_unicode_space(text->get_ref<const std::string&>()).empty()))
            return visible;
        const char* fallback = side == "left" || side == "right" ? "Vertical axis" : "Horizontal axis";
        return make_composite_command({make_change_property_command(path + ".axisTitle.text", fallback), std::move(visible)});
    }
    if (command_id == "showTickMarks" || command_id == "hideTickMarks")
        return make_change_property_command(path + ".tickMarks.visible",
                                            !json_is_truthy(json_member(json_member(axis, "tickMarks"), "visible")));
    if (command_id == "showAxisLabel" || command_id == "hideAxisLabel") {
        // Setting the general switch is not enough, because single labels may carry their own
        // visibility. Those entries are stripped from both override maps so that all labels follow
        // the new state.
        std::vector<EditCommand> commands{make_change_property_command(path + ".labels.visible", labels_target(context.state, side))};
        for (const char* key : {"byIndex", "byValue"}) {
            const Json* old = json_member(json_member(json_member(axis, "labels"), "overrides"), key);
            const Json stripped = strip_visible_entries(old);
            // Maps that were empty and stay empty add no command, so an axis without overrides
            // gives one plain command instead of a composite.
            if ((old && old->is_object() && !old->empty()) || !stripped.empty())
                commands.push_back(make_change_property_command(path + ".labels.overrides." + key, stripped));
        }
        if (commands.size() == 1) return std::move(commands.front());
        return make_composite_command(std::move(commands));
    }
    if (gridline_id(command_id)) {
        return gridlines_visibility_command(document, side, side_gridlines_hidden(context.state, side).first);
    }
    // The break goes to the axis of the primary value range, whatever side was hit.
    if (command_id == "addAxisBreak") return axis_break_action(document, context.state);
    return std::nullopt;
}

}  // namespace kg::addin::menu
