// Shared helpers of the evaluator tests: a scratch workbook filled from
// typed input, evaluation at a cell, and one-line texts of values
// ("{1,2;3,4}", "\"abc\"", "#N/A", "<empty>") that tables compare against.
#pragma once

#include <string>
#include <string_view>

#include "components/calc/eval/evaluator.h"
#include "components/core/cell_input.h"
#include "components/core/cell_ref.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::test {

inline std::string show(const Value& v) {
    switch (v.kind()) {
    case ValueKind::Empty: return "<empty>";
    case ValueKind::Number: return format_number_general(v.as_number());
    case ValueKind::Text: return "\"" + v.as_text() + "\"";
    case ValueKind::Bool: return v.as_bool() ? "TRUE" : "FALSE";
    case ValueKind::Error: return std::string(cell_error_text(v.as_error()));
    case ValueKind::Array: {
        const Array& a = v.as_array();
        std::string out = "{";
        for (std::uint64_t r = 0; r < a.rows; ++r) {
            for (std::uint64_t c = 0; c < a.cols; ++c) {
                if (c > 0) out += ",";
                out += show(array_get_broadcast(a, r, c));
            }
            if (r + 1 < a.rows) out += ";";
        }
        return out + "}";
    }
    }
    return "?";
}

// Every cell the value stands for (an array's tail written out), as a
// plain array; any other value as it is.
inline Value cells_of(const Value& v) {
    if (!v.is_array()) return v;
    const Array& a = v.as_array();
    const auto [rows, cols] = array_grid_shape(a);
    Array out{rows, cols, {}};
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < cols; ++c) out.data.push_back(array_get_grid(a, r, c));
    return Value::array(std::move(out));
}

inline CellRef at(std::string_view a1) { return *parse_cell_ref(a1); }

// Types `input` into the cell as a user would; a formula keeps `result` as
// its stored value (what the last recalculation left there).
inline void put(Workbook& wb, std::string_view a1, std::string_view input, Value result = Value(),
                std::size_t sheet = 0) {
    const CellRef c = at(a1);
    Cell cell;
    if (!input.empty() && input.front() == '=') {
        cell = cell_from_formula(parse_formula_input(input));
        cell.value = std::move(result);
    } else {
        cell.value = parse_cell_input(input, wb.date_system).value;
    }
    set_cell_at(*wb.sheet_mut(sheet), c.row, c.col, std::move(cell));
}

inline Value eval_at(const Workbook& wb, std::string_view formula, std::string_view cell = "A1", std::size_t sheet = 0) {
    const CellRef c = at(cell);
    return evaluate_formula_text_at(wb, sheet, c.row, c.col, formula);
}

inline std::string eval_text(const Workbook& wb, std::string_view formula, std::string_view cell = "A1",
                             std::size_t sheet = 0) {
    return show(eval_at(wb, formula, cell, sheet));
}

}  // namespace kg::sheet::test
