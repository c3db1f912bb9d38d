// Texts of values as the editing models write them in messages and previews
// (the rules of the script side of the product: a number as JavaScript's
// String would give it without exponent, an object as "[object Object]").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::addin {

// The text without Unicode white space and U+FEFF at either end (a view into
// the text).
std::string_view trim_whitespace_and_bom(std::string_view text);

// "NaN", "Infinity", "-Infinity"; a whole number below 10^21 with all its
// exact digits; otherwise the shortest decimal that reads back as the same
// double, never with an exponent.
std::string format_number_text(double x);

// The longest number at the text's start after Unicode white space (an
// optional sign, digits with one point, an exponent with digits; "Infinity"
// after the sign), NaN when there is none: "12px" 12, ".5" 0.5, "1e" 1.
double parse_number_text(std::string_view text);

// null "null", booleans "false"/"true", numbers by format_number_text, a
// string itself, an array its elements' texts joined with "," (null gives an
// empty text), an object "[object Object]".
std::string json_value_to_text(const Json& value);

// Each entry's text (a non-string entry counts as empty) trimmed; a "#" put
// in front unless it begins with "#" or is exactly "spreadsheet" (an empty
// text gets one too). Letter case is kept.
std::vector<Json> normalized_colour_values(const std::vector<Json>& values);

// The length of a UTF-8 text in UTF-16 code units, and its first `units`
// code units (a surrogate pair cut in two leaves U+FFFD).
std::size_t utf16_units(std::string_view text);
std::string utf16_prefix(std::string_view text, std::size_t units);

}  // namespace kg::addin
