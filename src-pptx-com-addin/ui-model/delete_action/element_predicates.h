// Parsers and predicates over selected element ids that the Delete key's
// filters use (whether an id names something deletable at all is
// `is_deletable_part` of element_deletion.h): the second and third parts of
// a three-part id, whether a series is drawn as a line or area, and whether
// an index text is in a list. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kg::addin {

// The second and third "-" parts of an id of exactly three parts.
std::optional<std::pair<std::string, std::string>> split_three_part_id(std::string_view id);

// Line and area charts: always; combo charts: when the index text is in the
// list of line series; others never.
bool series_is_line_or_area(std::string_view chart_type, const std::vector<std::uint32_t>& line_series,
                            std::string_view index_text);

// The text is a decimal index ("+" allowed, at most 4294967295) in the list.
bool text_index_in_list(const std::vector<std::uint32_t>& list, std::string_view text);

}  // namespace kg::addin
