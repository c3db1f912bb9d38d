#include "components/engine/cmd/support/names/a1_texts.h"

namespace kg::sheet {

std::vector<std::string> ranges_to_a1_texts(const std::vector<RangeRef>& ranges) {
    std::vector<std::string> out;
    out.reserve(ranges.size());
    for (const RangeRef& r : ranges) out.push_back(range_ref_to_a1(r));
    return out;
}

std::vector<std::string> cells_to_a1_texts(const std::vector<CellRef>& cells) {
    std::vector<std::string> out;
    out.reserve(cells.size());
    for (const CellRef& c : cells) out.push_back(cell_ref_to_a1(c));
    return out;
}

}  // namespace kg::sheet
