/*
 * Reads the annotation entries of a chart document into plain structs, so later steps need not
 * look into the JSON again for them. read_annotation_options is the entry point: it records how
 * each collection is held, then passes each one to its reader, and the arrow readers share
 * read_annotation_style. The results own copies of their strings and format objects, so they do
 * not depend on the document's lifetime. Level lines stay in key order, which the lookup by key
 * relies on.
 */
#include "src-pptx-com-addin/engine/model/annotation_options.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

// Returns a copy, with null standing for every type other than an object, so users of a format
// have just those two cases to handle.
Json object_or_null(const Json& value) { return value.is_object() ? value : Json(); }

std::optional<LevelLineOptions> read_level_line(std::string key, const Json& entry, const Json& axes) {
    // A line without a finite value has no place on an axis, so the entry is dropped before
    // anything else is read. The shared fontFamily text inside levelLines is dropped here too, as
    // it has no value member.
    const auto value = json_number(json_member(entry, "value"));
    if (!value || !std::isfinite(*value)) return std::nullopt;
    LevelLineOptions o;
    o.key = std::move(key);
    o.value = *value;
    o.visible = !json_is_false(json_member(entry, "visible"));
    o.label = json_string(json_member(entry, "label"));
    // The side named by the entry is looked up in the document's axes. With axisPosition "right"
    // and an axes.right whose id is "secondaryRange", axis_position_secondary becomes true.
    // rangeAxis is read on its own in the next statement, so the two flags can differ.
    const std::string_view side = json_text(json_member(entry, "axisPosition")).value_or("left");
    o.axis_position_secondary = json_text(json_member(json_member(axes, side), "id")) == "secondaryRange";
    o.secondary_range = json_text(json_member(entry, "rangeAxis")) == "secondaryRange";
    o.label_position_index = json_number(json_member(entry, "labelPositionIndex"));
    o.label_font_size = json_number(json_member(entry, "labelFontSize"));
    o.label_font_family = json_string(json_member(entry, "labelFontFamily"));
    o.label_number_format = object_or_null(json_member(entry, "labelNumberFormatSpec"));
    o.color = json_string(json_member(entry, "color"));
    o.width = json_number(json_member(entry, "width"));
    o.dash_array = json_string(json_member(entry, "dashArray"));
    o.label_visible = !json_is_false(json_member(entry, "labelVisible"));
    o.label_background = !json_is_false(json_member(entry, "labelBackground"));
    o.label_font_color = json_string(json_member(entry, "labelFontColor"));
    return o;
}

// An array gives an empty result here even though entries_form reports it as Array, so presence
// and an empty list can go together. Text members such as a shared fontFamily are skipped because
// they are not objects.
std::vector<ArrowAnnotation> read_arrow_annotations(const Json& entries) {
    std::vector<ArrowAnnotation> out;
    if (!entries.is_object()) return out;
    for (const auto& [key, entry] : entries.items())
        if (entry.is_object()) out.push_back(read_arrow_annotation(key, entry));
    return out;
}

// Looks at the container alone: an object whose entries are all unreadable still counts as Object.
AnnotationEntries entries_form(const Json& value) {
    if (value.is_object() && !value.empty()) return AnnotationEntries::Object;
    if (value.is_array() && !value.empty()) return AnnotationEntries::Array;
    return AnnotationEntries::None;
}

}  // namespace

// A binary search, correct only while level_lines stays sorted by key in byte order. With keys
// "10" and "2", a search for "15" stops at "2", and the equality test then turns it into none. The
// pointer is valid until the vector changes.
const LevelLineOptions* AnnotationOptions::level_line(std::string_view key) const {
    // The lines are in key order.
    const auto it = std::lower_bound(level_lines.begin(), level_lines.end(), key,
                                     [](const LevelLineOptions& line, std::string_view k) { return line.key < k; });
    return it != level_lines.end() && it->key == key ? &*it : nullptr;
}

std::vector<LevelLineOptions> read_level_lines(const Json& level_lines, const Json& document) {
    std::vector<LevelLineOptions> out;
    if (!level_lines.is_object()) return out;
    // The document is needed only for its axes, which are looked up once and shared by all the
    // lines.
    const Json& axes = json_member(document, "axes");
    for (const auto& [key, entry] : level_lines.items())
        if (auto line = read_level_line(key, entry, axes)) out.push_back(std::move(*line));
    return out;
}

