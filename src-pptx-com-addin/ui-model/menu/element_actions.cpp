/*
 * Turns a chosen context-menu row into the edit command that carries it out; the document is only
 * read here, and a row without an action gives none. Rows known by their text go through
 * element_actions_b, which also settles the pie centre and size key titles. Rows known by menu
 * kind and command id go through the switch in element_actions, which either builds a property
 * write or a deletion itself or passes the context to the helpers of the other menu sources. Many
 * rows are toggles: the new value comes from what the document stores now, so the show id and the
 * hide id lead to the same command.
 */
#include "src-pptx-com-addin/ui-model/menu/element_actions.h"

#include <algorithm>
#include <set>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"
#include "src-pptx-com-addin/ui-model/menu/axis_actions.h"
#include "src-pptx-com-addin/ui-model/menu/chart_part_toggles.h"
#include "src-pptx-com-addin/ui-model/menu/data_label_actions.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_actions.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"
#include "src-pptx-com-addin/ui-model/menu/series_labels.h"

namespace kg::addin::menu {

namespace {

// Row 0 of "seriesData" is the header, so five stored rows mean four series. The test for an empty
// array comes before the subtraction because the size is unsigned and 0 - 1 would wrap to a huge
// count.
std::uint64_t series_row_count(const Json& document) {
    const Json* data = json_member(&document, "seriesData");
    return data && data->is_array() && !data->empty() ? data->size() - 1 : 0;
}

// A legend entry shown again when it is hidden (exactly false), hidden
// otherwise: both the show and the hide row toggle.
std::optional<EditCommand> legend_item_toggle(const Json& document, std::string_view index_text, std::uint64_t count) {
    const auto i = parse_index_u64(index_text);
    if (!i) return std::nullopt;
    const Json* own = json_member(json_member(json_member(&document, "legend"), "itemVisibility"), std::to_string(*i));
    // Only a stored false counts as hidden. A missing entry or one of another type reads as shown,
    // so the first toggle of an untouched entry hides it.
    const bool hidden = own && own->is_boolean() && !own->get<bool>();
    // `hidden` doubles as the new visibility: an entry hidden now is passed true and comes back, a
    // shown one is passed false.
    return legend_item_visibility_command(document, *i, hidden, count);
}

// A legend flag of series i toggled in "annotations.dataLabels.visible":
// one element when the list already has it, else the whole list grown to
// `count` (from copies of a single flag, or of false; `pie_start` starts a
// pie's list from false whatever the flag).
std::optional<EditCommand> series_flag_toggle(const Json& document, std::uint64_t i, std::uint64_t count, bool pie_start) {
    // The flag may be missing, a single boolean for the whole chart, or a list by series; the
    // three shapes lead to different writes below.
    const Json* flag = get_path_value(document, "annotations.dataLabels.visible");
    // With [true, false, true] and i = 2 just "annotations.dataLabels.visible.2" is written, as
    // false. An index past the end of the list needs the whole list rewritten instead.
    if (flag && flag->is_array() && flag->size() > i)
        return make_change_property_command("annotations.dataLabels.visible." + std::to_string(i),
                                            !json_is_truthy((*flag)[i]));
    Json list = Json::array();
    if (flag && flag->is_array()) list = *flag;
    else {
        // A single true has to be spread over the series before one of them can differ. Outside a
        // pie, true with count 3 and i = 1 becomes [true, true, true] and then [true, false,
        // true]. Starting from false there would hide the labels of the other series as well.
        const bool start = !pie_start && flag && flag->is_boolean() && flag->get<bool>();
        for (std::uint64_t k = 0; k < count && k < 100000; ++k) list.push_back(start);
    }
    // A pie's own list only grows to cover the series.
    const std::uint64_t size = pie_start && flag && flag->is_array() ? i + 1 : std::max<std::uint64_t>(count, i + 1);
    while (list.size() < size && list.size() < 100000) list.push_back(false);
    // Both loops stop at 100000 entries, so a huge index read from an attribute cannot make the
    // list grow without bound. Such an index is still outside the list here and must not reach the
    // write below.
    if (i >= list.size()) return std::nullopt;
    list[i] = !json_is_truthy(list[i]);
    return make_change_property_command("annotations.dataLabels.visible", std::move(list));
}

// Distinct group names (the fifth cell of each data row, trimmed), at least 1.
std::uint64_t scatter_group_count(const Json& document) {
    // The count is of distinct names, not rows, since several points may share one group. The set
    // starts empty, so a document without data still ends at the minimum of 1.
    const Json* data = json_member(&document, "seriesData");
    std::set<std::string> names;
    if (data && data->is_array())
        for (std::size_t r = 1; r < data->size(); ++r) {
            const Json& row = (*data)[r];
            // A row that is no array or has fewer than five cells reads as null, which puts it in
            // the unnamed group together with blank names.
            const Json name = row.is_array() && row.size() >= 5 ? row[4] : Json();
            // Names are trimmed before they are compared, so "A" and " A " are one group and a
            // cell of spaces joins the unnamed one. Other values count by their JSON text: the
            // number 3 and the string "3" fall together.
            if (name.is_string()) names.insert(std::string(trim_unicode_space(name.get_ref<const std::string&>())));
            else if (name.is_null()) names.insert("");
            else names.insert(name.dump());
        }
    return std::max<std::uint64_t>(names.size(), 1);
}

// Accepts a sign, unlike the index parsers used for legend entries. The character test turns away
// texts such as "total" or "1.5" before parsing; what passes it, such as "1-2", is still left to
// parse_int_text to judge.
std::optional<std::int64_t> signed_index(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->find_first_not_of("+-0123456789") != std::string::npos) return std::nullopt;
    return parse_int_text(*text);
}

// The prefix turns the bare id of the hit attribute into the key the deletion expects: "7" with
// "shaded-region-" gives "shaded-region-7". An element without the attribute gives no command.
std::optional<EditCommand> delete_by_id(const Json& document, const std::string* id, std::string_view prefix) {
    if (!id) return std::nullopt;
    return make_delete_command(document, {std::string(prefix) + *id});
}

// The pie's centre text and caption, and the size key's title, by the row's label.
std::optional<EditCommand> pie_centre_label_command(const Json& document, std::string_view label) {
    // These two rows concern the size key and not the pie, so they are settled before the pie's
    // members are read.
    if (label == "Hide key title" || label == "Show key title")
        return make_change_property_command("sizeKey.titleVisible", label == "Show key title");
    const Json* stored = get_path_value(document, "pie.centerLabel");
    // The overlay needs an object to start from, so a missing or non-object "pie.centerLabel" is
    // taken as empty.
    const Json centre = stored && stored->is_object() ? *stored : Json::object();
    if (label == "Add centre text" || label == "Show total in centre") {
        EditCommand text = make_change_property_command(
            "pie.centerLabel", json_object_overlay(centre, Json{{"visible", true}, {"content", "total"}}));
        // A missing, non-numeric or zero ratio means there is no hole yet. In that case the text
        // and the ratio 0.5 go out as one composite command, so the text is not added without room
        // for it.
        const Json* ratio = get_path_value(document, "pie.innerRadiusRatio");
        if (ratio && ratio->is_number() && ratio->get<double>() > 0) return text;
        // A centre text needs a hole: a full pie becomes a donut.
        return make_composite_command({std::move(text), make_change_property_command("pie.innerRadiusRatio", 0.5)});
    }
    if (label == "Remove centre text")
        return make_change_property_command("pie.centerLabel", json_object_overlay(centre, Json{{"visible", false}}));
    if (label == "Add centre caption") return make_change_property_command("pie.centerLabel.caption", "Total");
    // Removing the caption stores an empty string at the same path that "Add centre caption" fills
    // with "Total"; the rest of the centre label is not touched.
    if (label == "Remove centre caption") return make_change_property_command("pie.centerLabel.caption", "");
    return std::nullopt;
}

}  // namespace

