// Scatter and bubble points as the chart reads them from `seriesData`: each
// row after the header is one point (name, x, y, optional size, optional
// category) and the distinct categories become the series.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/json.h"

namespace kg::chart {

struct ScatterPoint {
    std::string name;      // first cell
    std::string category;  // fifth cell, or the default category
    double x = 0;          // always finite
    double y = 0;          // always finite
    double size = 0;       // NaN when the row has no size
    std::size_t index = 0;           // position among the accepted points
    std::size_t category_index = 0;  // position of `category` in ScatterData::categories
};

struct ScatterData {
    std::vector<ScatterPoint> points;     // accepted rows, in row order
    std::vector<std::string> categories;  // distinct categories, first appearance first
    double marker_radius = 5;             // half of a positive finite `scatter.diameter`
    double largest_size = 0;              // largest |size| among finite sizes
    bool sizes_vary = false;              // some finite size differs from the first
    std::string size_header;              // the size column's header cell as label text
};

// Reads the points; rows whose x or y is not a finite number are skipped.
// Never fails: a document without usable rows gives no points.
ScatterData read_scatter_series(const Json& document);

// The sizes of the points that are finite, in point order.
std::vector<double> collect_finite_values(const std::vector<ScatterPoint>& points);

// The number in a cell: a JSON number, or the longest leading decimal number
// of a text after its leading white space ("12.5 kg" gives 12.5, "1,5" gives 1,
// "inf" and "nan" in any case are read too). NaN when there is none.
double parse_number_cell(const Json& cell);

}  // namespace kg::chart
