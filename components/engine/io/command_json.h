// Builders of the JSON values commands answer with. Objects keep their
// members sorted by key whatever order they are inserted in; an integer
// stays an integer and a real a real (also when whole); single-precision
// reals become the double of the same value and non-finite reals null.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"
#include "base/result.h"
#include "components/model/workbook/pivots.h"

namespace kg::sheet::io {

kg::Json json_string_value(std::string_view text);
kg::Json json_string_value_from_ref(const std::string& text);
kg::Json json_from_opt_string(const std::optional<std::string>& text);
kg::Json json_from_opt_str(std::optional<std::string_view> text);
kg::Json json_from_opt_u32_pair(const std::optional<std::pair<std::uint32_t, std::uint32_t>>& pair);
kg::Json json_from_opt_u16_pair(const std::optional<std::pair<std::uint16_t, std::uint16_t>>& pair);
kg::Json json_from_text_pair(std::string_view first, std::string_view second);
kg::Json json_from_six_reals(const std::array<float, 6>& reals);
kg::Json json_object_from_map(const std::map<std::string, kg::Json>& members);
// A member-by-member copy (numbers keep their representation).
kg::Result<kg::Json> json_value_to_value(const kg::Json& value);

// A text as a quoted JSON string with the workbook file's escapes.
std::string json_write_quoted_str(std::string_view text);

// Scalars by the record-to-object rules.
kg::Json json_from_f32(float x);
kg::Json json_from_f64(double x);
kg::Json json_from_signed(std::int64_t n);  // negative: signed; otherwise unsigned
kg::Json json_from_unsigned(std::uint64_t n);

// The name an entry is known by: its `name`; a pivot field's is its source
// column's.
template <class Entry>
std::string_view entry_name(const Entry& entry) {
    return entry.name;
}
inline std::string_view entry_name(const PivotField& field) { return field.source_col; }

// Whether an entry of either list has the name, ASCII case ignored (lengths
// must match).
template <class Entry>
bool names_contain_ci(std::span<const Entry> first, std::span<const Entry> second, std::string_view name);
bool names_equal_ci(std::string_view a, std::string_view b);
// Whether any value of either list is infinite or NaN.
bool any_non_finite(std::span<const double> first, std::span<const double> second);

template <class Entry>
bool names_contain_ci(std::span<const Entry> first, std::span<const Entry> second, std::string_view name) {
    for (const Entry& e : first) {
        if (names_equal_ci(entry_name(e), name)) return true;
    }
    for (const Entry& e : second) {
        if (names_equal_ci(entry_name(e), name)) return true;
    }
    return false;
}

}  // namespace kg::sheet::io
