/*
 * Reads loosely typed JSON by testing the kind before each access, so a mismatch gives null,
 * nullptr or nullopt instead of an exception. The lookups return references into the document or
 * to one shared null, which lets their results be fed into one another and ties their lifetime to
 * the document.
 */
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

const Json& json_null() {
    static const Json null_value;
    return null_value;
}

const Json* json_find(const Json& value, std::string_view key) {
    if (!value.is_object()) return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

const Json& json_member(const Json& value, std::string_view key) {
    const Json* member = json_find(value, key);
    return member ? *member : json_null();
}

const Json& json_path(const Json& value, std::initializer_list<std::string_view> keys) {
    const Json* at = &value;
    // Once a key is missing, at points to the shared null; that is no object, so the remaining
    // keys yield null too and no early exit is needed.
    for (std::string_view key : keys) at = &json_member(*at, key);
    return *at;
}

const Json& json_element(const Json& value, std::size_t index) {
    if (!value.is_array() || index >= value.size()) return json_null();
    return value[index];
}

std::optional<double> json_number(const Json& value) {
    // is_number_integer also holds for unsigned values, so this test comes first; a value above
    // the int64 range would otherwise turn negative.
    if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
    if (value.is_number_float()) return value.get<double>();
    return std::nullopt;
}

std::optional<std::uint64_t> json_whole(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    return std::nullopt;
}

std::optional<std::string_view> json_text(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    // The view points into the string held by value and must not outlive it.
    return std::string_view(value.get_ref<const std::string&>());
}

std::optional<std::string> json_string(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

bool json_is_true(const Json& value) { return value.is_boolean() && value.get<bool>(); }
bool json_is_false(const Json& value) { return value.is_boolean() && !value.get<bool>(); }

std::string index_key(std::size_t index) { return std::to_string(index); }

}  // namespace kg::chart
