/*
 * Indexes placed labels on a coarse grid, so that a box is compared with the labels near it
 * instead of with all of them. A placement starts with no label placed. Each commit takes the
 * label out of the cells it held, works out its occupied box and lists it again, either in each
 * cell the box touches or in the list of wide labels. A search reads the wide list and the cells
 * under its box, tests the real boxes and sorts what it finds. Cell entries carry a copy of the
 * box, so a label has to move through a commit for the copies to stay true.
 */
#include "src-pptx-com-addin/engine/placement/label_occupancy.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace kg::chart {

namespace {

// A label listed in this many cells or more on a side is kept apart.
constexpr std::uint64_t kOccupancyWideSpan = 64;

// The extra cell gives a coordinate on the far edge a cell of its own: an extent of 64 gives 2 + 1
// = 3 cells. The result is at least 1, which `cell_index` needs for `count - 1`.
std::uint64_t cells_along(double extent) {
    if (!std::isfinite(extent)) return 1;
    const double whole = std::floor(std::max(extent, 0.0) / kOccupancyCellSize);
    return std::min(saturating_cast<std::uint64_t>(whole), kOccupancyMaxCellsPerSide - 1) + 1;
}

std::uint64_t cell_index(double coordinate, double origin, std::uint64_t count) {
    const double q = (coordinate - origin) / kOccupancyCellSize;
    // Not negative and below 2^52, truncation is the floor.
    const std::uint64_t cell = q >= 0 && q < 4503599627370496.0 ? static_cast<std::uint64_t>(q)
                                                                 : saturating_cast<std::uint64_t>(std::floor(q));
    // Coordinates past the far edge share the last cell: 200 from origin 0 with 4 cells gives 6,
    // limited to 3. The grid thus only preselects, and the box tests decide.
    return std::min(cell, count - 1);
}

bool is_wide(const OccupancyCellRange& range) {
    // Columns 0 to 64 are wide, 0 to 63 are not. The subtraction is unsigned and would wrap on an
    // empty range, so callers test `empty()` first.
    return range.last_column - range.first_column >= kOccupancyWideSpan ||
           range.last_row - range.first_row >= kOccupancyWideSpan;
}

void remove_label(std::vector<std::uint32_t>& list, std::uint32_t label) {
    list.erase(std::remove(list.begin(), list.end(), label), list.end());
}

void remove_label(std::vector<OccupancyEntry>& list, std::uint32_t label) {
    list.erase(std::remove_if(list.begin(), list.end(), [label](const OccupancyEntry& e) { return e.label == label; }),
               list.end());
}

const std::vector<OccupancyEntry>* find_cell(const LabelPlacement& placement, std::uint64_t key) {
    // A dense grid has at least one cell, so an empty `dense` means that the map is in use.
    if (!placement.dense.empty()) return &placement.dense[key];
    const auto it = placement.cells.find(key);
    return it == placement.cells.end() ? nullptr : &it->second;
}

void add_to_cell(LabelPlacement& placement, std::uint64_t key, const OccupancyEntry& entry) {
    if (!placement.dense.empty()) placement.dense[key].push_back(entry);
    else placement.cells[key].push_back(entry);
}

void remove_from_cell(LabelPlacement& placement, std::uint64_t key, std::uint32_t label) {
    if (!placement.dense.empty()) {
        remove_label(placement.dense[key], label);
        return;
    }
    const auto it = placement.cells.find(key);
    if (it == placement.cells.end()) return;
    remove_label(it->second, label);
    // Dropping emptied cells keeps the map from growing as labels move about.
    if (it->second.empty()) placement.cells.erase(it);
}

}  // namespace

LabelPlacement new_label_placement(std::size_t count, const LabelBox& bounds) {
    LabelPlacement placement;
    placement.candidates.assign(count, LabelCandidate{});
    placement.occupied.assign(count, OccupiedBox{});
    // First above last marks the range as empty; a zeroed range would claim cell 0.
    placement.cell_ranges.assign(count, OccupancyCellRange{1, 0, 1, 0});
    placement.origin = {bounds.x0, bounds.y0};
    placement.columns = cells_along(bounds.x1 - bounds.x0);
    placement.rows = cells_along(bounds.y1 - bounds.y0);
    // The total decides, not the sides: 4097 x 4 = 16388 cells are still kept whole, as that is
    // within 16641.
    if (placement.columns * placement.rows <= kOccupancyDenseCells)
        placement.dense.resize(placement.columns * placement.rows);
    return placement;
}

LabelBox occupied_box_of(const PlacementStage& stage, const LabelBox& candidate_box) {
    const double margin = stage.occupancy_margin;
    LabelBox box{candidate_box.x0 - margin, candidate_box.y0 - margin, candidate_box.x1 + margin,
                 candidate_box.y1 + margin};
    const double trim = stage.occupancy_trim_y;
    if (trim != 0) {
        // With y from 10 to 20, margin 2 and trim 8, the grown box runs from 8 to 22; 16 >= 14, so
        // it collapses to 15 and has no area left.
        if (box.y0 + trim >= box.y1 - trim) {
            const double middle = (box.y0 + box.y1) * 0.5;
            box.y0 = middle;
            box.y1 = middle;
        } else {
            box.y0 += trim;
            box.y1 -= trim;
        }
    }
    return box;
}

