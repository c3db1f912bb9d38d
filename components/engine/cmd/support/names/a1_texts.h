// A1 texts of range and cell lists, in list order ("B7", "3:5", "AB1").
#pragma once

#include <string>
#include <vector>

#include "components/core/cell_ref.h"

namespace kg::sheet {

std::vector<std::string> ranges_to_a1_texts(const std::vector<RangeRef>& ranges);
std::vector<std::string> cells_to_a1_texts(const std::vector<CellRef>& cells);

}  // namespace kg::sheet
