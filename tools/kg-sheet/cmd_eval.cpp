// kg-sheet eval FORMULA [--set CELL=VALUE]... [--at CELL] [--1904]: the value
// of a formula at a cell of a scratch workbook.
//
// The workbook has one sheet, "Sheet1". Each --set types VALUE into CELL as a
// user would ("1,234", "15%", "1/15/2024", "TRUE", "#N/A", "'text"); a VALUE
// starting with "=" is a formula. Formula cells are computed before FORMULA,
// precedents first; a cell reached again through its own precedents shows
// #CIRC!, and an array result spills into empty cells below and to the right
// (#SPILL! when one is taken). FORMULA is evaluated at --at (default A1)
// without being stored. Prints {"kind", "value", "display"}; arrays add
// "rows" and "cols", and "value" lists the rows of elements. A FORMULA that
// does not parse fails with parse_error, as kg-sheet parse does.
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calc/eval/evaluator.h"
#include "cli.h"
#include "core/cell_input.h"
#include "core/cell_ref.h"
#include "engine/formula/parser.h"
#include "engine/workbook/cell.h"
#include "engine/workbook/sheet_access.h"
#include "engine/workbook/workbook.h"

namespace kg::cli {

namespace {

using cellforge::CellRef;
using cellforge::Value;
using cellforge::ValueKind;

constexpr const char* kKindNames[] = {"Empty", "Number", "Text", "Bool", "Error", "Array"};

Json scalar_json(const Value& v) {
    switch (v.kind()) {
    case ValueKind::Number: return v.as_number();
    case ValueKind::Text: return v.as_text();
    case ValueKind::Bool: return v.as_bool();
    case ValueKind::Error: return std::string(cellforge::cell_error_text(v.as_error()));
    default: return nullptr;
    }
}

std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Writes an array result as print_json would lay it out, element by
// element: an array of millions of cells never exists a second time as a
// display text or a JSON tree.
//   {"cols", "display": "{1,2;3,4}", "kind": "Array", "rows", "value": [[...]]}
void write_array_result(const cellforge::Array& a) {
    std::string buf;
    const auto flush_if_full = [&] {
        if (buf.size() < (1u << 16)) return;
        std::cout << buf;
        buf.clear();
    };
    buf += "{\n  \"cols\": " + std::to_string(a.cols) + ",\n  \"display\": \"{";
    for (std::uint64_t r = 0; r < a.rows; ++r) {
        for (std::uint64_t c = 0; c < a.cols; ++c) {
            if (c > 0) buf += ',';
            const Value e = cellforge::array_get_broadcast(a, r, c);
            const std::string text = e.is_text() ? "\"" + e.as_text() + "\"" : cellforge::value_display_text(e);
            const std::string quoted = dump(Json(text));
            buf.append(quoted, 1, quoted.size() - 2);
            flush_if_full();
        }
        if (r + 1 < a.rows) buf += ';';
    }
    buf += "}\",\n  \"kind\": \"Array\",\n  \"rows\": " + std::to_string(a.rows) + ",\n  \"value\": [";
    for (std::uint64_t r = 0; r < a.rows; ++r) {
        buf += r > 0 ? ",\n    [" : "\n    [";
        for (std::uint64_t c = 0; c < a.cols; ++c) {
            buf += c > 0 ? ",\n      " : "\n      ";
            buf += dump(scalar_json(cellforge::array_get_broadcast(a, r, c)));
            flush_if_full();
        }
        buf += "\n    ]";
    }
    buf += "\n  ]\n}\n";
    std::cout << buf;
}

int print_result(const Value& v) {
    if (v.is_array()) {
        write_array_result(v.as_array());
        return 0;
    }
    return print_json(Json{{"kind", kKindNames[static_cast<int>(v.kind())]},
                           {"display", cellforge::value_display_text(v)},
                           {"value", scalar_json(v)}});
}

// Writes a formula's result into its cell: a 1 x 1 array as its element, an
// Empty result as 0, a larger array spilled over empty cells.
void store_result(cellforge::Sheet& sheet, CellRef at, Value v) {
    using namespace cellforge;
    Cell* cell = sheet.cells.get_mut(at.row, at.col);
    if (cell == nullptr) return;
    if (v.is_empty()) v = Value::number(0);
    if (!v.is_array()) {
        cell->value = std::move(v);
        return;
    }
    const Array& a = v.as_array();
    if (a.rows * a.cols <= 1) {
        cell->value = a.data.empty() ? Value::error(CellError::Calc) : a.data.front();
        return;
    }
    const std::uint64_t last_row = std::uint64_t{at.row} + a.rows - 1, last_col = std::uint64_t{at.col} + a.cols - 1;
    bool room = last_row <= kLastRow && last_col <= kLastCol;
    for (std::uint64_t r = at.row; room && r <= last_row; ++r) {
        for (std::uint64_t c = at.col; room && c <= last_col; ++c) {
            if (r == at.row && c == at.col) continue;
            const CellRef p{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
            const Cell* other = sheet.cells.get(p.row, p.col);
            room = (other == nullptr || (other->value.is_empty() && !other->formula)) && !sheet.spilled.count(p);
        }
    }
    if (!room) {
        cell->value = Value::error(CellError::Spill);
        return;
    }
    cell->value = a.data.front();
    sheet.spill_anchors[at] = RangeRef{at, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
    for (std::uint64_t r = 0; r < a.rows; ++r) {
        for (std::uint64_t c = 0; c < a.cols; ++c) {
            if (r == 0 && c == 0) continue;
            sheet.spilled[CellRef{static_cast<std::uint32_t>(at.row + r), static_cast<std::uint32_t>(at.col + c)}] =
                array_get_broadcast(a, r, c);
        }
    }
}

// Computes the formula cells of sheet 0, precedents first (an iterative
// depth-first walk over the cells each formula reads).
void compute_formula_cells(cellforge::Workbook& wb, const std::vector<CellRef>& formula_cells) {
    using namespace cellforge;
    const std::set<CellRef> formulas(formula_cells.begin(), formula_cells.end());
    std::map<CellRef, std::vector<CellRef>> precedents;
    for (const CellRef& c : formula_cells) {
        const Cell* cell = wb.sheet(0).cells.get(c.row, c.col);
        if (cell == nullptr || !cell->formula || !cell->formula->ast) continue;
        const ExprReferences refs = collect_expr_references(wb, 0, *cell->formula->ast);
        for (const Area& a : refs.areas) {
            if (a.sheet != 0) continue;
            for (const CellRef& f : formulas) {
                if (a.rect().contains(f)) precedents[c].push_back(f);
            }
        }
    }
    enum class Mark { New, Open, Done };
    std::map<CellRef, Mark> mark;
    std::set<CellRef> circular;
    std::vector<CellRef> order;
    for (const CellRef& start : formula_cells) {
        if (mark[start] != Mark::New) continue;
        std::vector<std::pair<CellRef, std::size_t>> stack{{start, 0}};
        mark[start] = Mark::Open;
        while (!stack.empty()) {
            auto& [cell, next] = stack.back();
            const std::vector<CellRef>& deps = precedents[cell];
            if (next < deps.size()) {
                const CellRef d = deps[next++];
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
    for (const CellRef& c : order) {
        Value v = Value::error(CellError::Circ);
        if (!circular.count(c)) {
            const Cell* cell = wb.sheet(0).cells.get(c.row, c.col);
            v = cell->formula->ast ? evaluate_expr_at(wb, 0, c.row, c.col, *cell->formula->ast)
                                   : Value::error(CellError::Name);
        }
        store_result(*wb.sheet_mut(0), c, std::move(v));
    }
}

}  // namespace

int cmd_sheet_eval(Args args) {
    using namespace cellforge;
    Workbook wb = new_workbook();
    std::vector<std::pair<CellRef, std::string>> sets;
    std::optional<std::string> formula;
    CellRef at{0, 0};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--1904") {
            wb.date_system = DateSystem::D1904;
        } else if (a == "--set" || a == "--at") {
            if (i + 1 >= args.size()) return usage_error(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--at") {
                const std::optional<CellRef> c = parse_cell_ref(v);
                if (!c) return usage_error("--at takes a cell such as B7, not '" + v + "'");
                at = *c;
                continue;
            }
            const std::size_t eq = v.find('=');
            const std::optional<CellRef> c = eq == std::string::npos ? std::nullopt : parse_cell_ref(v.substr(0, eq));
            if (!c) return usage_error("--set takes CELL=VALUE, not '" + v + "'");
            sets.emplace_back(*c, v.substr(eq + 1));
        } else if (!formula) {
            formula = a;
        } else {
            return usage_error("eval takes one FORMULA");
        }
    }
    if (!formula) return usage_error("eval takes a FORMULA");
    // A formula that does not parse is reported as parse does, not evaluated.
    ParseResult<Expr> parsed = parse_formula(*formula, false);
    if (const ParseError* err = (parsed.ok() ? nullptr : &parsed.error())) {
        return fail(Error{"parse_error", err->message + " (at byte " + std::to_string(err->position) + ")"});
    }
    const Expr& tree = parsed.value();

    std::vector<CellRef> formula_cells;
    for (const auto& [cell_ref, input] : sets) {
        Cell cell;
        if (!input.empty() && input.front() == '=') {
            cell = cell_from_formula(parse_formula_input(input));
        } else {
            cell.value = parse_cell_input(input, wb.date_system).value;
        }
        const bool is_formula = static_cast<bool>(cell.formula);
        set_cell_at(*wb.sheet_mut(0), cell_ref.row, cell_ref.col, std::move(cell));
        std::erase(formula_cells, cell_ref);
        if (is_formula) formula_cells.push_back(cell_ref);
    }
    Value result;
    run_with_eval_stack([&] {
        compute_formula_cells(wb, formula_cells);
        result = evaluate_expr_at(wb, 0, at.row, at.col, tree);
    });
    return print_result(result);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("eval", "FORMULA [--set CELL=VALUE]... [--at CELL] [--1904]",
                "evaluate a formula at a cell of a scratch workbook whose cells are typed in, as JSON",
                kg::cli::cmd_sheet_eval)
