// The outlines of a chart's bar-like series read once: the per-series
// strokes of `bar`, `waterfall` or `pie`, and for a pie its shared slice
// outline (`pie.line`). A value of the wrong type counts as absent; the step
// that uses it applies its default. The per-series lists are an array by
// series or an object keyed by the series index (series_entry_value).
//
//   key                          field         when absent (at the use)
//   seriesStrokes[s]             strokes       line_color, then "#ffffff"
//   seriesStrokeWidths[s]        widths        line_width, else 0 (pie) or 1
//   seriesStrokeDashArrays[s]    dash_arrays   line_dash_array, else solid
//   line.color, width, dashArray line_*        (pie only)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/option_lists.h"

namespace kg::chart {

struct SeriesOutlineOptions {
    std::vector<SeriesOptionEntry<std::string>> strokes;
    std::vector<SeriesOptionEntry<double>> widths;
    std::vector<SeriesOptionEntry<std::string>> dash_arrays;
    bool shared_line = false;  // a pie: the `line` outline stands in for a series without its own
    std::optional<std::string> line_color;
    std::optional<double> line_width;
    std::optional<std::string> line_dash_array;

    // The entries of series s; none past the end.
    std::optional<std::string> stroke_of(std::size_t series) const;
    std::optional<double> width_of(std::size_t series) const;
    std::optional<std::string> dash_array_of(std::size_t series) const;
};

// The outlines of a chart type's legend swatches, for series 0 .. count - 1:
// `waterfall` for "waterfall", `pie` (with its `line`) for "pie", `bar` for
// every other type.
SeriesOutlineOptions read_series_outline_options(const Json& document, std::string_view chart_type,
                                                 std::size_t count);

}  // namespace kg::chart
