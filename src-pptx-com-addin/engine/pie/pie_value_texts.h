// The texts a pie label is made of: the slice's formatted value and share,
// the name-value-share pattern of a label's parts, and the readers of the
// data rows (which rows carry data, a cell's number and its text).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "engine/pie/pie_records.h"

namespace kg::engine {

// The absolute and percentage formats of the pie's labels:
// `annotations.dataLabels.numberFormatAbsolute` (default: linked to
// "dataLabels") and `numberFormatPercentage` (default: custom, no decimals,
// "%" after), each with a linked format followed to the format it names.
struct PieNumberFormats {
    Json absolute;
    Json percentage;
};
PieNumberFormats pie_number_formats(const Json& document);

// (value in the absolute format, share in the percentage format); the share
// is the slice's percent, 0 to 100.
std::pair<std::string, std::string> pie_value_texts(const PieNumberFormats& formats, double value, double share);
std::pair<std::string, std::string> pie_value_texts(const Json& document, double value, double share);

// The parts of a label in the name-value-share pattern: the name first when
// "text" is among the part names (shortenable), then the value parts in
// list order whose text is not empty ("absolute" the value, any other name
// the share); the first value part gets " - " before it when a name part
// exists, every later one is wrapped as " (" text ")". "North", "1,200",
// "25%" join to "North - 1,200 (25%)".
std::vector<LabelTextPart> label_text_parts(const std::vector<std::string>& part_names, std::string_view name,
                                            std::string_view absolute, std::string_view percentage);

// A data cell as a number: null 0, a boolean 0 or 1, a number its value, a
// text trimmed of white space (blank 0, unreadable NaN), arrays and objects
// NaN.
double json_number_value(const Json& value);

// A name cell as text: a number as the document's JSON writer gives it, a
// text unchanged, anything else the empty text.
std::string pie_cell_text(const Json& value);

// The rows of `seriesData` after its header row that carry data: the first
// cell is true, a non-empty text or a number other than 0, or a second cell
// exists that is neither null nor the empty text. Rows that are no array
// are dropped.
std::vector<const Json*> nonblank_series_rows(const Json& document);

}  // namespace kg::engine
