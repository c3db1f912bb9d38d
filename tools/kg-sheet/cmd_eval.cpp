// kg-sheet eval FORMULA [--set CELL=VALUE]... [--at CELL] [--format CODE] [--1904]: the value
// of a formula at a cell of a scratch workbook.
//
// The workbook has one sheet, "Sheet1". Each --set types VALUE into CELL as a
// user would ("1,234", "15%", "1/15/2024", "TRUE", "#N/A", "'text"); a VALUE
// starting with "=" is a formula. The workbook is then calculated as an
// opened workbook is (dependency graph, full recalculation): a cell reached
// again through its own precedents shows #CIRC!, and an array result spills
// into empty cells below and to the right (#SPILL! when one is taken).
// FORMULA is evaluated at --at (default A1) without being stored. Prints
// {"kind", "value", "display", "text"}; arrays add "rows" and "cols", and
// "value" lists the rows of elements. "text" is what a cell formatted with
// CODE (default General) shows: one text, or for an array the rows of its
// elements' texts.
#include <string>
#include <vector>

#include "calc/eval/evaluator.h"
#include "calc/recalc/recalc.h"
#include "cli.h"
#include "core/cell_input.h"
#include "core/cell_ref.h"
#include "engine/display/cell_text.h"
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

// "{1,2;3,4}" for arrays, the General display text for everything else.
std::string display_text(const Value& v) {
    if (!v.is_array()) return cellforge::value_display_text(v);
    const cellforge::Array& a = v.as_array();
    std::string out = "{";
    for (std::uint64_t r = 0; r < a.rows; ++r) {
        for (std::uint64_t c = 0; c < a.cols; ++c) {
            if (c > 0) out += ",";
            const Value e = cellforge::array_get_broadcast(a, r, c);
            out += e.is_text() ? "\"" + e.as_text() + "\"" : cellforge::value_display_text(e);
        }
        if (r + 1 < a.rows) out += ";";
    }
    return out + "}";
}

Json result_json(const Value& v, const cellforge::Workbook& wb, const std::string& code) {
    Json out{{"kind", kKindNames[static_cast<int>(v.kind())]}, {"display", display_text(v)}};
    if (!v.is_array()) {
        out["value"] = scalar_json(v);
        out["text"] = cellforge::formatted_value_text(wb, v, code);
        return out;
    }
    const cellforge::Array& a = v.as_array();
    Json rows = Json::array();
    Json texts = Json::array();
    for (std::uint64_t r = 0; r < a.rows; ++r) {
        Json row = Json::array();
        Json text_row = Json::array();
        for (std::uint64_t c = 0; c < a.cols; ++c) {
            const Value e = cellforge::array_get_broadcast(a, r, c);
            row.push_back(scalar_json(e));
            text_row.push_back(cellforge::formatted_value_text(wb, e, code));
        }
        rows.push_back(std::move(row));
        texts.push_back(std::move(text_row));
    }
    out["rows"] = a.rows;
    out["cols"] = a.cols;
    out["value"] = std::move(rows);
    out["text"] = std::move(texts);
    return out;
}

}  // namespace

int cmd_sheet_eval(Args args) {
    using namespace cellforge;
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

    for (const auto& [cell_ref, input] : sets) {
        Cell cell;
        if (!input.empty() && input.front() == '=') {
            cell = cell_from_formula(parse_formula_input(input));
        } else {
            cell.value = parse_cell_input(input, wb.date_system).value;
        }
        set_cell_at(*wb.sheet_mut(0), cell_ref.row, cell_ref.col, std::move(cell));
    }
    CalcEngine engine;
    recalc_full(engine, wb);
    Value result;
    run_with_eval_stack([&] { result = evaluate_formula_text_at(wb, 0, at.row, at.col, *formula); });
    return print_json(result_json(result, wb, format_code));
}

}  // namespace kg::cli

KG_TOOL_COMMAND("eval", "FORMULA [--set CELL=VALUE]... [--at CELL] [--format CODE] [--1904]",
                "evaluate a formula at a cell of a scratch workbook whose cells are typed in, as JSON",
                kg::cli::cmd_sheet_eval)