// The series labels and the legend name the same series, so one is switched on as the other goes
// off. Showing the legend again is therefore this same command with false.
EditCommand direct_labels_toggle_command(bool show) {
    return make_composite_command(
        {make_set_property_command("directLabels.visible", show), make_set_property_command("legend.visible", !show)});
}

// The stored flag alone is not enough: a chart switched to a pie may still carry true, and its
// menu must then act as if direct labels were off. A missing or non-boolean flag also counts as
// off.
bool direct_labels_on(const Json& document) {
    const Json* visible = json_member(json_member(&document, "directLabels"), "visible");
    if (!visible || !visible->is_boolean() || !visible->get<bool>()) return false;
    // Series labels are offered on the charts that draw one line or band per series.
    const std::string_view type = chart_type_of(document);
    return type == "line" || type == "stackedArea" || type == "stackedArea100" || type == "combo" ||
           type == "stackedBar" || type == "clusteredBar" || type == "stackedBar100";
}

// Tries the row's text from the most specific case to the least. A row that needs direct labels
// on, or off, is skipped when the chart is in the other state, and it then ends as none unless a
// later test takes it. That leaves the caller free to go on with the menu kind and command id.
std::optional<EditCommand> element_actions_b(const MenuContext& context, std::string_view label) {
    const Json& document = context.document;
    const bool direct = direct_labels_on(document);
    if (label == "Show legend" && direct) return direct_labels_toggle_command(false);
    if (label == "Reset series label positions" && direct) {
        const Json* overrides = json_member(json_member(&document, "directLabels"), "overrides");
        if (!overrides || !overrides->is_object()) return std::nullopt;
        // The whole overrides object is replaced by a filtered copy, so other settings kept beside
        // the manual places, such as a hidden label, need not be lost with them.
        return make_change_property_command("directLabels.overrides", overrides_without_manual_places(*overrides));
    }
    if (label == "Show series labels" && !direct) return direct_labels_toggle_command(true);
    // Both labels lead to a toggle of the current state; the wording of the row does not decide
    // the direction. Without a column index there is no override to address.
    if (context.hit.has_class("contextMenu-totalLabel") && (label == "Hide label" || label == "Show label")) {
        const std::string* column = context.hit.attribute("data-column-index");
        if (!column) return std::nullopt;
        const std::string* series = context.hit.attribute("data-series-index");
        // Clustered bars have a total for each bar, so the series becomes part of the path: column
        // 2 and series 1 give "annotations.totals.overrides.2.1.visible". Other charts have one
        // total per column and use "annotations.totals.overrides.2.visible".
        if (series && clustered_bars(document)) {
            const bool shown = total_label_visible_at(document, *column, *series);
            return make_change_property_command("annotations.totals.overrides." + *column + "." + *series + ".visible", !shown);
        }
        const bool shown = total_label_visible_at(document, *column, std::nullopt);
        return make_change_property_command("annotations.totals.overrides." + *column + ".visible", !shown);
    }
    return pie_centre_label_command(document, label);
}

