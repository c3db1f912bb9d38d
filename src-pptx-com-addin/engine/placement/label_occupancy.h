// Where each label of one placement attempt stands: its current candidate,
// the box it occupies and a grid of 32-px cells listing the placed labels,
// so that the labels overlapping a box are found locally.
//
// The grid covers the placement bounds (at most 4097 x 4097 cells) but keeps
// only the cells that hold a label, so a huge canvas costs nothing until
// labels land on it. A label whose occupied box spans 64 or more cells on a
// side is kept in a list of its own that every search reads; the answers are
// those of the full grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

inline constexpr double kOccupancyCellSize = 32;
inline constexpr std::uint64_t kOccupancyMaxCellsPerSide = 4097;
// Grids up to this many cells are kept whole (a 4096 x 4096 px canvas).
inline constexpr std::uint64_t kOccupancyDenseCells = 129 * 129;

struct OccupiedBox {
    bool placed = false;
    LabelBox box;
};

struct OccupancyCellRange {
    std::uint64_t first_column = 0, last_column = 0, first_row = 0, last_row = 0;
    bool empty() const { return first_column > last_column || first_row > last_row; }
};

// A label listed in a cell, with the first cell of its range (a label is
// reported in the first cell where its range meets a query's) and its box.
struct OccupancyEntry {
    std::uint32_t label = 0;
    std::uint32_t first_column = 0, first_row = 0;
    LabelBox box;
};

struct LabelPlacement {
    std::vector<LabelCandidate> candidates;  // slot Empty until placed
    std::vector<OccupiedBox> occupied;
    std::vector<OccupancyCellRange> cell_ranges;
    LabelPoint origin;  // the bounds' top-left corner
    std::uint64_t columns = 1, rows = 1;
    // Cell (column c, row r) at key columns * r + c. A small grid keeps
    // every cell in `dense`; a larger one only its non-empty cells in `cells`.
    std::vector<std::vector<OccupancyEntry>> dense;
    std::unordered_map<std::uint64_t, std::vector<OccupancyEntry>> cells;
    std::vector<std::uint32_t> wide;  // labels spanning too many cells, ascending
};

// An empty placement of `count` labels over `bounds`.
LabelPlacement new_label_placement(std::size_t count, const LabelBox& bounds);

// The box a label of `stage` occupies at `candidate`: the candidate's box
// grown by the occupancy margin and trimmed vertically (to its middle line
// when the trim would invert it).
LabelBox occupied_box_of(const PlacementStage& stage, const LabelBox& candidate_box);

// The cells a box touches, each end limited to the grid.
OccupancyCellRange occupancy_cell_range(const LabelPlacement& placement, const LabelBox& box);

// Records the label's new candidate, its occupied box and its cells.
void commit_label_candidate(const PlacementContext& context, LabelPlacement& placement, std::size_t label,
                            const LabelCandidate& candidate);

struct PlacedNeighbour {
    std::size_t label = 0;
    LabelBox occupied;
};

// Each other placed label whose occupied box overlaps `box` with positive
// area, once, in ascending label order, into `out` (cleared first).
void placed_neighbours(const LabelPlacement& placement, const LabelBox& box, std::size_t label,
                       std::vector<PlacedNeighbour>& out);

}  // namespace kg::chart
