// Formula auditing: direct precedents and dependents as the dependency graph
// records them, showing formulas, the error and circular cells, and
// evaluating a formula step by step or at once without changing the sheet.
#include <algorithm>
#include <string>
#include <vector>

#include "components/calc/eval/evaluator.h"
#include "components/calc/recalc/dependency_graph.h"
#include "components/engine/cmd/formulas/formulas_commands.h"
#include "components/engine/cmd/support/cells/cell_value_json.h"
#include "components/engine/cmd/support/records/command_records.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"

namespace kg::sheet {
namespace {

// Answers questions about formulas for one cell or the whole workbook, nearly always as JSON built
// from existing state. Tracing reads the dependency graph kept with the document, error checking
// reads stored cell values and the circular cells of the calculation state, and the evaluation
// commands compute against the workbook without writing to it. Show Formulas is the one command
// that edits a sheet. The commands on a single cell, apart from formulas.evaluate, get their
// position from audited_cell.
constexpr std::size_t kMaxEvaluationSteps = 200;
constexpr std::size_t kMaxErrorEntries = 10'000;

// The active sheet and the `cell` argument or the active cell.
kg::Result<CellKey, CmdError> audited_cell(Engine& engine, const kg::Json& args) {
    auto cell = arg_cell_or_active(engine, args, "cell");
    if (!cell.ok()) return std::move(cell).error();
    const OpenWorkbook* doc = engine.active_document();
    // A key is returned only while a workbook is open, so callers that got one use
    // active_document() without testing it again.
    if (doc == nullptr) return CmdError::no_workbook();
    const CellRef at = cell->value_or(doc->selection.active_cell);
    // The sheet index is passed on unchecked; code that opens the sheet with it has to compare it
    // with sheet_count() first.
    return CellKey{doc->workbook->active_sheet, at.row, at.col};
}

}  // namespace

CmdResult cmd_formulas_trace_precedents(Engine& engine, kg::Json args) {
    auto key = audited_cell(engine, args);
    if (!key.ok()) return std::move(key).error();
    const OpenWorkbook* doc = engine.active_document();
    return precedent_ranges_json(*doc->workbook, precedents_of_cell(doc->calc.graph, *key));
}

CmdResult cmd_formulas_trace_dependents(Engine& engine, kg::Json args) {
    auto key = audited_cell(engine, args);
    if (!key.ok()) return std::move(key).error();
    const OpenWorkbook* doc = engine.active_document();
    std::vector<CellKey> readers = dependents_of_cell(doc->calc.graph, *key);
    // std::unique drops only neighbouring equals, so the sort must come first. It also gives the
    // answer a fixed order.
    std::sort(readers.begin(), readers.end());
    readers.erase(std::unique(readers.begin(), readers.end()), readers.end());
    return dependent_cells_json(*doc->workbook, readers);
}

// The trace commands only return lists and leave nothing in the document, so there is nothing to
// clear here.
CmdResult cmd_formulas_remove_arrows(Engine&, kg::Json) { return kg::Json(nullptr); }

CmdResult cmd_formulas_show_formulas(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    // With an active sheet index out of range the flag counts as shown, which avoids reading a
    // sheet that does not exist. Without `on` the command toggles: hidden formulas give on = true.
    const bool shown = wb.active_sheet < wb.sheet_count() ? wb.sheet(wb.active_sheet).show_formulas : true;
    const bool on = arg_bool(args, "on").value_or(!shown);
    return edit_active_sheet(engine, [&](EditContext&, Sheet& sheet) -> CmdResult {
        sheet.show_formulas = on;
        return kg::Json{{"on", on}};
    });
}

CmdResult cmd_formulas_error_checking(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    kg::Json errors = kg::Json::array();
    // The limit is tested twice: here to start no further sheet, and in the callback to stop
    // within a sheet. The callback returns false to end the walk and true to go on.
    for (std::size_t s = 0; s < wb.sheet_count() && errors.size() < kMaxErrorEntries; ++s) {
        const Sheet& sheet = wb.sheet(s);
        sheet.cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            if (errors.size() >= kMaxErrorEntries) return false;
            if (cell.value.kind() != ValueKind::Error) return true;
            errors.push_back(kg::Json{{"sheet", sheet.name},
                                      {"cell", cell_ref_to_a1({row, col})},
                                      {"error", std::string(cell_error_text(cell.value.as_error()))},
                                      {"formula", cell.formula ? kg::Json("=" + cell.formula->text()) : kg::Json(nullptr)}});
            return true;
        });
    }
    // This list is not held to the limit on error entries, and it is as current as the last
    // calculation that filled circular_cells.
    kg::Json circular = error_cell_texts(wb, doc->calc.circular_cells);
    return kg::Json{{"errors", std::move(errors)}, {"circular", std::move(circular)}};
}