AnnotationStyle read_annotation_style(const Json& entry) {
    AnnotationStyle s;
    s.line_color = json_string(json_member(entry, "lineColor"));
    s.line_width = json_number(json_member(entry, "lineWidth"));
    s.line_style = json_string(json_member(entry, "lineStyle"));
    s.label = json_string(json_member(entry, "label"));
    s.text = json_string(json_member(entry, "text"));
    s.font_family = json_string(json_member(entry, "fontFamily"));
    if (const Json& parts = json_member(entry, "labelParts"); parts.is_array()) {
        // The list is created before its elements are read, so an empty array gives an empty list,
        // distinct from no labelParts at all. An array such as ["a", 3, "b"] gives "a" and "b".
        s.label_parts.emplace();
        for (const Json& part : parts)
            if (auto name = json_string(part)) s.label_parts->push_back(std::move(*name));
    }
    s.display_mode = json_string(json_member(entry, "displayMode"));
    s.font_size = json_number(json_member(entry, "fontSize"));
    s.absolute_font_size = json_number(json_member(entry, "fontSizeAbsolute"));
    s.percentage_font_size = json_number(json_member(entry, "fontSizePercentage"));
    s.font_color = json_string(json_member(entry, "fontColor"));
    s.absolute_font_color = json_string(json_member(entry, "fontColorAbsolute"));
    s.percentage_font_color = json_string(json_member(entry, "fontColorPercentage"));
    s.label_shape = json_string(json_member(entry, "labelShape"));
    s.absolute_format = object_or_null(json_member(entry, "numberFormatAbsolute"));
    s.percentage_format = object_or_null(json_member(entry, "numberFormatPercentage"));
    return s;
}

// One reader serves both difference and CAGR arrows, so offsets that an entry does not carry are
// simply absent. Numbers are kept as read, with no check for whole or finite values.
ArrowAnnotation read_arrow_annotation(std::string key, const Json& entry) {
    ArrowAnnotation a;
    a.key = std::move(key);
    a.start = json_number(json_member(entry, "start"));
    a.end = json_number(json_member(entry, "end"));
    a.start_series = json_number(json_member(entry, "startSeries"));
    a.end_series = json_number(json_member(entry, "endSeries"));
    a.horizontal_y_offset = json_number(json_member(entry, "horizontalYOffset"));
    a.start_y_offset = json_number(json_member(entry, "startYOffset"));
    a.end_y_offset = json_number(json_member(entry, "endYOffset"));
    a.label_position_index = json_number(json_member(entry, "labelPositionIndex"));
    a.style = read_annotation_style(entry);
    return a;
}

AnnotationAnchor read_annotation_anchor(const Json& anchor) {
    AnnotationAnchor a;
    a.on_level_line = json_text(json_member(anchor, "kind")) == "levelLine";
    a.line_id = json_string(json_member(anchor, "lineId"));
    a.position_index = json_number(json_member(anchor, "positionIndex"));
    a.column_index = json_number(json_member(anchor, "columnIndex"));
    a.series_index = json_number(json_member(anchor, "seriesIndex"));
    return a;
}

LevelArrowAnnotation read_level_arrow(std::string key, const Json& entry) {
    LevelArrowAnnotation a;
    a.key = std::move(key);
    if (const Json& points = json_member(entry, "anchorPoints"); points.is_array())
        for (const Json& point : points) a.anchor_points.push_back(read_annotation_anchor(point));
    a.vertical_line_position_index = json_number(json_member(entry, "verticalLinePositionIndex"));
    a.style = read_annotation_style(entry);
    return a;
}

AnnotationOptions read_annotation_options(const Json& document) {
    const Json& annotations = json_member(document, "annotations");
    AnnotationOptions o;
    // Presence is taken from the raw JSON rather than from the lists filled below, because those
    // leave out entries that cannot be read.
    o.present.level_lines = entries_form(json_member(annotations, "levelLines"));
    const Json& differences = json_member(annotations, arrow_kind_collection(ArrowKind::Difference));
    const Json& cagrs = json_member(annotations, arrow_kind_collection(ArrowKind::Cagr));
    const Json& level_arrows = json_member(annotations, arrow_kind_collection(ArrowKind::Level));
    o.present.difference_arrows = entries_form(differences);
    o.present.cagrs = entries_form(cagrs);
    o.present.level_arrows = entries_form(level_arrows);
    const Json& level_lines = json_member(annotations, "levelLines");
    o.level_lines = read_level_lines(level_lines, document);
    // This family sits beside the lines, under the same object, so it has to be read separately
    // from them.
    o.level_line_font_family = json_string(json_member(level_lines, "fontFamily"));
    o.difference_arrows = read_arrow_annotations(differences);
    o.cagrs = read_arrow_annotations(cagrs);
    if (level_arrows.is_object())
        for (const auto& [key, entry] : level_arrows.items())
            if (entry.is_object()) o.level_arrows.push_back(read_level_arrow(key, entry));
    // The candidates run from the most specific to the most general, and the first one that is a
    // text ends the search. If differenceArrows.fontFamily is 5 and dataLabels.fontFamily is
    // "Arial", the number is passed over and "Arial" is used.
    for (const Json* candidate : {&json_member(differences, "fontFamily"),
                                  &json_path(annotations, {"dataLabels", "fontFamily"}),
                                  &json_member(document, "fontFamily")}) {
        if (auto family = json_string(*candidate)) {
            o.label_font_family = std::move(family);
            break;
        }
    }
    return o;
}

}  // namespace kg::chart
