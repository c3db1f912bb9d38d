// The annotation entries of a chart document read once: the level lines
// (`annotations.levelLines`), the difference arrows
// (`annotations.differenceArrows`), the CAGR arrows (`annotations.cagrs`) and
// the level arrows (`annotations.levelArrows`), each an object of entries
// keyed by id, kept in key order (compared as bytes: "10" before "2").
//
// A value of the wrong type counts as absent; the step that uses a value
// applies its default (and its own index rule to the numbers kept here).
// Entries that no step could read are left out: level lines without a finite
// numeric `value` (the shared `fontFamily` key goes that way) and arrow
// entries that are not objects.
//
// The number format objects (`numberFormatAbsolute`, `labelNumberFormatSpec`,
// ...) stay JSON: the label format resolver reads them with the document.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::chart {

// The line and label of a difference, CAGR or level arrow.
struct AnnotationStyle {
    std::optional<std::string> line_color;  // `lineColor`
    std::optional<double> line_width;       // `lineWidth`
    std::optional<std::string> line_style;  // `lineStyle`: "dashed", "dotted", ...

    std::optional<std::string> label;        // `label`, as written (untrimmed)
    std::optional<std::string> text;         // `text`
    std::optional<std::string> font_family;  // `fontFamily`
    // `labelParts` when an array: its texts in order (other elements dropped).
    std::optional<std::vector<std::string>> label_parts;
    std::optional<std::string> display_mode;        // `displayMode`
    std::optional<double> font_size;                // `fontSize` (points)
    std::optional<double> absolute_font_size;       // `fontSizeAbsolute`
    std::optional<double> percentage_font_size;     // `fontSizePercentage`
    std::optional<std::string> font_color;          // `fontColor`
    std::optional<std::string> absolute_font_color;    // `fontColorAbsolute`
    std::optional<std::string> percentage_font_color;  // `fontColorPercentage`
    std::optional<std::string> label_shape;         // `labelShape`
    Json absolute_format;    // `numberFormatAbsolute` when an object, else null
    Json percentage_format;  // `numberFormatPercentage` when an object, else null
};

// One entry of `annotations.levelLines`.
struct LevelLineOptions {
    std::string key;
    double value = 0;      // `value`, finite
    bool visible = true;   // false only when `visible` is the boolean false
    std::optional<std::string> label;  // `label`
    // The `axes` entry named by `axisPosition` (default "left") has id
    // "secondaryRange": the side the line was created for.
    bool axis_position_secondary = false;
    bool secondary_range = false;  // `rangeAxis` is "secondaryRange"
    std::optional<double> label_position_index;     // `labelPositionIndex`
    std::optional<double> label_font_size;          // `labelFontSize` (points)
    std::optional<std::string> label_font_family;   // `labelFontFamily`
    Json label_number_format;                       // `labelNumberFormatSpec` when an object, else null
    std::optional<std::string> color;               // `color`
    std::optional<double> width;                    // `width` (px)
    std::optional<std::string> dash_array;          // `dashArray`
    bool label_visible = true;     // false only when `labelVisible` is the boolean false
    bool label_background = true;  // false only when `labelBackground` is the boolean false
    std::optional<std::string> label_font_color;    // `labelFontColor`
};

// One entry of `annotations.differenceArrows` or `annotations.cagrs`.
struct ArrowAnnotation {
    std::string key;
    std::optional<double> start;         // `start` (category)
    std::optional<double> end;           // `end`
    std::optional<double> start_series;  // `startSeries`
    std::optional<double> end_series;    // `endSeries`
    std::optional<double> horizontal_y_offset;   // `horizontalYOffset` (difference arrows)
    std::optional<double> start_y_offset;        // `startYOffset` (CAGR arrows)
    std::optional<double> end_y_offset;          // `endYOffset`
    std::optional<double> label_position_index;  // `labelPositionIndex`
    AnnotationStyle style;
};

// One element of a level arrow's `anchorPoints` (an element that is not an
// object reads with every field absent).
//   {"kind": "levelLine", "lineId": id, "positionIndex": i}
//   {"columnIndex": c, "seriesIndex": s}
struct AnnotationAnchor {
    bool on_level_line = false;            // `kind` is "levelLine"
    std::optional<std::string> line_id;    // `lineId`
    std::optional<double> position_index;  // `positionIndex`
    std::optional<double> column_index;    // `columnIndex`
    std::optional<double> series_index;    // `seriesIndex`
};

// One entry of `annotations.levelArrows`.
struct LevelArrowAnnotation {
    std::string key;
    std::vector<AnnotationAnchor> anchor_points;  // `anchorPoints`; empty when not an array
    std::optional<double> vertical_line_position_index;  // `verticalLinePositionIndex`
    AnnotationStyle style;
};

// How a key of `annotations` holds its entries, whatever the entries are:
// a non-empty object, a non-empty array, or neither (absent, empty or
// another type). The steps that make room for annotations go by this, not by
// the readable entries.
enum class AnnotationEntries { None, Object, Array };

// Which of the four annotation keys hold entries.
struct AnnotationPresence {
    AnnotationEntries level_lines = AnnotationEntries::None;        // `levelLines`
    AnnotationEntries difference_arrows = AnnotationEntries::None;  // `differenceArrows`
    AnnotationEntries cagrs = AnnotationEntries::None;              // `cagrs`
    AnnotationEntries level_arrows = AnnotationEntries::None;       // `levelArrows`
};

struct AnnotationOptions {
    AnnotationPresence present;
    std::vector<LevelLineOptions> level_lines;
    std::optional<std::string> level_line_font_family;  // `annotations.levelLines.fontFamily`
    std::vector<ArrowAnnotation> difference_arrows;
    std::vector<ArrowAnnotation> cagrs;
    std::vector<LevelArrowAnnotation> level_arrows;
    // The arrow labels' shared font family: the first text among
    // `annotations.differenceArrows.fontFamily`, `annotations.dataLabels.fontFamily`
    // and `fontFamily`.
    std::optional<std::string> label_font_family;

    // The level line with this key; none when there is no such line.
    const LevelLineOptions* level_line(std::string_view key) const;
};

AnnotationOptions read_annotation_options(const Json& document);

// The readers of one object (the document supplies the `axes` a level
// line's `axisPosition` names; null when there are none).
std::vector<LevelLineOptions> read_level_lines(const Json& level_lines, const Json& document);
AnnotationStyle read_annotation_style(const Json& entry);
ArrowAnnotation read_arrow_annotation(std::string key, const Json& entry);
AnnotationAnchor read_annotation_anchor(const Json& anchor);
LevelArrowAnnotation read_level_arrow(std::string key, const Json& entry);

}  // namespace kg::chart
