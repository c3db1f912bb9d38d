// The width row of a bar-Mekko document: written by the sequence-chart
// mapper from the height series alone, the document then gets its "Width"
// row as series 0 and every series reference raised by one.
#pragma once

#include <optional>
#include <vector>

#include "base/json.h"

namespace kg::tc {

// ["Width", one cell a width]: a finite number, null for NaN or an
// infinity, "" for an absent width.
Json width_row_cells(const std::vector<std::optional<double>>& widths);
// The object with each key that reads as an unsigned decimal integer
// (digits, one leading "+" allowed, at most 2^64 - 1) raised by one.
Json shift_series_keys(const Json& object);
// Puts the width row into `seriesData` at index 1 and renumbers the legend
// colours and item visibility (the width row hidden from the legend), the
// data-label flags, the arrows' series and the overrides.
void insert_width_row(Json& document, const std::vector<std::optional<double>>& widths);

}  // namespace kg::tc
