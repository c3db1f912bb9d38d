// The `legend` object of a chart document read once, with the lenient rules
// of every option reader: a value of the wrong type counts as absent and the
// step that uses it takes its default.
//
//   key                 field             when absent (at the use)
//   visible             visible           hidden (only the boolean true shows it)
//   position            position          "" (placed nowhere)
//   text.fontSize       font_size         11 pt for items; gaps keep their table sizes
//   text.fontFamily     font_family       "Arial"
//   markerGap/entryGap  marker_gap, ...   scaled table gaps
//   orientation         orientation       vertical wrapping
//   spacing.edge/inner  spacing_edge, ... table gaps (em values, not capped)
//   dockOrder           dock_order        0
//   reverseOrder        reverse_order     false (only the boolean true)
//   x, y, outsideChart  free_x, ...       0, 0, false: a "free" legend
//   colors              colors            the series palette
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace kg::chart {

struct LegendOptions {
    bool visible = false;
    // `directLabels.visible` is true and direct labels apply to the chart: the
    // labels take the legend's place.
    bool replaced_by_direct_labels = false;
    std::optional<std::string> position;
    std::optional<double> font_size;
    std::optional<std::string> font_family;
    std::optional<double> marker_gap;
    std::optional<double> entry_gap;
    std::optional<std::string> orientation;
    std::optional<double> spacing_edge;
    std::optional<double> spacing_inner;
    std::optional<double> dock_order;
    bool reverse_order = false;
    std::optional<double> free_x;
    std::optional<double> free_y;
    bool outside_chart = false;
    std::vector<std::optional<std::string>> colors;  // one per entry of `colors`: its text, else none

    // The position when the legend is shown, else "".
    std::string shown_position() const {
        return visible && !replaced_by_direct_labels ? position.value_or("") : std::string();
    }
    // `colors[series]` when a text.
    const std::optional<std::string>& color(std::size_t series) const;
};

LegendOptions read_legend_options(const Json& document);

// Direct series labels apply to the chart type and orientation.
bool direct_labels_allowed(const Json& document);

}  // namespace kg::chart
