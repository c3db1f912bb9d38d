#include "components/engine/cmd/support/cells/cell_scans.h"

#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr RangeRef kWholeSheet{{0, 0}, {kLastRow, kLastCol}};

}  // namespace

bool any_spill_overlaps(const Sheet& sheet, const RangeRef& rect) {
    for (const auto& [anchor, extent] : sheet.spill_anchors) {
        (void)anchor;
        if (extent.row_count() * extent.col_count() > 1 && range_intersection(extent, rect)) return true;
    }
    return false;
}

std::optional<CellRef> first_other_cell(const Sheet& sheet, const RangeRef& rect, CellRef anchor) {
    std::optional<CellRef> found;
    sheet.cells.for_each_in_range(rect, [&](std::uint32_t row, std::uint32_t col, const Cell&) {
        if (CellRef{row, col} == anchor) return true;
        found = CellRef{row, col};
        return false;
    });
    return found;
}

std::optional<CellRef> first_spill_error_cell(const Sheet& sheet, const RangeRef& rect) {
    std::optional<CellRef> found;
    sheet.cells.for_each_in_range(rect, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (!cell.formula || !cell.value.is_error() || cell.value.as_error() != CellError::Spill) return true;
        found = CellRef{row, col};
        return false;
    });
    return found;
}

bool any_ticked_checkbox(const Sheet& sheet, const StyleTable& styles, const RangeRef& rect) {
    bool hit = false;
    sheet.cells.for_each_in_range(rect, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        hit = is_checked_checkbox_cell(sheet, styles, row, col, cell.value);
        return !hit;
    });
    return hit;
}

bool any_content(const Sheet& sheet, const RangeRef& rect) {
    bool hit = false;
    sheet.cells.for_each_in_range(rect, [&](std::uint32_t, std::uint32_t, const Cell& cell) {
        hit = cell.formula || !cell.value.is_empty();
        return !hit;
    });
    return hit;
}

std::uint64_t count_formula_cells(const Sheet& sheet) {
    std::uint64_t n = 0;
    sheet.cells.for_each_in_range(kWholeSheet, [&](std::uint32_t, std::uint32_t, const Cell& cell) { n += cell.formula ? 1 : 0; });
    return n;
}

std::uint64_t count_value_cells(const Sheet& sheet) {
    std::uint64_t n = 0;
    sheet.cells.for_each_in_range(kWholeSheet, [&](std::uint32_t, std::uint32_t, const Cell& cell) {
        n += cell.value.is_empty() ? 0 : 1;
    });
    return n;
}

bool is_checkbox_cell(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet >= workbook.sheet_count()) return false;
    return workbook.styles.get(effective_style_id(workbook.sheet(sheet), row, col)).number_format() == "checkbox";
}

}  // namespace kg::sheet
