// Sparklines: tiny line, column and win-loss charts drawn in one cell's
// rectangle (origin at the cell's top-left corner, the caller's pixels).
#pragma once

#include <optional>
#include <vector>

#include "components/chart/chart_shapes.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet::chart {

// Negative columns and win-loss losses.
inline constexpr ChartColor kSparklineNegative = rgb(0xD64F45);

std::vector<ChartShape> draw_sparkline(SparklineKind kind, const std::vector<std::optional<double>>& values,
                                       ChartColor color, bool markers, float width, float height);

}  // namespace kg::sheet::chart
