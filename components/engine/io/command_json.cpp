/*
 * Small converters that give command results one consistent JSON form. Absent optionals and
 * non-finite reals become null, and integers go through the signed or unsigned builder, so the
 * pair, array and scalar helpers agree on number kinds. The copy routine walks a value recursively
 * and rebuilds its objects through the map helper. The functions share no state and can be called
 * in any order.
 */
#include "components/engine/io/command_json.h"

#include "base/unicode_text.h"
#include "components/engine/io/json_writer.h"

namespace kg::sheet::io {

kg::Json json_string_value(std::string_view text) { return kg::Json(std::string(text)); }
kg::Json json_string_value_from_ref(const std::string& text) { return kg::Json(text); }

// Only an absent text becomes null; a present but empty one stays an empty string.
kg::Json json_from_opt_string(const std::optional<std::string>& text) {
    return text ? kg::Json(*text) : kg::Json(nullptr);
}

kg::Json json_from_opt_str(std::optional<std::string_view> text) {
    return text ? kg::Json(std::string(*text)) : kg::Json(nullptr);
}

kg::Json json_from_opt_u32_pair(const std::optional<std::pair<std::uint32_t, std::uint32_t>>& pair) {
    if (!pair) return nullptr;
    return kg::Json::array({json_from_unsigned(pair->first), json_from_unsigned(pair->second)});
}

kg::Json json_from_opt_u16_pair(const std::optional<std::pair<std::uint16_t, std::uint16_t>>& pair) {
    if (!pair) return nullptr;
    return kg::Json::array({json_from_unsigned(pair->first), json_from_unsigned(pair->second)});
}

kg::Json json_from_text_pair(std::string_view first, std::string_view second) {
    return kg::Json::array({std::string(first), std::string(second)});
}

// Always six elements: a non-finite entry becomes null in its place, so the positions of the
// others do not shift.
kg::Json json_from_six_reals(const std::array<float, 6>& reals) {
    kg::Json out = kg::Json::array();
    for (float x : reals) out.push_back(json_from_f32(x));
    return out;
}

kg::Json json_object_from_map(const std::map<std::string, kg::Json>& members) {
    kg::Json out = kg::Json::object();
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

kg::Result<kg::Json> json_value_to_value(const kg::Json& value) {
    // Member by member: an object's members (converted first) through
    // json_object_from_map, an array's elements in order; a scalar is copied
    // as it is, a number in its own kind (unsigned, signed, real).
    if (value.is_object()) {
        std::map<std::string, kg::Json> members;
        for (auto it = value.begin(); it != value.end(); ++it) {
            auto member = json_value_to_value(it.value());
            // The first member that fails ends the copy, and its error is returned in place of a
            // partial object.
            if (!member.ok()) return member.error();
            members.emplace(it.key(), std::move(*member));
        }
        return json_object_from_map(members);
    }
    if (value.is_array()) {
        kg::Json out = kg::Json::array();
        for (const kg::Json& element : value) {
            auto copy = json_value_to_value(element);
            if (!copy.ok()) return copy.error();
            out.push_back(std::move(*copy));
        }
        return out;
    }
    return kg::Json(value);
}

std::string json_write_quoted_str(std::string_view text) {
    std::string out;
    append_json_string(out, text);
    return out;
}

// Widening is exact, so the digits of the single-precision value show: 0.1f becomes
// 0.10000000149011612, not 0.1.
kg::Json json_from_f32(float x) { return json_from_f64(static_cast<double>(x)); }
kg::Json json_from_f64(double x) { return std::isfinite(x) ? kg::Json(x) : kg::Json(nullptr); }

kg::Json json_from_signed(std::int64_t n) {
    // Zero and positive values are stored as unsigned, the same kind json_from_unsigned gives, so
    // 5 has one representation whichever builder made it. Only a value such as -3 stays signed.
    if (n < 0) return kg::Json(n);
    return kg::Json(static_cast<std::uint64_t>(n));
}

kg::Json json_from_unsigned(std::uint64_t n) { return kg::Json(n); }

bool names_equal_ci(std::string_view a, std::string_view b) { return kg::ascii_iequals(a, b); }

// Stops at the first infinity or NaN; two empty lists give false.
bool any_non_finite(std::span<const double> first, std::span<const double> second) {
    for (double x : first) {
        if (!std::isfinite(x)) return true;
    }
    for (double x : second) {
        if (!std::isfinite(x)) return true;
    }
    return false;
}

}  // namespace kg::sheet::io
