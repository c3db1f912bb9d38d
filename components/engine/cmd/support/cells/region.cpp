// The current region around a cell and the primary range of a selection.
#include "components/engine/cmd/support/cells/region.h"

#include <algorithm>

#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Takes a signed 64-bit value so that one line before the first arrives as -1 and becomes 0
// instead of wrapping round to a huge index.
std::uint32_t clamp_row(std::int64_t r) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(r, 0, kLastRow)); }
std::uint32_t clamp_col(std::int64_t c) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(c, 0, kLastCol)); }

bool region_filled(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Cell* cell = sheet.cells.get(row, col);
    // A formula counts as filled even when its value is empty.
    if (cell != nullptr && (cell->formula || !cell->value.is_empty())) return true;
    return cell_or_spill_at(sheet, row, col) != nullptr;
}

bool any_filled_in_row(const Sheet& sheet, std::uint32_t row, std::int64_t c1, std::int64_t c2) {
    for (std::uint32_t c = clamp_col(c1); c <= clamp_col(c2); ++c) {
        if (region_filled(sheet, row, c)) return true;
        if (c == kLastCol) break;
    }
    return false;
}

bool any_filled_in_col(const Sheet& sheet, std::uint32_t col, std::int64_t r1, std::int64_t r2) {
    // Only stored cells and spills can be filled: walk what is stored.
    bool found = false;
    const RangeRef band{{clamp_row(r1), col}, {clamp_row(r2), col}};
    sheet.cells.for_each_in_range(band, [&](std::uint32_t row, std::uint32_t c, const Cell&) {
        found = region_filled(sheet, row, c);
        return !found;
    });
    if (found) return true;
    // Spilled values need not have a stored cell of their own, so the walk above can miss them.
    // Only spills that meet the band are worth a cell-by-cell look.
    for (const auto& [at, extent] : sheet.spill_anchors) {
        if (range_intersection(extent, band)) {
            for (std::uint32_t r = band.start.row; r <= band.end.row; ++r) {
                if (cell_or_spill_at(sheet, r, col) != nullptr) return true;
                if (r == kLastRow) break;
            }
        }
    }
    return false;
}

}  // namespace

RangeRef primary_range(const Selection& sel) {
    return sel.ranges.empty() ? RangeRef::cell(sel.active_cell) : sel.ranges.back();
}

// The starting cell itself is not tested. From B2 with only C3 filled, the row below is scanned
// over A to C and finds C3, so the bottom moves to row 3. Column C then also holds C3, and the
// result is B2:C3.
RangeRef current_region(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    std::uint32_t top = row, bottom = row, left = col, right = col;
    // Growth on one side lengthens the lines scanned on the others, so all four sides are tried
    // again until a whole pass changes nothing. The sheet's edges bound the growth, so the loop
    // ends.
    for (bool changed = true; changed;) {
        changed = false;
        while (top > 0 && any_filled_in_row(sheet, top - 1, std::int64_t{left} - 1, std::int64_t{right} + 1)) {
            --top;
            changed = true;
        }
        while (bottom < kLastRow && any_filled_in_row(sheet, bottom + 1, std::int64_t{left} - 1, std::int64_t{right} + 1)) {
            ++bottom;
            changed = true;
        }
        while (left > 0 && any_filled_in_col(sheet, left - 1, std::int64_t{top} - 1, std::int64_t{bottom} + 1)) {
            --left;
            changed = true;
        }
        while (right < kLastCol && any_filled_in_col(sheet, right + 1, std::int64_t{top} - 1, std::int64_t{bottom} + 1)) {
            ++right;
            changed = true;
        }
    }
    return RangeRef{{top, left}, {bottom, right}};
}

}  // namespace kg::sheet
