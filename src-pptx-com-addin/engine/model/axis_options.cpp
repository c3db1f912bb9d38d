/*
 * Reads the four sides of a chart's axes from JSON and works out which side carries the primary
 * range, the categories and the secondary range. read_chart_axes reads every side through
 * read_axis_options, which hands labels, gridlines, title and breaks to their own readers, and
 * only then searches the sides by id. Many settings keep "not given" apart from a given value, so
 * that later steps can apply their own defaults. The ChartAxes and AxisLabelOptions methods answer
 * questions from the values already read.
 */
#include "src-pptx-com-addin/engine/model/axis_options.h"

#include <algorithm>
#include <utility>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/style/option_readers.h"

namespace kg::chart {

AxisBreakEntry read_axis_break_entry(const Json& element) {
    AxisBreakEntry entry;
    entry.domain_start = json_number(json_member(element, "domainStart"));
    entry.domain_end = json_number(json_member(element, "domainEnd"));
    entry.gap_pixels = json_number(json_member(element, "gapPixels"));
    entry.style = json_string(json_member(element, "style"));
    // Any other coverageMode, or none, reads as not full width.
    entry.full_width = json_text(json_member(element, "coverageMode")) == "fullWidth";
    return entry;
}
namespace {

// Three answers are possible: true, false, or none for a missing or non-boolean value.
// largest_label_font_size depends on telling none from false.
std::optional<bool> axis_flag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return std::nullopt;
}

}  // namespace

AxisLabelOptions read_axis_label_options(const Json& labels) {
    AxisLabelOptions o;
    o.visible = axis_flag(json_member(labels, "visible"));
    o.font_size = json_number(json_member(labels, "fontSize"));
    if (auto family = json_text(json_member(labels, "fontFamily"))) o.font_family = std::string(*family);
    o.custom_min = json_number(json_member(labels, "customMin"));
    o.custom_max = json_number(json_member(labels, "customMax"));
    o.custom_tick_interval = json_number(json_member(labels, "customTickInterval"));
    o.preferred_tick_interval = json_number(json_member(labels, "preferredTickInterval"));
    o.distance_from_axis = json_number(json_member(labels, "distanceFromAxis"));
    if (auto position = json_text(json_member(labels, "position"))) o.position = std::string(*position);
    o.line_height = json_number(json_member(labels, "lineHeight"));
    o.number_format = json_member(labels, "numberFormat");
    o.legacy_format = json_member(labels, "format");
    o.category = read_category_label_options(labels);
    // Anything but null counts as given, even a value from which no option could be read.
    o.given = !labels.is_null();
    const Json& overrides = json_member(labels, "overrides");
    // Both override maps are read by the same loop, with the pointer choosing the set to fill. For
    // byValue {"10": {"visible": false}, "20": {"visible": true}}, hidden_values gets "10" while
    // value_keys gets both "10" and "20".
    for (const auto& [name, hidden] :
         {std::pair{"byValue", &o.hidden_values}, std::pair{"byIndex", &o.hidden_indexes}})
        if (const Json& patches = json_member(overrides, name); patches.is_object())
            for (const auto& [key, patch] : patches.items()) {
                if (json_is_false(json_member(patch, "visible"))) hidden->insert(key);
                // The pointer comparison tells which map is being read; byIndex keys are not
                // collected here.
                if (hidden == &o.hidden_values) o.value_keys.insert(key);
            }
    return o;
}

// Only one of the two identifiers is used: key when by_value is true, index otherwise.
bool AxisLabelOptions::tick_hidden(bool by_value, std::size_t index, std::string_view key) const {
    return by_value ? hidden_values.contains(key) : hidden_indexes.contains(index_key(index));
}

namespace {

GridlineStyle read_gridline_style(const Json& style) {
    GridlineStyle o;
    // A missing or null visible leaves the default in place, while any other value settles the
    // flag.
    if (const Json& visible = json_member(style, "visible"); !visible.is_null()) o.visible = json_is_true(visible);
    if (auto color = json_text(json_member(style, "color"))) o.color = std::string(*color);
    o.width = json_number(json_member(style, "width"));
    const Json& dash = json_member(style, "dashArray");
    // Recorded apart from the text, so a dashArray that is present but not a text can be told from
    // one that is missing.
    o.dash_given = !dash.is_null();
    if (auto text = json_text(dash)) o.dash_array = std::string(*text);
    return o;
}

}  // namespace

