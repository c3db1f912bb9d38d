// The small JSON rules every editing model shares: one path step into a
// value, dotted paths cut into steps, lenient integer texts of element
// attributes, structural equality and copies, and the truthiness by which
// stored flags are read. Pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::addin {

// One step: an object's member by its exact key; an array's element by an
// unsigned decimal index (an optional "+", digits only, leading zeros
// allowed); nothing on any other kind or a step that does not apply.
const Json* json_child_by_segment(const Json* value, std::string_view segment);
// The steps of a dotted path applied from `value`; nothing when one fails.
const Json* json_child_by_path(const Json* value, std::string_view dotted);
// The steps of a dotted path (read only; no string view into a temporary).
std::vector<std::string_view> split_path_segments(std::string_view text, char separator);

// Leading Unicode white space skipped, an optional sign, the longest run of
// ASCII digits ("12px" 12, "3.9" 3); nothing without digits or beyond the
// signed 64-bit range (so "-9223372036854775808" too).
std::optional<std::int64_t> parse_int_text(std::optional<std::string_view> text);
// parse_int_text in canonical decimal form, "NaN" when it reads nothing.
std::string normalize_int_text(std::optional<std::string_view> text);

// Structural equality: number representations must match (1 is not 1.0);
// the base rule strict_equal, under the name the editing models use.
bool json_value_eq_model(const Json& a, const Json& b);
// A deep copy in which a float that is not finite becomes null.
Json to_json_value_model(const Json& value);

// Null and absent false, a boolean itself, a number when not zero (NaN
// false), a string when not empty, arrays and objects always.
bool json_is_truthy(const Json* value);
inline bool json_is_truthy(const Json& value) { return json_is_truthy(&value); }

// The first side of "left", "right", "bottom", "top" whose axes.<side>.id is
// the text id, or none.
std::optional<std::string> axis_side_for_id(const Json& document, std::string_view id);

}  // namespace kg::addin
