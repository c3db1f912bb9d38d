// What the edge bands read besides the chart: the measuring of the build, the
// spans along which docked blocks are laid out, the value axis range, the
// level-arrow and level-line edges, and hooks into the docking, the direct
// series labels, the size key and the axis label fitting. The plot-edge
// computation fills it; the seeding builds it with the docking spans off.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ChartContext;

struct BandSpanAlong {
    double start = 0;
    double length = 0;
};

enum class RowAlignment : std::uint8_t { Start, Centre, End };

// Where the docking puts the legend in its row on a side.
struct DockGuide {
    double distance = 0;    // from that side's canvas edge
    double row_length = 0;
    double offset = 0;      // of the legend within the row
    RowAlignment alignment = RowAlignment::Start;
};

struct BandHooks {
    // Two or more blocks docked on a side wrapped into rows along the span:
    // the thickness of the first row that holds two or more; none otherwise.
    // Absent: no row ever holds two blocks.
    std::function<std::optional<double>(Side side, BandSpanAlong span)> docked_row;
    // (width, gap) of the direct series labels placed on a side. Absent: none.
    std::function<std::optional<std::pair<double, double>>(Side side)> direct_labels;
    // The legend's place in its docked row on a side; none when the docking
    // does not place it. Absent: never placed by docking.
    std::function<std::optional<DockGuide>(Side side)> legend_dock_guide;
    // Height of the secondary top axis' labels of a horizontal chart.
    // Absent: 0.
    std::function<double()> secondary_top_label_height;
};

struct BandState {
    const ChartContext* context = nullptr;
    text::TextMetrics metrics;  // widths through the recorded, host and estimate chain
    CartesianLayoutParams options;
    bool docking_spans = false;        // clear: spans are the whole canvas side
    BandSpanAlong vertical_span;       // docking along the left and right sides
    BandSpanAlong horizontal_span;     // docking along the top and bottom
    double value_max = 0;              // the primary value axis range
    double value_min = 0;
    double value_step = 0;             // its tick step; 0 when not known
    std::vector<AxisBreak> value_breaks;  // its breaks, which draw no ticks
    // The secondary value axis the bands measure: the one the last padding
    // pass settled (none on charts without one).
    std::optional<AxisScale> secondary_scale;
    PerSide<double> level_arrow_edges;  // pixels; 0 for a side that has none
    PerSide<double> level_line_edges;
    // The sides (left, right) whose value labels the bands built before
    // keep no room for, as the drawing leaves them out: they hang nowhere
    // below the plot.
    PerSide<bool> value_labels_out;
    // The sides whose value labels an earlier pass found crowded out of the
    // canvas (PlotEdgeState::value_labels_crowded_out): their bands keep no
    // room for them.
    PerSide<bool> value_labels_crowded_out;
    // The laid-out size key (width, height) of a scatter or bubble chart.
    std::optional<std::pair<double, double>> size_key;
    BandHooks hooks;

    // The primary value axis the bands measure its labels on.
    AxisScale value_scale() const { return AxisScale{value_breaks, value_min, value_max, value_step}; }
};

}  // namespace kg::chart
