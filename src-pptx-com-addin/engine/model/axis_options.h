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
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "engine/geometry/side.h"

namespace kg::engine {

// `axes.<side>.labels`.
struct AxisLabelOptions {
    std::optional<bool> visible;                    // `visible` when a boolean
    std::optional<double> font_size;                // `fontSize` when a number (any number)
    std::optional<std::string> font_family;         // `fontFamily` when a text
    std::optional<double> custom_min;               // `customMin` when a number
    std::optional<double> custom_max;               // `customMax` when a number
    std::optional<double> custom_tick_interval;     // `customTickInterval` when a number
    std::optional<double> preferred_tick_interval;  // `preferredTickInterval` when a number
    Json number_format;                             // `numberFormat` as written (null when absent)
    Json legacy_format;                             // `format`, the older custom format object

    // The font size in pixels of a value axis' tick labels: 12 pt without a
    // number.
    double font_px() const { return font_size ? *font_size * 1.3333 : 15.9996; }
    // `fontFamily`, "Arial" without a text.
    std::string family() const { return font_family.value_or("Arial"); }
};

// `axes.<side>`.
struct AxisOptions {
    std::string id;                // `id` when a text, else ""
    std::optional<bool> visible;   // `visible` when a boolean
    std::optional<bool> enabled;   // `enabled` when a boolean
    AxisLabelOptions labels;
    Json breaks;                   // `breaks` as written (the value axis reads an array)

    bool is_value_axis() const { return id == "primaryRange" || id == "secondaryRange"; }
};

struct ChartAxes {
    PerSide<AxisOptions> sides;
    Side primary = Side::Left;
    std::optional<Side> secondary;

    const AxisOptions& primary_axis() const { return sides[primary]; }
    const AxisOptions* secondary_axis() const { return secondary ? &sides[*secondary] : nullptr; }
    bool is_secondary(Side side) const { return secondary == side; }
};

// The axes of a document; `horizontal` and `has_secondary_line` decide the
// primary and secondary sides.
ChartAxes read_chart_axes(const Json& document, bool horizontal, bool has_secondary_line);

}  // namespace kg::engine
