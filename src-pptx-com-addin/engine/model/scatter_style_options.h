// The marker shape and outline of each scatter series (`scatter`), read once.
// A value of the wrong type counts as absent.
//
//   key                           field          when absent (at the use)
//   shapes[s], then shape         shapes, shape  "circle"
//   seriesStrokeWidths[s]         stroke_widths  no outline
//   seriesStrokes[s]              strokes        no outline
//   seriesStrokeDashArrays[s]     dash_arrays    solid
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace kg::chart {

struct ScatterSeriesStyle {
    std::vector<std::optional<std::string>> shapes;
    std::optional<std::string> shape;
    std::vector<std::optional<double>> stroke_widths;
    std::vector<std::optional<std::string>> strokes;
    std::vector<std::optional<std::string>> dash_arrays;

    // `shapes[series]`, else `shape`, else "circle".
    std::string shape_of(std::size_t series) const;
    // `seriesStrokes[series]` and `seriesStrokeWidths[series]`; none past the end.
    std::optional<std::string> stroke_of(std::size_t series) const;
    std::optional<double> stroke_width_of(std::size_t series) const;
};

ScatterSeriesStyle read_scatter_series_style(const Json& document);

}  // namespace kg::chart