OccupancyCellRange occupancy_cell_range(const LabelPlacement& placement, const LabelBox& box) {
    return {cell_index(box.x0, placement.origin.x, placement.columns),
            cell_index(box.x1, placement.origin.x, placement.columns),
            cell_index(box.y0, placement.origin.y, placement.rows), cell_index(box.y1, placement.origin.y, placement.rows)};
}

void commit_label_candidate(const PlacementContext& context, LabelPlacement& placement, std::size_t label,
                            const LabelCandidate& candidate) {
    const auto id = static_cast<std::uint32_t>(label);
    const LabelBox box = occupied_box_of(context.stage_of(label), candidate.rect);
    // The old entries are found through the stored range, so they must go before that range is
    // overwritten below; otherwise stale boxes would stay listed.
    if (placement.occupied[label].placed) {
        const OccupancyCellRange& old = placement.cell_ranges[label];
        if (!old.empty()) {
            if (is_wide(old)) {
                remove_label(placement.wide, id);
            } else {
                for (std::uint64_t r = old.first_row; r <= old.last_row; ++r)
                    for (std::uint64_t c = old.first_column; c <= old.last_column; ++c)
                        remove_from_cell(placement, placement.columns * r + c, id);
            }
        }
    }
    const OccupancyCellRange range = occupancy_cell_range(placement, box);
    if (!range.empty()) {
        if (is_wide(range)) {
            // Inserting at the lower bound keeps the list ascending, and the removal above keeps
            // the label from appearing twice.
            placement.wide.insert(std::lower_bound(placement.wide.begin(), placement.wide.end(), id), id);
        } else {
            // Cells number at most 4097 a side, so their indices fit 32 bits.
            const OccupancyEntry entry{id, static_cast<std::uint32_t>(range.first_column),
                                       static_cast<std::uint32_t>(range.first_row), box};
            for (std::uint64_t r = range.first_row; r <= range.last_row; ++r)
                for (std::uint64_t c = range.first_column; c <= range.last_column; ++c)
                    add_to_cell(placement, placement.columns * r + c, entry);
        }
    }
    placement.candidates[label] = candidate;
    placement.occupied[label] = {true, box};
    placement.cell_ranges[label] = range;
}

void placed_neighbours(const LabelPlacement& placement, const LabelBox& box, std::size_t label,
                       std::vector<PlacedNeighbour>& out) {
    out.clear();
    const auto report = [&](std::uint32_t j) {
        const OccupiedBox& other = placement.occupied[j];
        if (j != label && other.placed && box_overlap_area(box, other.box) > 0) out.push_back({j, other.box});
    };
    // Wide labels are listed in no cell, so the cell walk below cannot report them a second time.
    for (std::uint32_t j : placement.wide) report(j);
    const OccupancyCellRange range = occupancy_cell_range(placement, box);
    if (!range.empty()) {
        if (is_wide(range)) {
            // A query box this large reads every listed label once.
            for (std::size_t j = 0; j < placement.occupied.size(); ++j) {
                const OccupancyCellRange& own = placement.cell_ranges[j];
                // Wide labels were reported above, and labels with an empty range are listed
                // nowhere.
                if (!own.empty() && !is_wide(own)) report(static_cast<std::uint32_t>(j));
            }
        } else {
            for (std::uint64_t r = range.first_row; r <= range.last_row; ++r)
                for (std::uint64_t c = range.first_column; c <= range.last_column; ++c) {
                    const std::vector<OccupancyEntry>* cell = find_cell(placement, placement.columns * r + c);
                    if (cell == nullptr) continue;
                    // A label can be met in several cells. With label columns 2 to 5 and query
                    // columns 4 to 7, it is taken at column max(2, 4) = 4 alone, and likewise for
                    // rows, so no set of seen labels is needed.
                    for (const OccupancyEntry& e : *cell) {
                        // Boxes apart on an axis have no common area: passed over
                        // before anything else is read.
                        if (!(e.box.y1 > box.y0 && e.box.y0 < box.y1 && e.box.x1 > box.x0 && e.box.x0 < box.x1))
                            continue;
                        // Reported only in the first cell where the two ranges meet.
                        if (c != std::max<std::uint64_t>(e.first_column, range.first_column) ||
                            r != std::max<std::uint64_t>(e.first_row, range.first_row) || e.label == label)
                            continue;
                        if (box_overlap_area(box, e.box) > 0) out.push_back({e.label, e.box});
                    }
                }
        }
    }
    // Hits arrive in wide-list and cell order. Callers add up floating-point overlaps in the order
    // given, so sorting by label makes the sums independent of the grid walk.
    if (out.size() > 1)
        std::sort(out.begin(), out.end(),
                  [](const PlacedNeighbour& a, const PlacedNeighbour& b) { return a.label < b.label; });
}

}  // namespace kg::chart
