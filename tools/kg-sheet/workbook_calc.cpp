#include "workbook_calc.h"

#include <map>
#include <set>

#include "calc/eval/evaluator.h"
#include "engine/workbook/cell.h"

namespace kg::cli {
namespace {

using namespace cellforge;

struct Key {
    std::uint32_t sheet;
    CellRef cell;
    friend auto operator<=>(const Key&, const Key&) = default;
};

void store_result(Sheet& sheet, CellRef at, Value v) {
    Cell* cell = sheet.cells.get_mut(at.row, at.col);
    if (cell == nullptr) return;
    if (v.is_empty()) v = Value::number(0);
    if (!v.is_array()) {
        cell->value = std::move(v);
        return;
    }
    const Array& a = v.as_array();
    if (a.data.empty() || a.data.size() != a.rows * a.cols) {
        cell->value = Value::error(CellError::Calc);
        return;
    }
    if (cell->formula && cell->formula->array) {  // a legacy array formula keeps its top-left element
        cell->value = a.data.front();
        return;
    }
    const std::uint64_t last_row = std::uint64_t{at.row} + a.rows - 1, last_col = std::uint64_t{at.col} + a.cols - 1;
    bool room = last_row <= kLastRow && last_col <= kLastCol;
    if (room) {
        sheet.cells.for_each_in_range(
            RangeRef{at, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}},
            [&](std::uint32_t r, std::uint32_t c, const Cell& other) {
                if (r == at.row && c == at.col) return true;
                if (!other.value.is_empty() || other.formula) room = false;
                return room;
            });
    }
    if (!room) {
        cell->value = Value::error(CellError::Spill);
        return;
    }
    cell->value = a.data.front();
    for (std::uint64_t r = 0; r < a.rows; ++r)
        for (std::uint64_t c = 0; c < a.cols; ++c)
            if (r != 0 || c != 0)
                sheet.spilled[CellRef{static_cast<std::uint32_t>(at.row + r), static_cast<std::uint32_t>(at.col + c)}] =
                    a.data[r * a.cols + c];
}

}  // namespace

std::vector<SheetCell> recalculate_workbook(Workbook& wb) {
    std::vector<Key> formulas;
    std::map<Key, std::shared_ptr<const Expr>> trees;
    for (std::uint32_t s = 0; s < wb.sheet_count(); ++s) {
        wb.sheet_mut(s)->spilled.clear();
        wb.sheet(s).cells.for_each([&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            if (!cell.formula) return;
            formulas.push_back(Key{s, CellRef{r, c}});
            trees[formulas.back()] = cell.formula->ast_shared();
        });
    }
    std::map<Key, std::vector<Key>> precedents;
    for (const Key& k : formulas) {
        const auto& tree = trees[k];
        if (!tree) continue;
        for (const Area& a : collect_expr_references(wb, k.sheet, *tree).areas) {
            if (a.sheet >= wb.sheet_count()) continue;
            const auto s = static_cast<std::uint32_t>(a.sheet);
            wb.sheet(s).cells.for_each_in_range(a.rect(), [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
                if (cell.formula) precedents[k].push_back(Key{s, CellRef{r, c}});
            });
        }
    }
    enum class Mark { New, Open, Done };
    std::map<Key, Mark> mark;
    std::set<Key> circular;
    std::vector<Key> order;
    for (const Key& start : formulas) {
        if (mark[start] != Mark::New) continue;
        std::vector<std::pair<Key, std::size_t>> stack{{start, 0}};
        mark[start] = Mark::Open;
        while (!stack.empty()) {
            auto& [cell, next] = stack.back();
            const std::vector<Key>& deps = precedents[cell];
            if (next < deps.size()) {
                const Key d = deps[next++];
                if (mark[d] == Mark::Open) circular.insert(d);
                if (mark[d] != Mark::New) continue;
                mark[d] = Mark::Open;
                stack.push_back({d, 0});
                continue;
            }
            mark[cell] = Mark::Done;
            order.push_back(cell);
            stack.pop_back();
        }
    }
    std::map<Key, Value> before;
    for (const Key& k : formulas) before[k] = wb.sheet(k.sheet).cells.get(k.cell.row, k.cell.col)->value;
    for (const Key& k : order) {
        Value v = Value::error(CellError::Circ);
        if (!circular.count(k)) {
            const auto& tree = trees[k];
            v = tree ? evaluate_expr_at(wb, k.sheet, k.cell.row, k.cell.col, *tree) : Value::error(CellError::Name);
        }
        store_result(*wb.sheet_mut(k.sheet), k.cell, std::move(v));
    }
    std::vector<SheetCell> changed;
    for (const Key& k : formulas)
        if (!values_equal(before[k], wb.sheet(k.sheet).cells.get(k.cell.row, k.cell.col)->value))
            changed.push_back(SheetCell{k.sheet, k.cell});
    return changed;
}

}  // namespace kg::cli
