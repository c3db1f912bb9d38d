/*
 * Moves the arrays computed in a pass into each sheet's two spill maps: `spilled` holds the values
 * around an anchor, `spill_anchors` the rectangle they cover. For each listed cell, place_spills
 * weighs the pass's array against the recorded rectangle and then keeps, replaces, blocks or
 * clears the spill. Both maps must change together, since clear_spill finds the values to erase
 * only through the recorded rectangle. Cells are handled in list order, so an array placed earlier
 * can block a later one that overlaps it. Cells reading a changed area become seeds, and
 * rectangles given up are reported as freed.
 */
#include "components/calc/recalc/spill_placement.h"

#include <algorithm>

#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

namespace {

// Erases row by row because keys run by row and then column: one range from start to end would
// also take cells left and right of the rectangle. The loop leaves by equality after the last row,
// so `extent.start` must not lie past `extent.end`.
void erase_spilled(Sheet& sheet, const RangeRef& extent) {
    for (std::uint32_t r = extent.start.row;; ++r) {
        const auto first = sheet.spilled.lower_bound(CellRef{r, extent.start.col});
        const auto last = sheet.spilled.upper_bound(CellRef{r, extent.end.col});
        sheet.spilled.erase(first, last);
        if (r == extent.end.row) break;
    }
}

// The box can hold cells that are in neither range: A1:C1 with A1:A3 gives A1:C3.
RangeRef bounding_box(const RangeRef& a, const RangeRef& b) {
    return RangeRef{{std::min(a.start.row, b.start.row), std::min(a.start.col, b.start.col)},
                    {std::max(a.end.row, b.end.row), std::max(a.end.col, b.end.col)}};
}

// True when the array cannot be placed at the anchor.
// Values already spilled there count unless `own_spill` (the anchor's own,
// unchanged extent).
bool placement_blocked(const Sheet& sheet, CellRef anchor, const RangeRef& extent, bool own_spill = false) {
    if (spill_meets_sheet_content(sheet, anchor, extent)) return true;
    // The scan is bounded by row only, so it also meets cells in other columns, which the contains
    // test passes over. With `own_spill` it does not run at all, as the values found would be the
    // anchor's own.
    for (auto it = sheet.spilled.lower_bound(extent.start);
         !own_spill && it != sheet.spilled.end() && it->first.row <= extent.end.row; ++it) {
        if (extent.contains(it->first) && it->first != anchor) return true;
    }
    return false;
}

// True when the anchor already spills exactly this array over this extent.
bool same_spill(const Sheet& sheet, CellRef anchor, const RangeRef& extent, const Array& array) {
    const auto old = sheet.spill_anchors.find(anchor);
    if (old == sheet.spill_anchors.end() || old->second != extent) return false;
    for (std::uint32_t r = extent.start.row;; ++r) {
        for (std::uint32_t c = extent.start.col;; ++c) {
            // The anchor's value lives in its cell, not in `spilled`, so looking it up here would
            // fail.
            if (r != anchor.row || c != anchor.col) {
                // Row-major index into the array, widened to 64 bits before multiplying. With 3
                // columns, the cell one row down and two to the right has k = 1 * 3 + 2 = 5. An
                // index past the data counts as a blank, just as place_spills writes it.
                const std::uint64_t k = std::uint64_t{r - anchor.row} * array.cols + (c - anchor.col);
                const auto it = sheet.spilled.find(CellRef{r, c});
                if (it == sheet.spilled.end()) return false;
                if (!values_equal(it->second, k < array.data.size() ? array.data[k] : Value())) return false;
            }
            if (c == extent.end.col) break;
        }
        if (r == extent.end.row) break;
    }
    return true;
}

}  // namespace

std::optional<RangeRef> clear_spill(Workbook& workbook, const CellKey& anchor) {
    if (anchor.sheet >= workbook.sheet_count()) return std::nullopt;
    const Sheet& view = workbook.sheet(anchor.sheet);
    const auto it = view.spill_anchors.find(CellRef{anchor.row, anchor.col});
    if (it == view.spill_anchors.end()) return std::nullopt;
    // A copy, because the map entry is erased below while the extent is still to be returned.
    const RangeRef extent = it->second;
    Sheet& sheet = *workbook.sheet_mut(anchor.sheet);
    erase_spilled(sheet, extent);
    sheet.spill_anchors.erase(CellRef{anchor.row, anchor.col});
    return extent;
}

