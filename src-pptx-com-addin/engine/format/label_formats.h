// Number formats of labels. A label's format may hold its own settings
// ("custom") or point at the format of another label set ("linked"):
//
//   source name          format it points at
//   "totalLabels"        annotations.totals.numberFormat
//   "dataLabels"         annotations.dataLabels.numberFormat
//   any other name       axes.<side>.labels.numberFormat of the first axis
//   ("primaryRangeAxis") (left, right, bottom, top) whose id is "primaryRange"
//
// Links are followed until a format is not linked, names an unknown source or
// comes back to a source already visited.
#pragma once

#include <optional>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/label_number_formats.h"

namespace kg::chart {

// {"mode": "custom", "customFormat": X}: X is a copy of `custom` when it is an
// object (replacing the defaults whole), else the default custom format with
// `postfix` (no prefix, "," and ".", 0 decimals, no scale).
Json default_number_format(const Json& custom, std::string_view postfix);

// The format value stored for a label source; null when absent.
const Json& number_format_of_source(const LabelNumberFormats& formats, std::string_view source);

// A copy of the source's format with its links followed. A chain that loops
// or ends at an unknown source gives the last linked format reached.
Json resolve_label_number_format(const LabelNumberFormats& formats, std::string_view source);

// The format of a level-line or arrow label: a linked format resolved (kept
// when custom with a customFormat object, else its customFormat under the
// default), otherwise the annotation's own customFormat under the default
// with `postfix`. Always a custom format.
Json annotation_number_format(const LabelNumberFormats& formats, const Json& format, std::string_view postfix);

// The format of one value line of an annotation label: the percentage line
// takes `percentage_format` (postfix "%"); the absolute line takes
// `absolute_format` when it is an object, else the data labels' format
// (linked to "dataLabels").
Json annotation_value_format(const LabelNumberFormats& formats, const Json& absolute_format,
                             const Json& percentage_format, bool percentage);

// The label format of an entry's own format: annotation_number_format
// without postfix when `format` is an object, none otherwise.
std::optional<Json> own_annotation_format(const LabelNumberFormats& formats, const Json& format);

// A stored label format (`fallback` when it is not an object), a linked one
// replaced by the format its source resolves to.
Json stored_label_format(const LabelNumberFormats& formats, const Json& stored, const Json& fallback);

// Format of a data label piece: `numberFormatPercentage` for "percentage",
// `numberFormatAbsolute` for anything else, with links resolved (an unlinked
// object is used as it is).
Json data_label_part_format(const LabelNumberFormats& formats, std::string_view piece);

// The same over a document's stored formats (label_number_formats).
Json resolve_label_number_format(const Json& document, std::string_view source);
Json annotation_number_format(const Json& document, const Json& format, std::string_view postfix);
Json data_label_part_format(const Json& document, std::string_view piece);

// True for the three names a linked format may point at.
bool is_label_source_name(std::string_view name);

}  // namespace kg::chart
