// A1 texts of range and cell lists, in list order ("B7", "3:5", "AB1"), and
// the piece of a reference list that names its sheet.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/cell_ref.h"

namespace kg::sheet {

std::vector<std::string> ranges_to_a1_texts(const std::vector<RangeRef>& ranges);
std::vector<std::string> cells_to_a1_texts(const std::vector<CellRef>& cells);
// The first piece of a reference list split at "," that is not empty once
// trimmed (returned trimmed): where the list's sheet is read from.
std::optional<std::string_view> first_reference_piece(std::string_view text);

}  // namespace kg::sheet
