// How much room total labels take beyond the bars, and the solver that turns
// the needs of labels at both ends of a horizontal axis into two paddings.
//
//   measure                     hidden label   no bar on that side   otherwise
//   total_label_extent          6              12                    width + 3.5 + 12
//   value_label_extent          -/+6           -/+12                 width + 15.5 (horizontal),
//                                                                    fontPx x 0.7 + 18 (vertical)
//   total_label_reserve         -/+6                                 fontPx x 0.7 + 18
//
// fontPx = annotations.totals.fontSize x 1.333 (13.33 when not a number), so
// the vertical reserve at 10 pt is 27.331. Signed results are negative for
// the positive side of the axis.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

struct ChartContext;
struct WaterfallColumn;

// The build's metrics (carrying the chart) and the chart's stack sums.
struct TotalsMeasure {
    const text::TextMetrics& metrics;
    const StackTotals& totals;
};

double total_label_extent(const TotalsMeasure& m, std::size_t category, bool negative_side);
// Waterfall: the end of the category's column (0 past the last); otherwise
// the category's positive plus negative stack sum.
double category_total_value(const TotalsMeasure& m, std::size_t category);
double value_label_extent(const TotalsMeasure& m, std::size_t category, std::size_t series, bool negative_side);
double total_label_reserve(const ChartContext& context, std::size_t category, bool negative_side);

// (top, bottom) of a waterfall column's total label placed at anchor_y; none
// when the category's label is off.
std::optional<std::pair<double, double>> waterfall_totals_padding(const text::TextMetrics& metrics,
                                                                  const WaterfallColumn& column,
                                                                  std::size_t category, double anchor_y);
// The same at the column's anchor on the pass's value axis.
std::optional<std::pair<double, double>> waterfall_total_label_bounds(const SpaceRequestInput& input,
                                                                      const WaterfallColumn& column,
                                                                      std::size_t category);
// The anchor value of a column's label: the net total's end of a total
// column (not column 0), else start plus the part on the change's side.
double waterfall_label_anchor(const WaterfallColumn& column, std::size_t category);
// The value a column's label shows.
double waterfall_label_value(const WaterfallColumn& column, std::size_t category);

// A need (f, q): the padding at its end must be at least f - q x P, P being
// the plot length the two paddings leave.
struct PaddingNeed {
    double fixed = 0;
    double proportional = 0;
};

struct SidePaddingPair {
    double start = 0;
    double end = 0;
    friend bool operator==(const SidePaddingPair&, const SidePaddingPair&) = default;
};

// Whole-pixel paddings at the start and the far end of an axis `length` px
// long that meet the strongest need at each end: up to 8 estimation rounds,
// then up to 40 correction rounds; (0, 0) when the paddings would fill the
// whole length.
SidePaddingPair solve_side_paddings(double length, std::span<const PaddingNeed> start_needs,
                                    std::span<const PaddingNeed> end_needs);

// Totals options read by the measures.
double totals_font_px(const ChartContext& context);  // fontSize x 1.333, else 13.33
std::string totals_font_family(const ChartContext& context);
// Width of a value's total label text under the totals' numberFormat.
double totals_label_width(const text::TextMetrics& metrics, double value);

}  // namespace kg::chart