GridlineOptions read_gridline_options(const Json& gridlines) {
    GridlineOptions o;
    o.axis = read_gridline_style(gridlines);
    if (const Json& overrides = json_member(gridlines, "overrides"); overrides.is_object())
        for (const auto& [key, patch] : overrides.items()) o.overrides.emplace(key, read_gridline_style(patch));
    return o;
}

AxisOptions read_axis_options(const Json& axis) {
    AxisOptions o;
    o.id = std::string(json_text(json_member(axis, "id")).value_or(""));
    o.visible = axis_flag(json_member(axis, "visible"));
    o.enabled = axis_flag(json_member(axis, "enabled"));
    o.labels = read_axis_label_options(json_member(axis, "labels"));
    const Json& marks = json_member(axis, "tickMarks");
    // Unlike the axis flags above, this has no third state: missing tick marks read as not
    // visible.
    o.tick_marks.visible = json_is_true(json_member(marks, "visible"));
    o.tick_marks.length = json_number(json_member(marks, "length"));
    o.gridlines = read_gridline_options(json_member(axis, "gridlines"));
    o.title = read_text_block_options(json_member(axis, "axisTitle"));
    o.axis_color = read_axis_color(axis);
    o.axis_width = read_axis_width(axis);
    if (auto alignment = json_text(json_member(axis, "categoryAlignment")))
        o.category_alignment = std::string(*alignment);
    if (const Json& breaks = json_member(axis, "breaks"); breaks.is_array()) {
        // Entries past kMaxAxisBreakEntries are ignored, which bounds the work however long the
        // array is.
        const std::size_t n = std::min(breaks.size(), kMaxAxisBreakEntries);
        for (std::size_t i = 0; i < n; ++i) o.breaks.push_back(read_axis_break_entry(breaks[i]));
    }
    return o;
}

ChartAxes read_chart_axes(const Json& document, bool horizontal, bool has_secondary_line) {
    ChartAxes axes;
    const Json& json = json_member(document, "axes");
    for (Side side : kAllSides) axes.sides[side] = read_axis_options(json_member(json, side_name(side)));

    // The side expected from the orientation is kept if its id is "primaryRange", and also when no
    // side has that id. For a chart that is not horizontal, with "domain" on the left and
    // "primaryRange" on the right, the search moves primary to Right.
    axes.primary = horizontal ? Side::Bottom : Side::Left;
    if (axes.sides[axes.primary].id != "primaryRange") {
        for (Side side : {Side::Left, Side::Bottom, Side::Top, Side::Right}) {
            if (axes.sides[side].id == "primaryRange") {
                axes.primary = side;
                break;
            }
        }
    }
    // The order of the list decides between several sides with the same id: Bottom comes first
    // here, Right first for the secondary range below. Without a match, the member keeps its
    // initial value.
    for (Side side : {Side::Bottom, Side::Left, Side::Top, Side::Right}) {
        if (axes.sides[side].id == "domain") {
            axes.category = side;
            break;
        }
    }
    if (has_secondary_line) {
        for (Side side : {Side::Right, Side::Left, Side::Top, Side::Bottom}) {
            if (axes.sides[side].id == "secondaryRange") {
                axes.secondary = side;
                break;
            }
        }
    }
    return axes;
}

double ChartAxes::largest_label_font_size(const PerSide<bool>& asked) const {
    std::optional<double> largest;
    for (Side side : {Side::Left, Side::Right, Side::Bottom, Side::Top}) {
        if (!asked[side]) continue;
        const AxisOptions& axis = sides[side];
        // The two tests treat a missing flag differently: an axis must be explicitly visible,
        // while its labels count as visible unless explicitly turned off.
        if (axis.visible != true || axis.labels.visible == false) continue;
        const std::optional<double> size = axis.labels.font_size;
        // Sizes that are missing, zero or negative do not take part, so sides with 9 and no size
        // give 9. The fallback of 12 applies only when no asked side supplies a usable size.
        if (size && *size > 0 && (!largest || *size > *largest)) largest = *size;
    }
    return largest.value_or(12.0);
}

}  // namespace kg::chart
