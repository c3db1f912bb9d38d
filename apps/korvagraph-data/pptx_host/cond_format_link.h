// A conditional format as the chart document carries it for its data sheet:
// the native workbook file's JSON form of the record, except that "ranges"
// holds A1 texts ("B2:D9", "C3") instead of range objects. The data sheet
// reads the carried formats into its first sheet when a chart opens and
// sends the sheet's formats back with every change.
#pragma once

#include <optional>

#include "base/json.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::data::pptx {

// The exchange form; none when the record cannot be written.
std::optional<Json> cond_format_to_link_json(const sheet::CondFormat& format);

// The record of an exchange form; none when the value is no object, a range
// text is not one or two upper-case A1 cells ('$' marks dropped), a field is
// missing or of the wrong kind, or the rule's body is not an object. A range
// given corner last is put in order.
std::optional<sheet::CondFormat> cond_format_from_link_json(const Json& value);

}  // namespace kg::data::pptx
