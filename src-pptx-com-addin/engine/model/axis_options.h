// The `axes.<side>` objects of a chart document read once into typed records,
// with the lenient rules every reader applied before: a value of the wrong
// type counts as absent. The model also settles which side is the primary
// and which the secondary value axis:
//
//   primary    `axes.bottom` on horizontal charts, else `axes.left`, when its
//              `id` is "primaryRange"; else the first of left, bottom, top,
//              right with that id; else that primary side again
//   secondary  only when some line series is bound to the secondary axis:
//              the first of right, left, top, bottom whose `id` is
//              "secondaryRange"; else none
//   category   the first of bottom, left, top, right with the id "domain";
//              else bottom
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/model/category_label_options.h"
#include "src-pptx-com-addin/engine/model/text_block_options.h"

namespace kg::chart {

// `axes.<side>.labels`.
struct AxisLabelOptions {
    std::optional<bool> visible;                    // `visible` when a boolean
    std::optional<double> font_size;                // `fontSize` when a number (any number)
    std::optional<std::string> font_family;         // `fontFamily` when a text
    std::optional<double> custom_min;               // `customMin` when a number
    std::optional<double> custom_max;               // `customMax` when a number
    std::optional<double> custom_tick_interval;     // `customTickInterval` when a number
    std::optional<double> preferred_tick_interval;  // `preferredTickInterval` when a number
    std::optional<double> distance_from_axis;       // `distanceFromAxis` when a number (pixels at 12 pt)
    std::optional<std::string> position;            // `position` when a text ("chart-top", "top", "bottom")
    std::optional<double> line_height;              // `lineHeight` when a number (a factor of the font size)
    Json number_format;                             // `numberFormat` as written (null when absent)
    Json legacy_format;                             // `format`, the older custom format object
    CategoryLabelOptions category;                  // the same object as the category label fitting reads it
    bool given = false;                             // `labels` present and not null
    // The ticks whose `overrides.byValue.<value key>` or
    // `overrides.byIndex.<index>` sets `visible` false.
    std::set<std::string, std::less<>> hidden_values, hidden_indexes;
    // Every key of `overrides.byValue`, hidden or not: which of a tick's two
    // keys its entry is written under (tick_override_key).
    std::set<std::string, std::less<>> value_keys;

    // Whether a tick's own override hides its label.
    bool tick_hidden(bool by_value, std::size_t index, std::string_view key) const;

    // The font size in pixels of a value axis' tick labels: 12 pt without a
    // number.
    double font_px() const { return font_size ? *font_size * 1.3333 : 15.9996; }
    // The pixel size the tick labels are drawn at, max(fontSize, 1) x 1.333:
    // 12 pt without a number. What measures them for the room beside the
    // plot uses this too, so the room kept is the room the labels take.
    double drawn_px() const { return std::max(font_size.value_or(12), 1.0) * kLabelPxPerPoint; }
    // `fontFamily`, "Arial" without a text.
    std::string family() const { return font_family.value_or("Arial"); }
};

// `axes.<side>.gridlines`, or one tick's patch of it in its `overrides`.
struct GridlineStyle {
    std::optional<bool> visible;            // `visible` when present and not null: whether it is exactly true
    std::optional<std::string> color;       // `color` when a text
    std::optional<double> width;            // `width` when a number
    bool dash_given = false;                // `dashArray` present and not null
    std::optional<std::string> dash_array;  // `dashArray` when a text
};

struct GridlineOptions {
    GridlineStyle axis;
    // Per tick, keyed by the tick value's shortest plain decimal ("0", "2.5").
    std::map<std::string, GridlineStyle, std::less<>> overrides;
};

// `axes.<side>.tickMarks`.
struct TickMarkOptions {
    bool visible = false;          // `visible` is exactly true
    std::optional<double> length;  // `length` when a number
};

// One element of an axis' `breaks` array, each member kept only when of its
// kind (a non-object element keeps none).
struct AxisBreakEntry {
    std::optional<double> domain_start;  // `domainStart` when a number
    std::optional<double> domain_end;    // `domainEnd` when a number
    std::optional<double> gap_pixels;    // `gapPixels` when a number
    std::optional<std::string> style;    // `style` when a text
    bool full_width = false;             // `coverageMode` is "fullWidth"
};

// The elements of `breaks` the value axis reads: the first 100 of an array.
inline constexpr std::size_t kMaxAxisBreakEntries = 100;

AxisBreakEntry read_axis_break_entry(const Json& element);

// `axes.<side>`.
struct AxisOptions {
    std::string id;                // `id` when a text, else ""
    std::optional<bool> visible;   // `visible` when a boolean
    std::optional<bool> enabled;   // `enabled` when a boolean
    AxisLabelOptions labels;
    TickMarkOptions tick_marks;
    GridlineOptions gridlines;
    TextBlockOptions title;                         // `axisTitle`
    std::optional<std::string> category_alignment;  // `categoryAlignment` when a text
    std::vector<AxisBreakEntry> breaks;  // `breaks` when an array (its first kMaxAxisBreakEntries)
    std::string axis_color = "#666666";  // `axisColor` (read_axis_color)
    double axis_width = 1;               // `axisWidth` in pixels (read_axis_width)

    bool is_value_axis() const { return id == "primaryRange" || id == "secondaryRange"; }
    // Drawn: `visible` true and `enabled` not false.
    bool shown() const { return visible == true && enabled != false; }
    // Its labels drawn: the axis shown and `labels.visible` not false.
    bool labels_shown() const { return shown() && labels.visible != false; }
    // The tick marks when they are drawn: visible, on a value axis only.
    const TickMarkOptions* visible_tick_marks() const {
        return tick_marks.visible && is_value_axis() ? &tick_marks : nullptr;
    }
};

struct ChartAxes {
    PerSide<AxisOptions> sides;
    Side primary = Side::Left;
    std::optional<Side> secondary;
    // The first of bottom, left, top, right whose `id` is "domain"; else
    // bottom.
    Side category = Side::Bottom;

    const AxisOptions& primary_axis() const { return sides[primary]; }
    const AxisOptions* secondary_axis() const { return secondary ? &sides[*secondary] : nullptr; }
    bool is_secondary(Side side) const { return secondary == side; }
    // The largest `labels.fontSize` above 0 of the axes whose `visible` is
    // true and whose `labels.visible` is not false (tried left, right,
    // bottom, top), among the sides `asked`; 12 when none qualifies.
    // (`enabled` is not asked.)
    double largest_label_font_size(const PerSide<bool>& asked) const;
};

// Read an `axes.<side>` object and its `labels`; null or a non-object gives
// every default.
AxisOptions read_axis_options(const Json& axis);
AxisLabelOptions read_axis_label_options(const Json& labels);
GridlineOptions read_gridline_options(const Json& gridlines);

// The axes of a document; `horizontal` and `has_secondary_line` decide the
// primary and secondary sides.
ChartAxes read_chart_axes(const Json& document, bool horizontal, bool has_secondary_line);

}  // namespace kg::chart
