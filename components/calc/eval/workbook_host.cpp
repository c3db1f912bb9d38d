/*
 * Answers an evaluator's reads straight from a workbook that it never changes. Each read first
 * checks the sheet index and gives a neutral result when it is out of range, so the sheet access
 * behind it sees only existing sheets.
 */
#include "components/calc/eval/workbook_host.h"

#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

double next_xorshift_random(std::uint64_t& s) {
    // The state must not be zero: zero maps to itself, and every draw would then be 0.0.
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    const std::uint64_t x = s * 0x2545F4914F6CDD1Dull;
    // 53 bits fit a double exactly, so the result stays in [0, 1), at most 1 - 2^-53.
    return static_cast<double>(x >> 11) * 0x1.0p-53;
}

Value WorkbookEvalHost::cell_value(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet >= workbook_.sheet_count()) return Value();
    return cell_value_at(workbook_.sheet(sheet), row, col);
}

std::optional<Area> WorkbookEvalHost::spill_range(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet >= workbook_.sheet_count()) return std::nullopt;
    const Sheet& s = workbook_.sheet(sheet);
    // Keyed by anchor: other cells of a spill find nothing here.
    const auto it = s.spill_anchors.find(CellRef{row, col});
    if (it == s.spill_anchors.end()) return std::nullopt;
    return Area::of(sheet, it->second);
}

std::vector<Value> WorkbookEvalHost::read_area(std::uint64_t sheet, const RangeRef& rect) {
    if (sheet >= workbook_.sheet_count()) return std::vector<Value>(rect.row_count() * rect.col_count());
    return read_sheet_area(workbook_.sheet(sheet), rect);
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
        // Refuses before the first visit, so the visitor never holds a partial result.
        if (range_intersection(extent, rect)) return false;
    }
    s.cells.for_each_in_range(rect, [&](std::uint32_t, std::uint32_t, const Cell& cell) {
        return visitor.visit(cell.value);
    });
    // True even if the visitor answered false.
    return true;
}

}  // namespace kg::sheet
