#include "components/calc/eval/workbook_host.h"

#include "components/engine/workbook/sheet_access.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet {

double next_xorshift_random(std::uint64_t& s) {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    const std::uint64_t x = s * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(x >> 11) * 0x1.0p-53;
}

Value WorkbookEvalHost::cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet >= workbook_.sheet_count()) return Value();
    return cell_value_at(workbook_.sheet(sheet), row, col);
}

std::optional<Area> WorkbookEvalHost::spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet >= workbook_.sheet_count()) return std::nullopt;
    const Sheet& s = workbook_.sheet(sheet);
    const auto it = s.spill_anchors.find(CellRef{row, col});
    if (it == s.spill_anchors.end()) return std::nullopt;
    return Area::of(sheet, it->second);
}

std::vector<Value> WorkbookEvalHost::read_area(std::uint64_t sheet, const RangeRef& rect) {
    const std::uint64_t cols = rect.col_count();
    std::vector<Value> out(rect.row_count() * cols);
    if (sheet >= workbook_.sheet_count()) return out;
    const Sheet& s = workbook_.sheet(sheet);
    auto slot = [&](std::uint32_t r, std::uint32_t c) -> Value& {
        return out[(std::uint64_t{r} - rect.start.row) * cols + (c - rect.start.col)];
    };
    // Spilled values first; a stored value or formula in the cell wins.
    for (auto it = s.spilled.lower_bound(rect.start); it != s.spilled.end() && it->first.row <= rect.end.row; ++it) {
        if (rect.contains(it->first)) slot(it->first.row, it->first.col) = it->second;
    }
    s.cells.for_each_in_range(rect, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
        if (!cell.value.is_empty() || cell.formula) slot(r, c) = cell.value;
    });
    return out;
}

std::optional<RangeRef> WorkbookEvalHost::used_extent(std::uint64_t sheet) {
    if (sheet >= workbook_.sheet_count()) return std::nullopt;
    return sheet_used_range(workbook_.sheet(sheet));
}

bool WorkbookEvalHost::visit_area(std::uint64_t sheet, const RangeRef& rect, AreaVisitor& visitor) {
    if (sheet >= workbook_.sheet_count()) return true;
    const Sheet& s = workbook_.sheet(sheet);
    // Spilled arrays could add values the stored cells do not show.
    for (const auto& [anchor, extent] : s.spill_anchors) {
        if (range_intersection(extent, rect)) return false;
    }
    s.cells.for_each_in_range(rect, [&](std::uint32_t, std::uint32_t, const Cell& cell) {
        return visitor.visit(cell.value);
    });
    return true;
}

}  // namespace kg::sheet
