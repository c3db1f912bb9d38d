// JSON values for every record of the system. nlohmann::json objects keep
// their keys sorted by bytes, which the stored forms rely on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"

// The JSON value's member functions are compiled once, in json_instance.cpp,
// instead of in every translation unit that uses them (under the sanitizers
// that code generation was a large share of each file's compile time).
// Member templates (a conversion to or from one type, parse from one input
// kind) are still generated where they are used.
extern template class nlohmann::basic_json<>;
// The parser behind Json::parse is a member template, instantiated in every
// file that parses a literal, a string or a string_view (a tenth of a test
// batch's compile time); these are its two inputs: contiguous characters
// (literals, string_view, base's parse_json) and std::string's iterators.
extern template class nlohmann::detail::lexer<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>;
extern template class nlohmann::detail::parser<nlohmann::json, nlohmann::detail::iterator_input_adapter<const char*>>;
extern template class nlohmann::detail::lexer<
    nlohmann::json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
extern template class nlohmann::detail::parser<
    nlohmann::json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;

namespace kg {

using Json = nlohmann::json;

struct JsonLimits {
    std::size_t max_bytes = 64u << 20;  // longest text accepted
    int max_depth = 256;                // deepest nesting of arrays and objects
    // Most values (each array, object, string, number, true, false and null,
    // at any depth): a text of a few values kept small in memory whatever
    // its length allows (sixteen megabytes of "[0,0,..." are eight million).
    std::size_t max_values = static_cast<std::size_t>(-1);
    // Refuse an object that names one member twice: where readers differ on
    // which of the two counts, a signed or checked text would say two things.
    bool unique_members = false;
};

// Parses outside input. Never throws: malformed text, text over max_bytes,
// nesting beyond max_depth, more than max_values values and (when asked) a
// member named twice come back as errors with the codes "invalid_json",
// "json_too_large", "json_too_deep", "json_too_many_values" and
// "json_duplicate_member".
Result<Json> parse_json(std::string_view text, const JsonLimits& limits = {});

// Equality where the kind of number matters: 1 and 1.0 differ, as do an
// unsigned and a signed integer of different sign. Integers of the signed and
// unsigned kinds with the same value are equal. NaN equals nothing.
bool strict_equal(const Json& a, const Json& b);

// The same value down to the kind and the bits of every number: 0 and 0.0,
// 0.0 and -0.0, a signed and an unsigned 1 differ. What a result computed
// from a document and kept keys on, so that it is handed out only for a
// document every reader reads the same.
bool same_json_exactly(const Json& a, const Json& b);

// One-line JSON text with sorted keys; invalid UTF-8 in strings is replaced
// with U+FFFD instead of failing.
std::string dump_compact(const Json& value);

// The JSON type name used in messages: "null", "boolean", "integer",
// "number", "string", "array", "object".
std::string_view json_type_name(const Json& value);

}  // namespace kg
