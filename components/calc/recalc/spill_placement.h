// Placing the arrays of a recalculation pass into the sheets' spill maps.
#pragma once

#include <vector>

#include "components/calc/recalc/cell_key.h"
#include "components/calc/recalc/dependency_graph.h"
#include "components/calc/recalc/recalc_host.h"

namespace kg::sheet {

struct Workbook;

struct FreedExtent {
    std::uint64_t sheet = 0;
    RangeRef extent;
};

// Places (or clears) the array of each listed cell, in order. Cells whose
// neighbours change are added to `next_seeds`; extents that were spilled
// into and are no longer are added to `freed`.
void place_spills(const RecalcHost& host, const DependencyGraph& graph, Workbook& workbook,
                  const std::vector<CellKey>& cells, std::vector<CellKey>& next_seeds, std::vector<FreedExtent>& freed);

// Removes the anchor's recorded extent and its spilled values; the extent
// removed, if any.
std::optional<RangeRef> clear_spill(Workbook& workbook, const CellKey& anchor);

}  // namespace kg::sheet
