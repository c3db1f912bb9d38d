// The data rows of a pie or donut read once: `seriesData` after its header
// row, blank rows dropped, every other row numbered from 0 among the kept
// rows. A row is blank unless its first cell is true, a non-empty text or a
// number other than 0, or a second cell exists that is neither null nor the
// empty text; rows that are no array are dropped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace kg::engine {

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

}  // namespace kg::engine
