// A workbook with its CalcEngine for recalculation tests: cells are typed in
// and recalculated as the command engine would, and read back as the short
// texts of eval_support.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/calc/recalc/recalc.h"
#include "components/calc/tests/eval_support.h"

namespace kg::sheet::test {

inline CellKey key(std::string_view a1, std::uint64_t sheet = 0) {
    const CellRef c = at(a1);
    return CellKey{sheet, c.row, c.col};
}

struct Book {
    Workbook wb = new_workbook();
    CalcEngine engine;

    // Types without recalculating.
    void type(std::string_view a1, std::string_view input, std::size_t sheet = 0) { put(wb, a1, input, Value(), sheet); }
    void clear(std::string_view a1, std::size_t sheet = 0) {
        const CellRef c = at(a1);
        set_cell_at(*wb.sheet_mut(sheet), c.row, c.col, Cell{});
    }
    // Types and recalculates from the typed cell.
    void edit(std::string_view a1, std::string_view input, std::size_t sheet = 0) {
        input.empty() ? clear(a1, sheet) : type(a1, input, sheet);
        recalc_cells(engine, wb, {key(a1, sheet)});
    }
    void full() { recalc_full(engine, wb); }
    // What the cell shows: its stored value or a spilled one.
    std::string show(std::string_view a1, std::size_t sheet = 0) const {
        const CellRef c = at(a1);
        return test::show(cell_value_at(wb.sheet(sheet), c.row, c.col));
    }
    std::string shows(const std::vector<std::string_view>& cells) const {
        std::string out;
        for (std::string_view c : cells) out += (out.empty() ? "" : " ") + show(c);
        return out;
    }
};

}  // namespace kg::sheet::test
