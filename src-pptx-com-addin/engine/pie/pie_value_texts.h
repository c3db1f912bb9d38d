// The texts a pie label is made of: the slice's formatted value and share and
// the name-value-share pattern of a label's parts. The data rows are read by
// the model (`model/pie_rows.h`).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/label_number_formats.h"
#include "src-pptx-com-addin/engine/model/pie_options.h"
#include "src-pptx-com-addin/engine/pie/pie_records.h"

namespace kg::chart {

// The absolute and percentage formats of the pie's labels:
// `annotations.dataLabels.numberFormatAbsolute` (default: linked to
// "dataLabels") and `numberFormatPercentage` (default: custom, no decimals,
// "%" after), each with a linked format followed to the format it names in
// the document.
struct PieNumberFormats {
    Json absolute;
    Json percentage;
};
PieNumberFormats pie_number_formats(const LabelNumberFormats& formats, const PieOptions& pie);
PieNumberFormats pie_number_formats(const Json& document, const PieOptions& pie);

// (value in the absolute format, share in the percentage format); the share
// is the slice's percent, 0 to 100.
std::pair<std::string, std::string> pie_value_texts(const PieNumberFormats& formats, double value, double share);
// The same with the formats of a document.
std::pair<std::string, std::string> pie_value_texts(const Json& document, double value, double share);

// The parts of a label in the name-value-share pattern: the name first when
// "text" is among the part names (shortenable), then the value parts in
// list order whose text is not empty ("absolute" the value, any other name
// the share); the first value part gets " - " before it when a name part
// exists, every later one is wrapped as " (" text ")". "North", "1,200",
// "25%" join to "North - 1,200 (25%)".
std::vector<LabelTextPart> label_text_parts(const std::vector<std::string>& part_names, std::string_view name,
                                            std::string_view absolute, std::string_view percentage);

}  // namespace kg::chart
