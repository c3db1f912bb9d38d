// The data rows of a pie or donut read once: `seriesData` after its header
// row, blank rows dropped, every other row numbered from 0 among the kept
// rows. A row is blank unless its first cell is true, a non-empty text or a
// number other than 0, or a second cell exists that is neither null nor the
// empty text; rows that are no array are dropped.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"

namespace kg::chart {

struct PieDataRow {
    std::string name;             // the first cell as text (pie_cell_text)
    std::optional<double> value;  // the second cell when it gives a finite value, within the document's range
    double number = 0;            // the second cell as json_number_value (null or missing: 0)
};

std::vector<PieDataRow> read_pie_rows(const Json& document);

// A data cell as a number: null 0, a boolean 0 or 1, a number its value, a
// text trimmed of white space (blank 0, unreadable NaN), arrays and objects
// NaN.
double json_number_value(const Json& value);

// A name cell as text: a number as the document's JSON writer gives it, a
// text unchanged, anything else the empty text.
std::string pie_cell_text(const Json& value);

// The rows of `seriesData` after its header row that carry data (above).
std::vector<const Json*> nonblank_series_rows(const Json& document);

// The value of each data row, as JavaScript's parseFloat reads its second
// cell: a number as it is; a text by its longest leading decimal literal
// after white space ("12.5%" 12.5, "1,234" 1, "$5" NaN); NaN for a row
// without a second cell or with any other kind of value.
std::vector<double> pie_row_values(std::span<const Json* const> rows);

// The rows of `seriesData` that give the pie's label slices: after the
// header and the blank rows before the first row with data, every row.
std::vector<const Json*> pie_label_rows(const Json& document);

}  // namespace kg::chart
