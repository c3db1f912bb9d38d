/*
 * Builds the toolbar section for the selected chart mark and can split that section into tabs. The
 * entry function makes the swatch lists from the module's config, then tests config.identity and
 * the chart type in a fixed order and hands an empty section to one builder, which appends its
 * items. Each item pairs a value, such as an option list with a write path or a fixed reset value,
 * with an action that says how a choice is applied. Reset values are worked out from the overrides
 * already in the chart document. Every route through the entry function dereferences
 * context.document, so it must point to a document.
 */
#include "src-pptx-com-addin/ui-model/toolbar/fill_stroke_control.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_stroke_styles.h"
#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/editing/menu_predicates.h"
#include "src-pptx-com-addin/ui-model/menu/option_rows.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_lists.h"

namespace kg::addin::toolbar {

namespace {

using FillStrokeSwatches = std::pair<std::vector<ToolbarOption>, std::optional<std::size_t>>;

// All items share this prefix, and fill_stroke_marker_tabs sorts them by the full id, so a renamed
// key must be changed there too.
std::string fill_stroke_id(std::string_view key) { return "fillAndStroke." + std::string(key); }

// Starts from a default ItemAction so that a caller fills in just the fields its form uses.
ItemAction fill_stroke_action(ItemActionForm form) {
    ItemAction action;
    action.form = form;
    return action;
}

// The swatch pair holds the options first and the index of the current one second, while ListValue
// takes the index first, hence the swapped order here. The options are copied, so one swatch pair
// can serve several items.
ToolbarItem fill_stroke_list(std::string_view key, std::string label, const FillStrokeSwatches& colours, std::string path,
                             ItemAction action = {}) {
    return make_toolbar_item(fill_stroke_id(key), std::move(label), ListValue{colours.second, std::move(path), colours.first},
                             std::move(action));
}

// A whole number that fits 64 unsigned bits: JSON integers only (1.5, -1
// and 2.0 do not count).
std::optional<std::uint64_t> fill_stroke_unsigned(const Json* value) {
    // A missing member arrives as a null pointer and counts as "no number".
    if (value == nullptr) return std::nullopt;
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    // A value can be stored as a signed integer even when it is not negative, so 3 is accepted
    // from either representation. The sign check must come before the conversion, because -1 would
    // otherwise wrap to a huge unsigned value.
    if (value->is_number_integer() && value->get<std::int64_t>() >= 0) return std::uint64_t(value->get<std::int64_t>());
    return std::nullopt;
}

// An unsigned decimal with an optional leading "+"; 0 for anything else.
std::uint64_t fill_stroke_slice_index(std::string_view text) {
    // std::from_chars does not accept a leading plus, so one is removed by hand: "+5" gives 5,
    // while "++5" still fails and gives 0.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed. "5a" stops early and gives 0, and a number too large for
    // 64 bits sets the error code and also gives 0.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// The line points among the selected keys: "linePoint-<series>-<point>".
std::vector<std::pair<std::string, std::string>> fill_stroke_selected_line_points(const std::vector<std::string>& keys) {
    constexpr std::string_view kPrefix = "linePoint-";
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& key : keys) {
        // Keys of other kinds of mark may be in the same selection and are passed over.
        if (key.size() < 10 || !key.starts_with(kPrefix)) continue;
        if (auto split = split_at_first_dash(std::string_view(key).substr(kPrefix.size())))
            out.emplace_back(std::move(split->second), std::move(split->first));
    }
    return out;
}

// The marker shapes offered: each option object's text "value" lower-cased
// (ASCII) as the value, as written for the label.
std::vector<ToolbarOption> fill_stroke_shape_options(const Json& config) {
    // Each step down the config tolerates a missing member, so a module without controls.shape
    // passes on a null pointer instead of a list of options.
    const Json* controls = module_member(config, "controls");
    const Json* shape = controls != nullptr ? module_member(*controls, "shape") : nullptr;
    std::vector<ToolbarOption> out;
    for (auto& [label, value] : menu::color_option_values({shape != nullptr ? module_member(*shape, "options") : nullptr}))
        out.push_back({std::move(label), std::move(value)});
    return out;
}

// The current option is found by comparing the label, not the lower-cased value, with
// shape_display. If no label matches, nothing is marked as current, but the button still shows
// shape_display.
ToolbarItem fill_stroke_shape_item(const Json& config, const std::string& shape_display, std::string path,
                                   ItemAction action = {}) {
    ListValue list{std::nullopt, std::move(path), fill_stroke_shape_options(config)};
    // The loop condition stops at the first match, so a repeated label does not move the mark.
    for (std::size_t i = 0; i < list.options.size() && !list.current; ++i)
        if (list.options[i].label == shape_display) list.current = i;
    return make_toolbar_item(fill_stroke_id("shape"), shape_display + " ▾", std::move(list), std::move(action));
}

// The caller's action decides where a new style is written; the style marked as current comes from
// controls.strokeStyle.currentValue, or is the empty text when that is missing.
ToolbarItem fill_stroke_style_item(const Json& config, ItemAction action) {
    const Json* controls = module_member(config, "controls");
    const Json* stroke = controls != nullptr ? module_member(*controls, "strokeStyle") : nullptr;
    const std::string current = stroke != nullptr ? text_member_or(*stroke, "currentValue") : std::string();
    return stroke_style_list_item(fill_stroke_id("strokeStyle"), config, current, action);
}

// A copy of the object without the named members.
Json fill_stroke_without(const Json* object, std::initializer_list<std::string_view> members) {
    // A null pointer or a value that is not an object yields an empty object, so the result can
    // always be written back as an override.
    Json copy = object != nullptr && object->is_object() ? *object : Json::object();
    // Erasing a member that is absent does nothing, so callers can list all the members they want
    // gone.
    for (const std::string_view member : members) copy.erase(std::string(member));
    return copy;
}

// Tells whether a reset would change anything. One of the named members is enough, and a member
// counts even if its value is null.
bool fill_stroke_holds_any(const Json* object, std::initializer_list<std::string_view> members) {
    if (object == nullptr || !object->is_object()) return false;
    for (const std::string_view member : members)
        if (object->contains(member)) return true;
    return false;
}

// Looks up <chart_key>.overrides.<member> and returns null as soon as one level is missing. The
// pointer refers into the document, so it is valid only while the document is unchanged.
const Json* fill_stroke_override(const Json& document, std::string_view chart_key, const std::string& member) {
    const Json* chart = module_member(document, chart_key);
    const Json* overrides = chart != nullptr ? module_member(*chart, "overrides") : nullptr;
    return overrides != nullptr ? module_member(*overrides, member) : nullptr;
}

// Builds the five items of a line or area point marker. The paths name the point in the identity,
// whereas the actions carry all selected line points, so one choice can apply to several markers.
void fill_stroke_line_point(ItemSection& section, const Json& config, const ToolbarViewContext& context,
                            const FillStrokeSwatches& fill, const FillStrokeSwatches& stroke,
                            const std::string& identity) {
    // The point of "linePoint-<series>-<point>"; series and point 0 without one.
    const auto [series, point] = line_point_id_parts({identity}).value_or(std::pair{std::string("0"), std::string("0")});
    const std::string type_key(line_or_area_type_key(*context.document).value_or("line"));
    std::vector<std::pair<std::string, std::string>> points = fill_stroke_selected_line_points(context.selected_keys);
    // With no line point among the selected keys, the action falls back to the point named by the
    // identity, so its list is never empty.
    if (points.empty()) points.emplace_back(series, point);
    // For the identity "linePoint-0-2" in a line chart this gives
    // "line.pointMarker.overrides.0.2", to which the items add ".fill", ".stroke", ".radius" or
    // ".shape".
    const std::string base = type_key + ".pointMarker.overrides." + series + "." + point;
    const std::string shape_display = text_member_or(config, "shapeDisplay", "Circle");
    const Json* size_member = module_member(config, "size");
    const double size = size_member != nullptr && size_member->is_number() ? size_member->get<double>() : 3;

    ListValue sizes{std::nullopt, base + ".radius", stroke_width_options(1, 30)};
    // Sizes are doubles, so they are compared with a tolerance: 2.95 selects an option of 3. A
    // size that is near no option leaves the list without a current entry, and the label shows the
    // size all the same.
    for (std::size_t i = 0; i < sizes.options.size() && !sizes.current; ++i)
        if (std::fabs(sizes.options[i].value.get<double>() - size) < 0.1) sizes.current = i;

    // This action is for the style item alone. The other items get theirs in the loop at the end.
    ItemAction marker = fill_stroke_action(ItemActionForm::PointMarker);
    marker.text = type_key;
    marker.pairs = points;
    section.items.push_back(fill_stroke_list("fillColor", "Fill ▾", fill, base + ".fill"));
    section.items.push_back(fill_stroke_list("strokeColor", "Stroke ▾", stroke, base + ".stroke"));
    section.items.push_back(fill_stroke_style_item(config, marker));
    section.items.push_back(fill_stroke_shape_item(config, shape_display, base + ".shape"));
    section.items.push_back(make_toolbar_item(fill_stroke_id("size"), "Size " + format_number_text(size) + " ▾",
                                              std::move(sizes)));
    // The style item is left out because set_point_marker_action replaces the whole action and
    // would discard what stroke_style_list_item made of the marker action. The loop has to run
    // after all the items are in place.
    for (std::size_t i = 0; i < section.items.size(); ++i)
        if (section.items[i].id != fill_stroke_id("strokeStyle"))
            section.items[i] = set_point_marker_action(std::move(section.items[i]), type_key, points);
}

// The slice is used in two forms: as a number for the colour action and as the original text for
// the override paths. For "pie-2" these are index 2 and "pie.overrides.2".
void fill_stroke_pie_slice(ItemSection& section, const Json& config, const ToolbarViewContext& context,
                           const FillStrokeSwatches& fill, const FillStrokeSwatches& stroke, const std::string& rest) {
    const std::uint64_t slice = fill_stroke_slice_index(rest);
    const std::string base = "pie.overrides." + rest;
    ItemAction colour = fill_stroke_action(ItemActionForm::SeriesColor);
    // Action indexes are signed, so a larger unsigned value is capped at the signed maximum
    // instead of turning negative.
    colour.index = std::int64_t(std::min<std::uint64_t>(slice, std::uint64_t(std::numeric_limits<std::int64_t>::max())));
    section.items.push_back(fill_stroke_list("fillColor", "Slice ▾", fill, "fillColor", colour));
    section.items.push_back(fill_stroke_list("strokeColor", "Stroke ▾", stroke, base + ".stroke"));
    // The reset writes a whole override object back at the base path. It therefore starts from the
    // existing override and drops only the stroke members, which keeps the slice's other settings.
    // Without an override the value is an empty object.
    const Json reset = fill_stroke_without(fill_stroke_override(*context.document, "pie", rest),
                                           {"stroke", "strokeWidth", "strokeDashArray"});
    section.items.push_back(make_toolbar_item(fill_stroke_id("resetStroke"), "Reset", FixedValue{base, reset}));
    ItemAction style = fill_stroke_action(ItemActionForm::WidthAndStyle);
    style.text = base + ".strokeWidth";
    style.second_text = base + ".strokeDashArray";
    section.items.push_back(fill_stroke_style_item(config, style));
}

// The override key comes from config.pointIndex rather than from the text after "point-" in the
// identity. Unlike the pie slice, both resets get a value only when there is something to remove.
void fill_stroke_scatter_point(ItemSection& section, const Json& config, const ToolbarViewContext& context,
                               const FillStrokeSwatches& fill, const FillStrokeSwatches& stroke, std::uint64_t index) {
    const std::string key = std::to_string(index);
    const std::string base = "scatter.overrides." + key;
    const Json* own = fill_stroke_override(*context.document, "scatter", key);
    if (own != nullptr && !own->is_object()) own = nullptr;
    section.items.push_back(fill_stroke_list("fillColor", "Fill ▾", fill, base + ".color"));
    section.items.push_back(fill_stroke_list("strokeColor", "Stroke ▾", stroke, base + ".stroke"));
    ItemValue reset_stroke = EmptyValue{};
    // Each reset drops its own members and keeps the rest. With an override holding color and
    // strokeWidth, the stroke reset writes back just color, and the colour reset further down
    // writes back just strokeWidth.
    if (fill_stroke_holds_any(own, {"stroke", "strokeWidth", "strokeDashArray"}))
        reset_stroke = FixedValue{base, fill_stroke_without(own, {"stroke", "strokeWidth", "strokeDashArray"})};
    section.items.push_back(make_toolbar_item(fill_stroke_id("resetStroke"), "Reset", std::move(reset_stroke)));
    // Width and dash are two separate members, so this form carries both paths: text for the width
    // and second_text for the dash.
    ItemAction style = fill_stroke_action(ItemActionForm::WidthAndStyle);
    style.text = base + ".strokeWidth";
    style.second_text = base + ".strokeDashArray";
    section.items.push_back(fill_stroke_style_item(config, style));
    section.items.push_back(
        fill_stroke_shape_item(config, text_member_or(config, "shapeDisplay", "Circle"), base + ".shape"));
    ItemValue reset_colour = EmptyValue{};
    if (fill_stroke_holds_any(own, {"color"})) reset_colour = FixedValue{base, fill_stroke_without(own, {"color"})};
    section.items.push_back(make_toolbar_item(fill_stroke_id("resetColor"), "Reset", std::move(reset_colour)));
}

// Segment items carry no override path. Their value names a bare property, and the
// SeriesStrokeStyle action repeats it or names the reset.
void fill_stroke_segments(ItemSection& section, const Json& config, const ToolbarViewContext& context,
                          const FillStrokeSwatches& fill, const FillStrokeSwatches& stroke) {
    const auto named = [](std::string_view property) {
        ItemAction action = fill_stroke_action(ItemActionForm::SeriesStrokeStyle);
        action.text = std::string(property);
        return action;
    };
    // The two outcomes have different types, so the lambda has to state ItemValue as its return
    // type. Mode 0 is asked for the fill reset and mode 1 for the stroke reset; without an
    // override among the selected segments the item stays, but with an empty value.
    const auto reset = [&](int mode) -> ItemValue {
        if (segment_style_overridden(*context.document, segment_keys_of_selection(context.selected_keys), mode))
            return FixedValue{"reset", nullptr};
        return EmptyValue{};
    };
    section.items.push_back(fill_stroke_list("fillColor", "Fill ▾", fill, "color", named("color")));
    section.items.push_back(make_toolbar_item(fill_stroke_id("resetColor"), "Reset", reset(0), named("resetColor")));
    section.items.push_back(fill_stroke_list("strokeColor", "Stroke ▾", stroke, "stroke", named("stroke")));
    section.items.push_back(make_toolbar_item(fill_stroke_id("resetStroke"), "Reset", reset(1), named("resetStroke")));
    section.items.push_back(fill_stroke_style_item(config, named("strokeStyle")));
}

// Only the fill can be a live control here. The remaining keys are listed as items with empty
// values.
void fill_stroke_series(ItemSection& section, const Json& config, const FillStrokeSwatches& fill) {
    const std::optional<std::uint64_t> series = fill_stroke_unsigned(module_member(config, "seriesIndex"));
    const Json* waterfall = module_member(config, "isWaterfall");
    // Anything but a boolean true, including a missing member, counts as not being a waterfall.
    const bool is_waterfall = waterfall != nullptr && waterfall->is_boolean() && waterfall->get<bool>();
    if (series && !is_waterfall) {
        ItemAction colour = fill_stroke_action(ItemActionForm::SeriesColor);
        colour.index = std::int64_t(std::min<std::uint64_t>(*series, std::uint64_t(std::numeric_limits<std::int64_t>::max())));
        section.items.push_back(fill_stroke_list("fillColor", "Fill ▾", fill, "fillColor", colour));
    } else {
        // Without a usable series index, or for a waterfall, the item keeps its id and place but
        // has no list, no action and no arrow in its label.
        section.items.push_back(make_toolbar_item(fill_stroke_id("fillColor"), "Fill", EmptyValue{}));
    }
    const Json* controls = module_member(config, "controls");
    const Json* order = controls != nullptr ? module_member(*controls, "keyOrder") : nullptr;
    if (order == nullptr || !order->is_array()) return;
    for (const Json& key : *order) {
        // The fill item has already been added above, so listing it again would give two items
        // with one id. Entries that are not strings are skipped, which also makes the reference
        // taken below valid.
        if (!key.is_string() || key.get_ref<const std::string&>() == "fillColor") continue;
        const std::string& text = key.get_ref<const std::string&>();
        section.items.push_back(make_toolbar_item(fill_stroke_id(text), std::string(control_key_label(text)), EmptyValue{}));
    }
}

}  // namespace

ToolbarItem set_point_marker_action(ToolbarItem item, const std::string& type_key,
                                    const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Starting from a fresh action clears fields left by an earlier form, such as an index or a
    // second path.
    item.action = ItemAction{};
    item.action.form = ItemActionForm::PointMarker;
    item.action.text = type_key;
    item.action.pairs = pairs;
    return item;
}

ItemSection fill_and_stroke_control(const Json& module, const ToolbarViewContext& context) {
    const Json& config = module_config(module);
    // A missing colour member is passed on as a JSON null, so the swatches are still built.
    const auto colour_of = [&](std::string_view member) {
        const Json* colour = module_member(config, member);
        return colour_swatch_options(context.swatch_colors, colour != nullptr ? *colour : Json());
    };
    // Fill swatches are needed by every builder, so they are made once here. Stroke swatches are
    // made only in the branches that take them.
    const FillStrokeSwatches fill = colour_of("fillColor");
    const std::string identity = text_member_or(config, "identity");
    const std::optional<std::uint64_t> point_index = fill_stroke_unsigned(module_member(config, "pointIndex"));

    ItemSection section;
    bool line_point = false;
    // The order of these tests matters: a mark named by the identity wins over the chart type. A
    // "point-" identity without a whole pointIndex falls through to the segment or series case.
    if (identity.size() >= 10 && identity.starts_with("linePoint-")) {
        line_point = true;
        fill_stroke_line_point(section, config, context, fill, colour_of("strokeColor"), identity);
    } else if (identity.size() >= 4 && identity.starts_with("pie-")) {
        fill_stroke_pie_slice(section, config, context, fill, colour_of("strokeColor"), identity.substr(4));
    } else if (point_index && identity.size() >= 6 && identity.starts_with("point-")) {
        fill_stroke_scatter_point(section, config, context, fill, colour_of("strokeColor"), *point_index);
    } else if (segment_style_target(*context.document)) {
        fill_stroke_segments(section, config, context, fill, colour_of("strokeColor"));
    } else {
        fill_stroke_series(section, config, fill);
    }
    section.label = module_section_label(module, line_point ? "Point" : "Fill & Stroke");
    return section;
}

// Takes the section by value and moves its items out, so each item ends up in exactly one tab and
// keeps its relative order. The section's own label is not carried over.
std::vector<ItemSection> fill_stroke_marker_tabs(ItemSection section) {
    ItemSection fill{"Fill", {}}, stroke{"Stroke", {}}, marker{"Marker", {}};
    for (ToolbarItem& item : section.items) {
        // Sorting goes by exact id, and whatever is not named in the first two tests lands in
        // Marker. That covers shape and size, but also other keys that a series lists in its
        // keyOrder.
        if (item.id == "fillAndStroke.fillColor" || item.id == "fillAndStroke.resetColor")
            fill.items.push_back(std::move(item));
        else if (item.id == "fillAndStroke.strokeColor" || item.id == "fillAndStroke.resetStroke" ||
                 item.id == "fillAndStroke.strokeStyle")
            stroke.items.push_back(std::move(item));
        else
            marker.items.push_back(std::move(item));
    }
    std::vector<ItemSection> out;
    // The tab order is fixed by this list and does not depend on the order of the items. A section
    // without items gives an empty result.
    for (ItemSection* tab : {&fill, &stroke, &marker})
        if (!tab->items.empty()) out.push_back(std::move(*tab));
    return out;
}

}  // namespace kg::addin::toolbar
