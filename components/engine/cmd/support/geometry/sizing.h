// Sizes of line spans, outline depth, and the small tests of page and
// conditional-format drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/rewrite/reference_rewrites.h"
#include "components/engine/workbook/validations_cond_formats.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet {

// (first, last) lines of each range on the axis being sized.
std::vector<std::pair<std::uint32_t, std::uint32_t>> size_line_spans(const std::vector<RangeRef>& ranges, EditAxis axis);
// The highest outline level of the records (above 7 counts 7), at least `start`.
std::uint8_t max_outline_level(const LineMap& lines, std::uint8_t start);
double spans_total_height(const Sheet& sheet, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans);
double spans_total_width(const Sheet& sheet, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& spans);
std::optional<CellRef> first_position_in(const std::set<CellRef>& positions, const RangeRef& rect);
bool rule_covers_cell(const CondFormat& rule, std::uint32_t row, std::uint32_t col);
// The notices of an opened file without the password-removed notice.
std::vector<std::string> drop_password_notice(std::vector<std::string> notices);

}  // namespace kg::sheet
