// The scenario summary: a new sheet comparing the current values of the
// changing cells (and of result cells) with each scenario of the active
// sheet; the result cells' values per scenario come from a what-if copy.
#include <map>
#include <string>

#include "base/unicode_text.h"
#include "components/core/cell_input.h"
#include "components/engine/cmd/support/names/default_names.h"
#include "components/engine/cmd/support/whatif/what_if_eval.h"
#include "components/engine/cmd/whatif/scenario_store.h"
#include "components/engine/cmd/whatif/what_if_cells.h"
#include "components/engine/cmd/whatif/whatif_commands.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// The command gathers everything while the workbook is still unchanged, then hands a filled
// ScenarioSummaryData to an edit body that only lays out cells. Each scenario becomes a column of
// cell-to-value substitutions, and the what-if frame then evaluates the result cells for those
// columns. The parts are joined by index: column j belongs to scenario j throughout, and the style
// and current-value lists follow the order of their cell lists. The new sheet is made active only
// after the edit has succeeded.
constexpr std::string_view kSummary = "data.scenarioSummary";
constexpr std::size_t kMaxResultCells = 255;
constexpr float kLabelColumnWidth = 110.0f;
constexpr float kCurrentColumnWidth = 100.0f;

// A scenario's stored JSON value as the summary shows and substitutes it.
Value scenario_value(const kg::Json& v, DateSystem dates) {
    // Null and empty text both become the empty value, not zero and not a text of length zero.
    if (v.is_null()) return Value();
    if (v.is_boolean()) return Value::boolean(v.get<bool>());
    if (v.is_number()) {
        const double x = v.get<double>();
        if (!std::isfinite(x)) return Value::error(CellError::Num);
        // Negative zero also compares equal to 0.0, so -0.0 is replaced by plain 0.0 here.
        return Value::number(x == 0.0 ? 0.0 : x);
    }
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        // Text is read as if it had been typed into a cell, so it need not stay text; the
        // workbook's date system is passed on because a date's serial number depends on it.
        return text.empty() ? Value() : parse_cell_input(text, dates).value;
    }
    // Other kinds, such as arrays and objects, have no cell value of their own and are shown as
    // their JSON text.
    return Value::text(v.dump());
}

// The values map serves both the what-if inputs and the printed column. A cell the scenario
// doesn't set is absent from it, not stored as empty, and the report relies on that difference.
struct ScenarioColumn {
    std::map<CellRef, Value> values;  // the substitutions
    std::vector<Value> results;       // one per result cell
};


// What the summary sheet shows, collected by the command before its edit.
struct ScenarioSummaryData {
    std::string name;                          // the new sheet's
    std::vector<std::string> headers;          // the scenarios' names, in order
    std::vector<ScenarioColumn> columns;       // one per scenario, in order
    std::vector<CellRef> changing;             // the changing cells of all scenarios
    // Entry i here and in current_changing belongs to changing[i]; the edit body indexes the three
    // together without comparing sizes.
    std::vector<std::uint32_t> changing_styles;
    std::vector<Value> current_changing;
    std::vector<CellRef> result_cells;
    std::vector<std::uint32_t> result_styles;
    std::vector<Value> current_results;
};

// The edit body: the "Scenario Summary" sheet appended; a full
// recalculation follows.
CmdResult edit_txn_scenario_summary(EditContext& ctx, const ScenarioSummaryData& data) {
    const std::string& name = data.name;
    const std::vector<ScenarioColumn>& columns = data.columns;
    const std::vector<CellRef>& changing = data.changing;
    const std::vector<std::uint32_t>& changing_styles = data.changing_styles;
    const std::vector<Value>& current_changing = data.current_changing;
    const std::vector<CellRef>& result_cells = data.result_cells;
    const std::vector<std::uint32_t>& result_styles = data.result_styles;
    const std::vector<Value>& current_results = data.current_results;
    Workbook& w = ctx.workbook;
    const std::uint32_t bold = derive_style_report(w.styles, 0);
    Sheet report = new_sheet(name);
    const auto put = [&](std::uint32_t row, std::uint32_t col, Value value, std::uint32_t style) {
        Cell cell;
        cell.value = std::move(value);
        cell.style = style;
        set_cell_at(report, row, col, std::move(cell));
    };
    // Only the number format is taken from the source cell's style and put on style 0, so a
    // percentage still reads as a percentage while the source's other formatting stays behind.
    const auto value_style = [&](std::uint32_t style) {
        return derive_style_number_format_handed(w.styles, 0, SharedText(w.styles.get(style).num_fmt));
    };
    put(1, 1, Value::text("Scenario Summary"), bold);
    put(2, 2, Value::text("Current Values:"), bold);
    for (std::size_t j = 0; j < data.headers.size(); ++j)
        put(2, 3 + static_cast<std::uint32_t>(j), Value::text(data.headers[j]), bold);
    put(3, 1, Value::text("Changing Cells:"), bold);
    std::uint32_t row = 4;
    for (std::size_t i = 0; i < changing.size(); ++i) {
        const CellRef c = changing[i];
        const std::uint32_t style = value_style(changing_styles[i]);
        const Value& current = current_changing[i];
        put(row, 1, Value::text(cell_to_absolute_a1(c.row, c.col)), 0);
        put(row, 2, current, style);
        for (std::size_t j = 0; j < columns.size(); ++j) {
            const auto it = columns[j].values.find(c);
            // A cell this scenario leaves alone shows its current value. If one scenario sets B1
            // and another sets B2, the first one's column has its own value for B1 and the current
            // value for B2.
            put(row, 3 + static_cast<std::uint32_t>(j), it != columns[j].values.end() ? it->second : current, style);
        }
        ++row;
    }
    if (!result_cells.empty()) {
        // The label takes a row of its own, hence the increment. Without result cells the section
        // is left out and the note moves up.
        put(row++, 1, Value::text("Result Cells:"), bold);
        for (std::size_t i = 0; i < result_cells.size(); ++i) {
            const CellRef c = result_cells[i];
            const std::uint32_t style = value_style(result_styles[i]);
            put(row, 1, Value::text(cell_to_absolute_a1(c.row, c.col)), 0);
            put(row, 2, current_results[i], style);
            for (std::size_t j = 0; j < columns.size(); ++j) {
                put(row, 3 + static_cast<std::uint32_t>(j), columns[j].results[i], style);
            }
            ++row;
        }
    }
    // row is already one past the last line written, so adding 1 leaves a blank row. With two
    // changing cells and one result cell, the cells fill rows 4 and 5, the label 6 and the result
    // 7; row is then 8 and the note goes to 9.
    put(row + 1, 1,
        Value::text("Notes: Current Values column represents values of changing cells at time Scenario Summary "
                    "Report was created."),
        0);
    report.cols[1].size = kLabelColumnWidth;
    report.cols[2].size = kCurrentColumnWidth;
    w.push_sheet(std::move(report));
    ctx.full_recalc = true;
    return kg::Json(nullptr);
}

}  // namespace