// Picks the place where the label's visibility is stored by chart type: a flag list for a pie, an
// override by series and column for lines and areas, and total_label_actions for the bar-like
// charts. Unlike the toggles in element_actions, the pie and line branches take the direction from
// the command id.
std::optional<EditCommand> single_data_label_command(const MenuContext& context, std::string_view command_id) {
    const Json& document = context.document;
    const std::string_view type = chart_type_of(document);
    const std::optional<std::string> series_text = hit_text_attr(context.hit, "data-series-index");
    // The total column of a waterfall carries the word "total" where other labels have a series
    // number. It has to be caught here, since signed_index rejects the word and the row would end
    // without a command.
    if (type == "waterfall" && series_text && *series_text == "total")
        return waterfall_label_toggle_command(context, command_id);
    const auto s = signed_index(series_text);
    if (!s) return std::nullopt;
    if (type == "pie")
        return make_change_property_command("annotations.dataLabels.visible." + std::to_string(*s),
                                            command_id == "showDataLabel");
    // The range is tested before the cast: -1 would otherwise become 4294967295 and ask about a
    // series that does not exist. A combo mixes lines and bars, so the answer decides which branch
    // its label takes.
    const bool combo_line = type == "combo" && *s >= 0 && *s <= UINT32_MAX && series_is_line(context.state, std::uint32_t(*s));
    if (type == "line" || type == "stackedArea" || type == "stackedArea100" || combo_line) {
        const auto c = signed_index(hit_text_attr(context.hit, "data-column-index"));
        if (!c) return std::nullopt;
        // Combo lines share the "line" branch of the document with line charts; both stacked area
        // types use "area".
        const std::string path = std::string(type == "line" || type == "combo" ? "line" : "area") + ".dataLabels.overrides";
        const Json* at = get_path_value(document, path);
        Json object = at && at->is_object() ? *at : Json::object();
        // The change is made in a copy of all overrides, which is then written back whole, so the
        // entries of other labels survive. The last argument is true for any command but
        // "hideDataLabel".
        set_override_hidden(object, std::to_string(*s), std::to_string(*c), command_id != "hideDataLabel");
        return make_change_property_command(path, std::move(object));
    }
    // A combo gets this far only when the label belongs to a series that is not a line, and so is
    // treated like a bar.
    if (type == "mekko" || type == "barMekko" || type == "waterfall" || type == "stackedBar" || type == "clusteredBar" ||
        type == "stackedBar100" || type == "combo")
        return total_label_actions(context, command_id);
    return std::nullopt;
}

