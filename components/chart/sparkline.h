// Sparklines: tiny line, column and win-loss charts drawn in one cell's
// rectangle in points (origin at the cell's top-left corner), as charts are:
// the window paints them at kPixelsPerPoint times its zoom and printed pages
// at their scale, so lines and markers grow with the cell.
#pragma once

#include <optional>
#include <vector>

#include "components/chart/chart_shapes.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::chart {

// Negative columns and win-loss losses.
inline constexpr ChartColor kSparklineNegative = rgb(0xD64F45);
// An automatic sparkline's colour: the one a saved workbook writes for it.
inline constexpr ChartColor kSparklineAuto = rgb(0x376092);

// The room a sparkline keeps from each side of its cell, in sheet pixels:
// the window and the printed page draw it in the cell so inset, off its
// borders.
inline constexpr float kSparklineInset = 3;

// Most values one sparkline reads.
inline constexpr std::size_t kMaxSparklineValues = 10000;

// The values of a sparkline: its data formula ("B2:F2", "Data!A1:A9",
// "SEQUENCE(5)", "{1,3,2}" ...) evaluated at its cell, an array's elements
// in row order (at most kMaxSparklineValues), a single result one value;
// each the number, or none when it is not a number.
std::vector<std::optional<double>> sparkline_values(const Workbook& workbook, std::uint32_t sheet_index,
                                                    const Sparkline& sparkline);

// The colour a sparkline draws in, in every output: its own resolved with
// the workbook's theme, else kSparklineAuto.
ChartColor sparkline_color(const Sparkline& sparkline, const Theme& theme);

// A sparkline `width` x `height` points; nothing under a pixel's size a side.
std::vector<ChartShape> draw_sparkline(SparklineKind kind, const std::vector<std::optional<double>>& values,
                                       ChartColor color, bool markers, float width, float height);

}  // namespace kg::sheet::chart
