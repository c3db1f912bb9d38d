// Connector lines of a waterfall chart: a line at the level where one column
// ends and the next begins, from the end of the earlier bar to the start of
// the later one. Column 0 and start bars get none.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"

namespace kg::chart {

struct WaterfallConnector {
    std::size_t column = 0;  // index of the later column
    double x1 = 0, y1 = 0;
    double x2 = 0, y2 = 0;

    friend bool operator==(const WaterfallConnector&, const WaterfallConnector&) = default;
};

// Where bar i starts along the category axis and how wide bars are, for n
// categories over the axis start..start + length with bar padding p:
//   slot = length / max(p + n - p, 1), start_i = start + (length - (n - p) x slot) / 2
//   + i x slot, width = (1 - p) x slot.
struct BarBands {
    double first_start = 0;
    double slot = 0;
    double width = 0;
    double start_of(std::size_t i) const { return first_start + static_cast<double>(i) * slot; }
};
BarBands bar_bands(std::size_t n, double bar_padding, double axis_start, double axis_length);

// The connectors in column order. The category axis is the plot's x span on
// vertical charts and its y span on horizontal ones.
std::vector<WaterfallConnector> waterfall_connector_lines(std::span<const WaterfallColumn> columns,
                                                          double bar_padding, bool horizontal,
                                                          const AxisScale& scale,
                                                          const Rect& plot);

// The connectors of a chart model's waterfall columns, with its bar padding
// and orientation.
std::vector<WaterfallConnector> waterfall_connector_lines(const ChartModel& model,
                                                          const AxisScale& scale,
                                                          const Rect& plot);

}  // namespace kg::chart
