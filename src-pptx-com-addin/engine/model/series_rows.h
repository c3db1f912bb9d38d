// The steps that read the series table of a chart document. Series are the
// array rows of `seriesData` after the header row, numbered 0, 1, 2 ... among
// array rows only: a row that is not an array is skipped and takes no number,
// so override keys ("0", "1", ...) and the legend refer to the same series.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "base/json.h"

namespace kg::chart {

// The series rows of `seriesData` in order (pointers into the document).
std::vector<const Json*> series_rows(const Json& document);

// One optional value per cell after the series name: finite numbers and
// finite numeric texts (trimmed of white space), clamped to the document's
// finite range (number_bounds.h); none for everything else.
std::vector<std::optional<double>> series_row_values(const Json& row);

// The value of one series cell, as series_row_values reads it.
std::optional<double> series_cell_value(const Json& cell);

// Per series: drawn as a line. Only for "combo" and "line" charts.
std::vector<bool> combo_line_series(const Json& document, std::size_t series_count);

// The entries of a `boundSeries` array that are non-negative integers (1.0,
// -1 and "3" are skipped).
std::vector<std::size_t> bound_series_indices(const Json& bound_series);

// The series bound to the secondary value axis: `axes.right.boundSeries` when
// it is an array, else that of the first of left, top, bottom whose `id` is
// "secondaryRange".
std::vector<std::size_t> secondary_bound_series(const Json& document);

// Per series: a line on the secondary axis.
std::vector<bool> secondary_line_series(const std::vector<std::size_t>& bound,
                                        const std::vector<bool>& is_line);

}  // namespace kg::chart