void place_spills(const RecalcHost& host, const DependencyGraph& graph, Workbook& workbook,
                  const std::vector<CellKey>& cells, std::vector<CellKey>& next_seeds, std::vector<FreedExtent>& freed) {
    // Without an array of this pass or one already spilled, no cell has
    // anything to place or clear.
    bool any_anchor = false;
    for (std::size_t s = 0; s < workbook.sheet_count() && !any_anchor; ++s) {
        any_anchor = !workbook.sheet(s).spill_anchors.empty();
    }
    if (!any_anchor && host.pass_spills().empty()) return;
    for (const CellKey& a : cells) {
        if (a.sheet >= workbook.sheet_count()) continue;
        const CellRef anchor{a.row, a.col};
        const SharedArray* fresh = host.pass_spill_of(a);
        const Sheet& view = workbook.sheet(a.sheet);
        const auto old_it = view.spill_anchors.find(anchor);
        std::optional<RangeRef> old;
        // Copied as well: clear_spill erases the entry, and the old extent is still needed for
        // `changed` and `freed`.
        if (old_it != view.spill_anchors.end()) old = old_it->second;
        if (fresh == nullptr && !old) continue;

        std::optional<RangeRef> changed;
        std::optional<RangeRef> placed;
        if (fresh != nullptr) {
            const Array& array = **fresh;
            // The anchor's own row counts, so 3 rows from row index 5 end at 7. `last_row` and
            // `last_col` stay unclamped to the sheet, so that an array running over its edge can
            // still be told from one that fits; only `extent` is cut to the sheet.
            const std::uint64_t last_row = std::min<std::uint64_t>(std::uint64_t{a.row} + array.rows - 1, UINT32_MAX);
            const std::uint64_t last_col = std::min<std::uint64_t>(std::uint64_t{a.col} + array.cols - 1, UINT32_MAX);
            const RangeRef extent{anchor, {static_cast<std::uint32_t>(std::min<std::uint64_t>(last_row, kLastRow)),
                                           static_cast<std::uint32_t>(std::min<std::uint64_t>(last_col, kLastCol))}};
            if (old && last_row <= kLastRow && last_col <= kLastCol && same_spill(view, anchor, extent, array) &&
                !placement_blocked(view, anchor, extent, true)) {
                // Nothing moves: the maps (and the shared sheet) stay as they are.
                placed = extent;
                // Dependents are seeded even though no spilled value differs.
                changed = extent;
            } else {
                // The old spill has to go before the blocked test, or an array growing from A1:A3
                // to A1:A5 would be stopped by its own value in A2.
                if (old) clear_spill(workbook, a);
                const Sheet& now = workbook.sheet(a.sheet);
                const bool blocked = last_row > kLastRow || last_col > kLastCol || placement_blocked(now, anchor, extent);
                if (blocked) {
                    const Cell* cell = now.cells.get(a.row, a.col);
                    const Value spill = Value::error(CellError::Spill);
                    // Writes only when the cell does not show the error yet, so a spill that stays
                    // blocked does not ask for a mutable sheet again.
                    if (cell != nullptr && !values_equal(cell->value, spill)) {
                        workbook.sheet_mut(a.sheet)->cells.get_mut(a.row, a.col)->value = spill;
                    }
                    changed = old;
                } else {
                    Sheet& sheet = *workbook.sheet_mut(a.sheet);
                    for (std::uint32_t r = extent.start.row;; ++r) {
                        for (std::uint32_t c = extent.start.col;; ++c) {
                            if (r != a.row || c != a.col) {
                                const std::uint64_t k = std::uint64_t{r - a.row} * array.cols + (c - a.col);
                                sheet.spilled.insert_or_assign(CellRef{r, c}, k < array.data.size() ? array.data[k] : Value());
                            }
                            if (c == extent.end.col) break;
                        }
                        if (r == extent.end.row) break;
                    }
                    sheet.spill_anchors.insert_or_assign(anchor, extent);
                    placed = extent;
                    // Covers the old cells too: when A1:A5 shrinks to A1:A3, readers of A4 and A5
                    // must also recalculate.
                    changed = old ? bounding_box(*old, extent) : extent;
                }
            }
        } else {
            // The cell spilled before but gave no array in this pass.
            clear_spill(workbook, a);
            changed = old;
        }
        if (changed) {
            for (const CellKey& d : dependents_of_area(graph, a.sheet, *changed)) {
                // The anchor is left out so that a formula reading its own spill does not seed
                // itself. A cell reading several changed areas can be added more than once.
                if (d != a) next_seeds.push_back(d);
            }
        }
        // Growing from A1:A3 to A1:A5 frees nothing. Shrinking back reports the whole old extent,
        // including the cells still covered.
        if (old && !(placed && RangeRef::contains_range(*placed, *old))) freed.push_back(FreedExtent{a.sheet, *old});
    }
}

}  // namespace kg::sheet