// Arguments and scenarios are checked before the edit starts, so a refusal there leaves the
// workbook as it was.
CmdResult cmd_data_scenario_summary(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    const std::uint32_t active = wb.active_sheet;
    const Sheet& sheet = wb.sheet(active);
    const std::vector<Scenario> scenarios = scenarios_on_sheet(read_scenario_store(wb), sheet.name);
    if (scenarios.empty()) return CmdError::msg("There are no scenarios on this sheet.");
    std::vector<CellRef> result_cells;
    const auto result_text = arg_str(args, "resultCells");
    if (result_text && !trim_unicode_space(*result_text).empty()) {
        auto cells = read_cell_list_arg(wb, *result_text, kSummary, kMaxResultCells);
        if (!cells.ok()) return std::move(cells).error();
        // Current values and styles of the result cells are read from the active sheet by row and
        // column alone, so a list on another sheet would be reported with the wrong cells.
        if (cells->sheet != active) return CmdError::invalid_params(kSummary, "result cells must be on the scenarios' sheet");
        result_cells = std::move(cells->cells);
    }
    std::vector<CellRef> changing;
    std::vector<ScenarioColumn> columns;
    for (const Scenario& s : scenarios) {
        auto cells = read_cell_list_arg(wb, s.changing, kSummary, kMaxScenarioCells);
        if (!cells.ok()) return std::move(cells).error();
        ScenarioColumn column;
        // Cells and values are paired by position up to the shorter list: with three cells and two
        // values, the third cell gets no substitution from this scenario.
        const std::size_t n = std::min(cells->cells.size(), s.values.size());
        for (std::size_t k = 0; k < n; ++k) {
            const CellRef c = cells->cells[k];
            // The search keeps each cell once, in order of first appearance: B1,B2 followed by
            // B2,B3 gives the rows B1, B2, B3.
            if (std::find(changing.begin(), changing.end(), c) == changing.end()) changing.push_back(c);
            column.values[c] = scenario_value(s.values[k], wb.date_system);
        }
        columns.push_back(std::move(column));
    }
    WhatIfFrame frame = what_if_frame_new(*doc);
    std::vector<SheetCellRef> outputs;
    // Outputs keep the order of result_cells, which is what lets the report read results[i] for
    // result cell i.
    for (const CellRef& c : result_cells) outputs.push_back({active, c.row, c.col});
    std::vector<std::vector<WhatIfInput>> scenario_inputs;
    for (const ScenarioColumn& column : columns) {
        std::vector<WhatIfInput>& inputs = scenario_inputs.emplace_back();
        for (const auto& [cell, value] : column.values) inputs.push_back({active, cell.row, cell.col, value});
    }
    std::vector<std::vector<Value>> results = scenario_result_values(frame, scenario_inputs, outputs);
    // Needs one result list per scenario, in the order the inputs were added above.
    for (std::size_t j = 0; j < columns.size(); ++j) columns[j].results = std::move(results[j]);
    const std::vector<Value> current_changing = cell_values_at(sheet, changing);
    const std::vector<std::uint32_t> changing_styles = cell_styles_at(sheet, changing);
    const std::vector<Value> current_results = cell_values_at(sheet, result_cells);
    const std::vector<std::uint32_t> result_styles = cell_styles_at(sheet, result_cells);
    const std::string name = scenario_summary_sheet_name(wb);
    ScenarioSummaryData data;
    data.name = name;
    data.headers = scenario_names(scenarios);
    data.columns = columns;
    data.changing = changing;
    data.changing_styles = changing_styles;
    data.current_changing = current_changing;
    data.result_cells = result_cells;
    data.result_styles = result_styles;
    data.current_results = current_results;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) { return edit_txn_scenario_summary(ctx, data); });
    if (!done.ok()) return done;
    // wb and sheet refer to the workbook as read before the edit, so the sheet count is taken from
    // the document again. The appended sheet is the last one, at count - 1.
    OpenWorkbook& after = *engine.active_document();
    after.set_active_sheet(static_cast<std::uint32_t>(after.workbook->sheet_count() - 1));
    return kg::Json{{"changingCells", changing.size()},
                    {"resultCells", result_cells.size()},
                    {"scenarios", columns.size()},
                    {"sheet", name}};
}

}  // namespace kg::sheet
