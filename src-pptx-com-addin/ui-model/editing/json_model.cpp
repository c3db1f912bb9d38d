/*
 * Lookups return pointers into the caller's JSON and copy nothing, so a result is good only while
 * that document lives unchanged. A null pointer is accepted as input by the step and truthiness
 * readers, so lookups can be nested and a failed step carries through to the end. Integer texts go
 * through one reader, which the normalizer then prints back.
 */
#include "src-pptx-com-addin/ui-model/editing/json_model.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::addin {

const Json* json_child_by_segment(const Json* value, std::string_view segment) {
    if (!value) return nullptr;
    if (value->is_object()) {
        // Keys match exactly, so "01" and "1" are different members here, while both reach element
        // 1 of an array.
        const auto it = value->find(segment);
        return it == value->end() ? nullptr : &*it;
    }
    if (value->is_array()) {
        const std::optional<std::size_t> index = chart::parse_path_index(segment);
        if (!index || *index >= value->size()) return nullptr;
        return &(*value)[*index];
    }
    return nullptr;
}

const Json* json_child_by_path(const Json* value, std::string_view dotted) {
    for (std::string_view step : split_path_segments(dotted, '.')) {
        value = json_child_by_segment(value, step);
        if (!value) return nullptr;
    }
    return value;
}

std::vector<std::string_view> split_path_segments(std::string_view text, char separator) {
    return split_at(text, separator);
}

std::optional<std::int64_t> parse_int_text(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty()) {
        std::size_t pos = 0;
        // The scalar is tested before it is removed, so the first one that is not white space
        // stays for the sign and digit steps.
        if (!is_unicode_white_space(next_scalar(rest, pos))) break;
        rest.remove_prefix(pos);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    // Rejecting an empty run also stops a second sign: "--5" leaves "-5" after one sign is taken,
    // which has no leading digit.
    if (digits == 0) return std::nullopt;
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + digits, magnitude);
    if (ec != std::errc() || end != rest.data() + digits) return std::nullopt;
    // The magnitude was read without its sign and is at most the signed maximum, so negating it
    // cannot overflow.
    return negative ? -magnitude : magnitude;
}

// " +007px" gives "7", and "-0" gives "0".
std::string normalize_int_text(std::optional<std::string_view> text) {
    const std::optional<std::int64_t> n = parse_int_text(text);
    return n ? std::to_string(*n) : std::string("NaN");
}

bool json_value_eq_model(const Json& a, const Json& b) { return strict_equal(a, b); }

Json to_json_value_model(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_float: return std::isfinite(value.get<double>()) ? value : Json();
        case Json::value_t::array: {
            Json out = Json::array();
            for (const Json& e : value) out.push_back(to_json_value_model(e));
            return out;
        }
        case Json::value_t::object: {
            Json out = Json::object();
            // Recursion reaches nested values, so {"a":[1,infinity]} becomes {"a":[1,null]}; the
            // key or position stays.
            for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = to_json_value_model(*it);
            return out;
        }
        default: return value;
    }
}

bool json_is_truthy(const Json* value) {
    if (!value || value->is_null()) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number_float()) {
        const double d = value->get<double>();
        return d != 0 && !std::isnan(d);
    }
    if (value->is_number()) return value->get<double>() != 0;
    if (value->is_string()) return !value->get_ref<const std::string&>().empty();
    return true;
}

std::optional<std::string> axis_side_for_id(const Json& document, std::string_view id) {
    const Json* axes = json_child_by_segment(&document, "axes");
    for (const char* side : {"left", "right", "bottom", "top"}) {
        // A missing "axes" or side yields null through both steps, and an id that is not a string
        // is passed over. With a duplicate id the earlier side in the list wins.
        const Json* axis_id = json_child_by_segment(json_child_by_segment(axes, side), "id");
        if (axis_id && axis_id->is_string() && axis_id->get_ref<const std::string&>() == id) return std::string(side);
    }
    return std::nullopt;
}

}  // namespace kg::addin
