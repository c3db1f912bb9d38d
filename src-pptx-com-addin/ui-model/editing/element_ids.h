// Indices read back out of the ids of drawn elements ("dataLabel-2-1",
// "linePoint-0-4", "waterfallConnector-3", ...) and two small value readers
// that sit beside them. Pure; every reader skips what does not parse.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.h"

namespace kg::addin {

// The series key "total" of a label id, as an index.
inline constexpr std::uint64_t kTotalLabelIndex = UINT64_MAX;

// (after the first "-", before it), or none without a "-": "series-3"
// gives ("3", "series").
std::optional<std::pair<std::string, std::string>> split_at_first_dash(std::string_view text);

// The signed decimal after "waterfallConnector-" of each such id, in order.
std::vector<std::int64_t> waterfall_connector_indices(const std::vector<std::string>& ids);

// The first "linePoint-<series>-<point>" id as (series text, point text);
// the point text keeps any further "-".
std::optional<std::pair<std::string, std::string>> line_point_id_parts(const std::vector<std::string>& ids);

enum class LabelIdKind : std::uint8_t { data_label, total_label };
struct LabelIdIndices {
    std::uint64_t first = 0;
    std::optional<std::uint64_t> second;
    friend bool operator==(const LabelIdIndices&, const LabelIdIndices&) = default;
};
// The first "dataLabel-" (or "totalLabel-") id's chunks as numbers: "total"
// is kTotalLabelIndex, an unreadable chunk 0; without a second chunk the
// second index is 0 with `second_defaults_to_zero`, else none.
std::optional<LabelIdIndices> label_id_indices(const std::vector<std::string>& ids, LabelIdKind kind,
                                               bool second_defaults_to_zero);

// The number after the last "-" of each id (the whole id without one);
// unreadable texts skipped, and 0 too with `positive_only`.
std::vector<std::int64_t> id_number_suffixes(const std::vector<std::string>& ids, bool positive_only);

// The second and third "-" chunks of the first id (of at least three chunks)
// that the predicate accepts.
std::optional<std::pair<std::string, std::string>> id_part_pair(
    const std::vector<std::string>& ids, const std::function<bool(std::string_view, std::string_view)>& accept);

// The JSON integers among the values that fit a signed 64-bit integer.
std::vector<std::int64_t> integer_values(const std::vector<Json>& values);

// One component of an "rgb(" colour: the number or why it is not one.
enum class ComponentError : std::uint8_t { empty, invalid_digit, overflow };
using RgbComponent = std::variant<std::uint32_t, ComponentError>;
// The first three comma-separated chunks of the text inside "rgb(" or
// "rgba(": trimmed, trailing ")" removed, read as unsigned 32-bit decimals.
std::vector<RgbComponent> rgb_component_values(std::string_view inner);

}  // namespace kg::addin