// Dispatches on the menu kind first and then on the command id, because one id means different
// things on different elements: "showDataLabel" changes a flag list from the legend but an
// override on a line point. Work on several selected elements, and on kinds with rules of their
// own, is passed on with the whole context.
std::optional<EditCommand> element_actions(const MenuContext& context, std::uint8_t kind, std::string_view command_id) {
    // The number comes from outside the enum, so values past Multiline are turned away before the
    // cast.
    if (kind > std::uint8_t(ContextMenuKind::Multiline)) return std::nullopt;
    const Json& document = context.document;
    const HitElement& hit = context.hit;
    const std::string_view type = chart_type_of(document);
    const bool data_label_id = command_id == "showDataLabel" || command_id == "hideDataLabel";
    const bool line_points_id = command_id == "showLinePoints" || command_id == "hideLinePoints";
    const bool legend_id = command_id == "showLegend" || command_id == "hideLegend";
    switch (ContextMenuKind(kind)) {
        case ContextMenuKind::LegendRect:
        case ContextMenuKind::LegendText: {
            // An entry without a series becomes an empty text and ends as none on the next line,
            // before any parsing.
            const std::string index = hit.legend_series.value_or("");
            if (index.empty()) return std::nullopt;
            const auto i = parse_index_u64(index);
            if (!i) return std::nullopt;
            // On line and area charts the coloured part of a legend entry stands for the series
            // itself, so its rows act on the series' labels, points and level arrow. The legend
            // ids are excluded here so that showing or hiding the entry still reaches the toggle
            // below.
            if ((type == "line" || type == "stackedArea" || type == "stackedArea100") &&
                hit.has_class("contextMenu-legend-series-color") && !legend_id) {
                if (data_label_id || line_points_id || arrow_kind_of_show_command(command_id) == ArrowKind::Level)
                    return series_data_label_actions(context, command_id);
                return std::nullopt;
            }
            if (legend_id) return legend_item_toggle(document, index, series_row_count(document));
            // The list is sized to the larger of the series rows and i + 1, so an index beyond the
            // data still has an element to flip.
            if (data_label_id && (type == "mekko" || type == "barMekko" || type == "waterfall" || type == "stackedBar" ||
                                  type == "clusteredBar" || type == "stackedBar100"))
                return series_flag_toggle(document, *i, std::max<std::uint64_t>(series_row_count(document), *i + 1), false);
            return std::nullopt;
        }
        case ContextMenuKind::SizeKey:
            return size_key_legend_actions(document, command_id);
        case ContextMenuKind::General:
            return toggle_chart_part(context, command_id);
        case ContextMenuKind::Bar:
            return total_label_actions(context, command_id);
        case ContextMenuKind::LinePoint: {
            // Rejecting other ids first lets the code below treat whatever is not a line-points id
            // as a data-label id.
            if (!data_label_id && !line_points_id) return std::nullopt;
            // Two or more selected points are changed together by the helper. Marker commands do
            // not take this way and act on the hit point alone.
            if (data_label_id && count_selected_line_points(context.targets) >= 2)
                return point_data_label_actions(context, command_id);
            if (type != "line" && type != "combo" && type != "stackedArea" && type != "stackedArea100") return std::nullopt;
            const std::string* s_text = hit.attribute("data-series-index");
            const std::string* c_text = hit.attribute("data-column-index");
            const auto s = s_text ? parse_index_u32(*s_text) : std::nullopt;
            const auto c = c_text ? parse_index_u32(*c_text) : std::nullopt;
            if (!s || !c) return std::nullopt;
            if (line_points_id) return point_marker_actions(document, context.state, *s, *c);
            // "stackedArea" and "stackedArea100" both contain "Area" and give
            // "area.dataLabels.overrides"; "line" and "combo" give "line.dataLabels.overrides".
            // The type test above has already kept other types out.
            const std::string path = std::string(type.find("Area") != std::string_view::npos ? "area" : "line") +
                                     ".dataLabels.overrides";
            const Json* at = get_path_value(document, path);
            Json object = at && at->is_object() ? *at : Json::object();
            const std::string S = std::to_string(*s), C = std::to_string(*c);
            const bool shown = type_data_label_visible_at(document, S, C);
            // The new value is the opposite of what is shown now, whichever of the two ids came
            // in. The series' own visibility goes along as the default against which the override
            // of this point is set.
            set_override_visibility(object, S, C, !shown, series_data_labels_visible(document, *s));
            return make_change_property_command(path, std::move(object));
        }
        case ContextMenuKind::AxisLabel:
            return axis_label_actions(context, command_id);
        case ContextMenuKind::Axes:
            return axis_actions(context, command_id);
        case ContextMenuKind::Line:
        case ContextMenuKind::Area:
            return series_data_label_actions(context, command_id);
        case ContextMenuKind::DataLabel: {
            // The count separates a group change from a change to the single hit label. Markers
            // have no group form here, so with two or more labels selected their commands give
            // none.
            const std::size_t selected = count_selected_data_labels(context.targets);
            if (data_label_id)
                return selected >= 2 ? data_label_actions(context, command_id) : single_data_label_command(context, command_id);
            if (!line_points_id || selected >= 2) return std::nullopt;
            const auto s = hit_text_attr(hit, "data-series-index");
            const auto c = hit_text_attr(hit, "data-column-index");
            const auto si = s ? parse_index_u32(*s) : std::nullopt;
            const auto ci = c ? parse_index_u32(*c) : std::nullopt;
            if (!si || !ci) return std::nullopt;
            return point_marker_actions(document, context.state, *si, *ci);
        }
        case ContextMenuKind::SeriesLabel: {
            if (command_id != "showAxisLabel" && command_id != "hideAxisLabel") return std::nullopt;
            const std::string* key = hit.attribute("data-series-index");
            if (!key) return std::nullopt;
            const Json* existing = json_member(json_member(&document, "seriesLabels"), "overrides");
            Json overrides = existing && existing->is_object() ? *existing : Json::object();
            const Json* own = json_member(json_member(&overrides, *key), "visible");
            // `visible` is the value to store, not the present one: a stored false gives true,
            // while true, a missing entry or another type gives false. A series label without an
            // override is thus hidden at the first use.
            const bool visible = own && own->is_boolean() && !own->get<bool>();
            // A missing or non-object entry is made an object first so that a member can be set in
            // it; an existing object keeps its other members.
            if (!overrides[*key].is_object()) overrides[*key] = Json::object();
            overrides[*key]["visible"] = visible;
            return make_change_property_command("seriesLabels.overrides", std::move(overrides));
        }
        case ContextMenuKind::TotalLabel:
            return total_label_element_actions(context, command_id);
        case ContextMenuKind::Arrow:
            // The id is tested only for being some arrow's hide command. Which arrow goes is
            // decided by the attribute of the hit element, passed on without a prefix.
            if (!arrow_kind_of_hide_command(command_id)) return std::nullopt;
            return delete_by_id(document, hit.attribute("arrow-line-id"), "");
        case ContextMenuKind::Scatter: {
            const std::string* s_text = hit.attribute("data-series-index");
            // A point without a series attribute counts as series 0, while an attribute that does
            // not parse gives no command.
            const auto i = parse_index_u64(s_text ? *s_text : "0");
            if (!i) return std::nullopt;
            if (legend_id) {
                const Json* own = get_path_value(document, "legend.itemVisibility." + std::to_string(*i));
                const bool hidden = own && own->is_boolean() && !own->get<bool>();
                // Follows the same rule as legend_item_toggle, but the entries are counted by
                // group name: each data row of a scatter chart is a point, not a series.
                return legend_item_visibility_command(document, *i, hidden, scatter_group_count(document));
            }
            if (data_label_id) {
                const Json* flag = get_path_value(document, "annotations.dataLabels.visible");
                // The shape of the stored flag decides the reach. A missing flag turns labels on
                // for the whole chart, and a single flag is flipped for the whole chart. A list
                // changes for this group alone: [true] with i = 2 grows to [true, false, false]
                // and ends as [true, false, true].
                if (!flag) return make_change_property_command("annotations.dataLabels.visible", true);
                if (!flag->is_array()) return make_change_property_command("annotations.dataLabels.visible", !json_is_truthy(flag));
                return series_flag_toggle(document, *i, *i + 1, false);
            }
            return size_key_legend_actions(document, command_id);
        }
        case ContextMenuKind::Pie: {
            const std::string* s_text = hit.attribute("data-series-index");
            const auto i = parse_index_u64(s_text ? *s_text : "0");
            if (!i) return std::nullopt;
            if (data_label_id) {
                const Json* data = json_member(&document, "seriesData");
                // The count matters when there is no list yet: the new one is as long as
                // "seriesData" with its header row, or 10 without that array, and longer if the
                // index needs it. A list already stored grows just to i + 1.
                return series_flag_toggle(document, *i, data && data->is_array() ? data->size() : 10, true);
            }
            if (legend_id) return legend_item_toggle(document, std::to_string(*i), series_row_count(document));
            return std::nullopt;
        }
        case ContextMenuKind::ShadedRegion:
            // Shaded regions and level lines share the id "hideLevelLine"; the menu kind tells
            // them apart and picks the attribute and the prefix.
            if (command_id != "hideLevelLine") return std::nullopt;
            return delete_by_id(document, hit.attribute("data-shaded-region-id"), "shaded-region-");
        case ContextMenuKind::LevelLine:
            if (command_id != "hideLevelLine") return std::nullopt;
            return delete_by_id(document, hit.attribute("data-level-line-id"), "level-line-");
        case ContextMenuKind::Multiline:
            if (command_id != "hideMultiline" || !hit.multiline_id) return std::nullopt;
            // The multiline id is already a complete delete key, so no prefix is put before it.
            return make_delete_command(document, {*hit.multiline_id});
        case ContextMenuKind::Break: {
            const std::string* id = hit.attribute("data-break-id");
            if (command_id != "removeAxisBreak" || !id) return std::nullopt;
            // Breaks are stored under the side on which the primary value axis sits, so the side
            // has to be found before the path can be built, for example "axes.left.breaks".
            const auto side = axis_side_for_id(document, "primaryRange");
            if (!side) return std::nullopt;
            const std::string path = "axes." + *side + ".breaks";
            const Json* breaks = get_path_value(document, path);
            if (!breaks || !breaks->is_array()) return std::nullopt;
            std::vector<Json> kept(breaks->begin(), breaks->end());
            remove_items_by_id(kept, *id);
            // An unchanged length means no break carries this id, and the row then gives none
            // instead of a command that rewrites the same list.
            if (kept.size() == breaks->size()) return std::nullopt;
            return make_change_property_command(path, Json(std::move(kept)));
        }
        default:
            return std::nullopt;
    }
}

}  // namespace kg::addin::menu
