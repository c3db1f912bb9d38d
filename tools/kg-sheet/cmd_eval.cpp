// kg-sheet eval FORMULA [--set CELL=VALUE]... [--at CELL] [--format CODE] [--1904]: the value
// of a formula at a cell of a scratch workbook.
//
// The workbook has one sheet, "Sheet1". Each --set types VALUE into CELL as a
// user would ("1,234", "15%", "1/15/2024", "TRUE", "#N/A", "'text"): the value
// and the number format its typed form implies ("#,##0", "0%", "m/d/yyyy"); a
// VALUE starting with "=" is a formula. The workbook is then calculated as an
// opened workbook is (dependency graph, full recalculation): a cell reached
// again through its own precedents shows #CIRC!, and an array result spills
// into empty cells below and to the right (#SPILL! when one is taken).
// FORMULA is evaluated at --at (default A1) without being stored. Prints
// {"kind", "value", "display", "text"}; arrays add "rows" and "cols", and
// "value" lists the rows of elements. "text" is what a cell formatted with
// CODE (default General) shows: one text, or for an array the rows of its
// elements' texts. A FORMULA that does not parse fails with parse_error, as
// kg-sheet parse does.
#include <iostream>
#include <string>
#include <vector>

#include "components/calc/eval/evaluator.h"
#include "components/calc/eval/formula_arity.h"
#include "components/calc/recalc/recalc.h"
#include "tools/cli/cli.h"
#include "components/core/cell_input.h"
#include "components/core/cell_ref.h"
#include "components/model/display/cell_text.h"
#include "components/model/formula/parser.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/style.h"
#include "components/model/workbook/workbook.h"
#include "tools/kg-sheet/parse_error_text.h"
#include "tools/kg-sheet/value_json.h"

namespace kg::cli {

namespace {

using kg::sheet::CellRef;
using kg::sheet::Value;

std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Writes an array result as print_json would lay it out, element by
// element: an array of millions of cells never exists a second time as a
// display text or a JSON tree.
//   {"cols", "display": "{1,2;3,4}", "kind": "Array", "rows",
//    "text": [[...]], "value": [[...]]}
// "text" holds each element as a cell formatted with `code` shows it.
void write_array_result(const kg::sheet::Array& a, const kg::sheet::Workbook& wb, const std::string& code) {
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
            const Value e = kg::sheet::array_get_broadcast(a, r, c);
            const std::string text = e.is_text() ? "\"" + e.as_text() + "\"" : kg::sheet::value_display_text(e);
            const std::string quoted = dump(Json(text));
            buf.append(quoted, 1, quoted.size() - 2);
            flush_if_full();
        }
        if (r + 1 < a.rows) buf += ';';
    }
    buf += "}\",\n  \"kind\": \"Array\",\n  \"rows\": " + std::to_string(a.rows) + ",\n  \"text\": [";
    for (std::uint64_t r = 0; r < a.rows; ++r) {
        buf += r > 0 ? ",\n    [" : "\n    [";
        for (std::uint64_t c = 0; c < a.cols; ++c) {
            buf += c > 0 ? ",\n      " : "\n      ";
            buf += dump(Json(kg::sheet::formatted_value_text(wb, kg::sheet::array_get_broadcast(a, r, c), code)));
            flush_if_full();
        }
        buf += "\n    ]";
    }
    buf += "\n  ],\n  \"value\": [";
    for (std::uint64_t r = 0; r < a.rows; ++r) {
        buf += r > 0 ? ",\n    [" : "\n    [";
        for (std::uint64_t c = 0; c < a.cols; ++c) {
            buf += c > 0 ? ",\n      " : "\n      ";
            buf += dump(value_payload_json(kg::sheet::array_get_broadcast(a, r, c)));
            flush_if_full();
        }
        buf += "\n    ]";
    }
    buf += "\n  ]\n}\n";
    std::cout << buf;
}

int print_result(const Value& v, const kg::sheet::Workbook& wb, const std::string& code) {
    if (v.is_array()) {
        write_array_result(v.as_array(), wb, code);
        return 0;
    }
    return print_json(Json{{"kind", value_kind_name(v)},
                           {"display", kg::sheet::value_display_text(v)},
                           {"text", kg::sheet::formatted_value_text(wb, v, code)},
                           {"value", value_payload_json(v)}});
}

}  // namespace

int cmd_sheet_eval(Args args) {
    using namespace kg::sheet;
    Workbook wb = new_workbook();
    std::vector<std::pair<CellRef, std::string>> sets;
    std::optional<std::string> formula;
    CellRef at{0, 0};
    std::string format_code = "General";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--1904") {
            wb.date_system = DateSystem::D1904;
        } else if (a == "--format") {
            if (i + 1 >= args.size()) return usage_error("--format needs a number-format code");
            format_code = args[++i];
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
    if (!parsed.ok()) return fail(Error{"parse_error", parse_error_text(parsed.error(), *formula)});
    const Expr& tree = parsed.value();
    // A call with the wrong number of arguments is refused as a cell refuses
    // it, not evaluated.
    const std::string_view text = std::string_view(*formula).substr(!formula->empty() && formula->front() == '=' ? 1 : 0);
    if (auto fault = formula_argument_check(tree, text))
        return fail(Error{"parse_error", fault->message + " (at byte " + std::to_string(fault->position) + ")"});

    for (const auto& [cell_ref, input] : sets) {
        Cell cell;
        if (!input.empty() && input.front() == '=') {
            cell = cell_from_formula(parse_formula_input(input));
        } else {
            // Typing "5%" or "1/15/2024" into a General cell also gives it the
            // number format the typed form implies.
            CellInput typed = parse_cell_input(input, wb.date_system);
            cell.value = std::move(typed.value);
            if (typed.format) cell.style = wb.styles.with_number_format(cell.style, *typed.format);
        }
        set_cell_at(*wb.sheet_mut(0), cell_ref.row, cell_ref.col, std::move(cell));
    }
    CalcEngine engine;
    recalc_full(engine, wb);
    Value result;
    run_with_eval_stack([&] { result = evaluate_expr_at(wb, 0, at.row, at.col, tree); });
    return print_result(result, wb, format_code);
}

}  // namespace kg::cli

KG_TOOL_COMMAND("eval", "FORMULA [--set CELL=VALUE]... [--at CELL] [--format CODE] [--1904]",
                "evaluate a formula at a cell of a scratch workbook whose cells are typed in, as JSON",
                kg::cli::cmd_sheet_eval)