CmdResult cmd_formulas_evaluate_formula(Engine& engine, kg::Json args) {
    auto key = audited_cell(engine, args);
    if (!key.ok()) return std::move(key).error();
    const Workbook& wb = *engine.active_document()->workbook;
    std::string text;
    // A given formula replaces the cell's own, but the cell remains the position it is evaluated
    // at. Leading equals signs are stripped, so "==1+2" becomes "1+2", and one is put back in the
    // answer.
    if (const auto given = arg_str(args, "formula")) {
        std::string_view t = *given;
        while (!t.empty() && t.front() == '=') t.remove_prefix(1);
        text = std::string(t);
    } else {
        const Cell* cell = key->sheet < wb.sheet_count() ? wb.sheet(key->sheet).cells.get(key->row, key->col) : nullptr;
        if (cell == nullptr || !cell->formula) return CmdError::msg("The cell has no formula.");
        text = cell->formula->text();
    }
    auto parsed = parse_formula(text, false);
    if (!parsed.ok()) return CmdError::msg(parsed.error().message);
    // These pointers lead into the tree owned by `parsed`, which must stay alive and unchanged
    // until the steps are built. Constants get no step of their own.
    std::vector<const Expr*> parts;
    visit_expr(*parsed, [&](const Expr& node) {
        if (node.is<Reference>() || node.is<ExprBinary>() || node.is<ExprFunc>()) parts.push_back(&node);
    });
    kg::Json steps = kg::Json::array();
    // Walking backwards puts operands before the expression using them, provided the visit reaches
    // parents first: A1+B1*2 then gives B1, B1*2, A1 and the whole. Every part is evaluated from
    // scratch, so the limit also bounds the work.
    for (auto it = parts.rbegin(); it != parts.rend() && steps.size() < kMaxEvaluationSteps; ++it) {
        const Value value = evaluate_expr_at(wb, key->sheet, key->row, key->col, **it);
        steps.push_back(kg::Json{{"expression", expr_to_formula_text(**it)}, {"value", cell_value_to_json(value)}});
    }
    // Evaluated separately because the limit may cut off the last steps, the whole formula among
    // them.
    const Value result = evaluate_expr_at(wb, key->sheet, key->row, key->col, *parsed);
    return kg::Json{{"formula", "=" + text}, {"steps", std::move(steps)}, {"result", cell_value_to_json(result)}};
}

CmdResult cmd_formulas_evaluate(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const auto formula = arg_str(args, "formula");
    if (!formula) return CmdError::invalid_params("formulas.evaluate", "missing `formula`");
    const Workbook& wb = *doc->workbook;
    // The sheet has to be settled before arg_cell_ref, which takes it as an argument. An
    // unqualified or absent `cell` means the active sheet, and a qualifier naming no sheet is an
    // error.
    std::uint32_t sheet = wb.active_sheet;
    if (const auto text = arg_str(args, "cell")) {
        const auto [name, address] = split_sheet_qualified_ref(*text);
        if (name) {
            const auto index = sheet_index_by_name(wb, *name);
            if (!index) return CmdError::invalid_params_owned("cell", "no sheet named `" + *name + "`");
            sheet = static_cast<std::uint32_t>(*index);
        }
    }
    auto cell = arg_cell_ref(engine, args, "cell", sheet);
    if (!cell.ok()) return std::move(cell).error();
    const CellRef at = cell->value_or(doc->selection.active_cell);
    // A formula that cannot be parsed is not turned into a command error here, as
    // formulas.evaluateFormula does; the value the evaluator returns is the answer.
    return cell_value_to_json(evaluate_formula_text_at(wb, sheet, at.row, at.col, *formula));
}

}  // namespace kg::sheet
