// A number written with a custom format (the `customFormat` object of a
// number-format target) as the toolbars preview it, and a format typed as
// an example of the label's value ("$1,234.6M", "1.234,56") read back into
// a custom format. Pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json.h"

namespace kg::addin::numfmt {

// x with exactly `decimals` fraction digits; exact halves away from zero,
// everything else to the nearest ("-0.00" keeps the sign of a small
// negative). 10^21 and above as format_number_text.
std::string number_to_fixed_text(double x, std::uint64_t decimals);

// prefix, the value divided by 10^scaleDown with its decimals and grouped
// integer digits, the decimal separator and fraction, postfix: -1234 with
// prefix "$" gives "$-1,234".
std::string format_with_custom_format(double x, const Json& custom_format);

// Decimals (0 to 6) needed to show value / 10^power without loss.
std::uint32_t decimals_needed(double value, double power);

// The characters after the first `separator` up to the next one or the end.
std::uint64_t decimal_places_after_separator(const std::u32string& characters, char32_t separator);

// The custom format that writes `sample` (after the current scale-down) as
// `text` shows it: prefix, postfix, separators and decimals; the current
// scaleDown is kept. A text without digits gives `current` unchanged.
Json parse_custom_format_text(std::string_view text, double sample, const Json& current);

}  // namespace kg::addin::numfmt
