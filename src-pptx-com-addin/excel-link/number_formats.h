// An Excel number format code translated into the chart's own number
// format: a prefix, a postfix, decimal places, a thousands separator and a
// power-of-ten scaling. Codes that do not map onto these (General, text,
// dates and times, fractions, scientific notation) give none, and the
// chart's labels keep their format.
#pragma once

#include <optional>
#include <string_view>

#include "base/json.h"

namespace kg::addin::excel {

// The "customFormat" object, or none.
std::optional<Json> parse_excel_number_format(std::string_view code);
// {"mode": "custom", "customFormat": ...}, or none.
std::optional<Json> chart_number_format_from_excel(std::string_view code);

}  // namespace kg::addin::excel
