// Lenient readers of chart document values. The layout reads options
// leniently: a missing key, a null or a value of the wrong JSON kind counts as
// absent and the caller takes its default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace kg::chart {

// The shared null value returned for absent members.
const Json& json_null();

// value[key] when value is an object holding the key, else null.
const Json& json_member(const Json& value, std::string_view key);

// The member itself when value is an object holding the key, else nullptr: a
// member holding null is found, unlike with json_member.
const Json* json_find(const Json& value, std::string_view key);

// json_member along several keys: json_path(doc, {"annotations", "totals"}).
const Json& json_path(const Json& value, std::initializer_list<std::string_view> keys);

// value[index] when value is an array long enough, else null.
const Json& json_element(const Json& value, std::size_t index);

// Any JSON number (unsigned, signed or floating) as a double; nothing else.
std::optional<double> json_number(const Json& value);

// A JSON integer that is not negative (unsigned or signed kind); nothing for
// floats, even 2.0, and nothing for other kinds.
std::optional<std::uint64_t> json_whole(const Json& value);

// The text of a JSON string; nothing for other kinds.
std::optional<std::string_view> json_text(const Json& value);
// The same text, owned (for records that outlive the document).
std::optional<std::string> json_string(const Json& value);

// True exactly when the value is the boolean true (false for "true", 1, ...).
bool json_is_true(const Json& value);
// True exactly when the value is the boolean false.
bool json_is_false(const Json& value);

// An index written as an object key: decimal digits, no sign or padding.
std::string index_key(std::size_t index);

}  // namespace kg::chart
