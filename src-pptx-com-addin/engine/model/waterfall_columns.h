// Waterfall columns: each category either moves the running total (a delta
// column of floating segments) or shows it (a total column drawn from zero).
//
//   per category i          path     segments           start   end
//   i = 0 or startBar       delta    its own values     R       R + sum
//   not isTotal             delta    its own values     R       R + sum
//   other isTotal           total    the carries        R       R
//
// R is the running total; a start bar resets it and the per-series carries
// (each series' sum since the last reset) to zero first.
#pragma once

#include <cstddef>
#include <vector>

#include "base/json.h"
// The colours of the columns' bars.
#include "src-pptx-com-addin/engine/model/waterfall_color_options.h"

namespace kg::chart {

struct ChartModel;
struct WaterfallColumnFlags;

struct WaterfallSegment {
    std::size_t series = 0;
    double value = 0;

    friend bool operator==(const WaterfallSegment&, const WaterfallSegment&) = default;
};

struct WaterfallColumn {
    std::vector<WaterfallSegment> segments;  // what the column is drawn from
    std::vector<WaterfallSegment> carries;   // per-series sums since the last reset, after it
    double start_total = 0;                  // running total before the column
    double delta = 0;                        // sum of its own values; 0 for a total column
    double end_total = 0;                    // start_total + delta
    double positive_extent = 0;              // sum of the positive segment values
    double negative_extent = 0;              // sum of the negative segment values
    bool is_total = false;                   // as read; always true for column 0
    bool start_bar = false;                  // as read
    bool opens_run = false;                  // column 0 or a start bar
    bool show_segments = false;              // as read
};

// One column per category from the series table (series_values[s][i]; values
// past a series' end count as 0) and `waterfall.columns.<i>` of the document.
// One column per flag.
std::vector<WaterfallColumn> compute_waterfall_columns(const std::vector<std::vector<double>>& series_values,
                                                      const std::vector<WaterfallColumnFlags>& column_flags);
// The same with the flags of a document's first `category_count` columns.
std::vector<WaterfallColumn> compute_waterfall_columns(
    const std::vector<std::vector<double>>& series_values, std::size_t category_count,
    const Json& document);

// The same over a chart model.
std::vector<WaterfallColumn> compute_waterfall_columns(const ChartModel& model);

}  // namespace kg::chart
