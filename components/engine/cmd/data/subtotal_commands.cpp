// data.subtotal: a subtotal row under each run of equal keys in a list and
// a grand total under it, built from other commands run one by one
// (row insertion, cell entry, bold, grouping), bottom-up so that the rows
// worked out at the start stay right for the runs still to do; all of them
// one undo entry, and nothing kept when one fails (the steps are folded
// into the command by its catalog row). data.flashFill
// is the edit module's flash fill under the data menu.
#include <string>
#include <vector>

#include "components/engine/cmd/data/data_commands.h"
#include "components/engine/cmd/data/data_range.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

struct SubtotalFunction {
    int number;
    const char* word;
};

SubtotalFunction subtotal_function(std::optional<std::string_view> name) {
    if (name == "average") return {1, "Average"};
    if (name == "count") return {3, "Count"};
    if (name == "max") return {4, "Max"};
    if (name == "min") return {5, "Min"};
    if (name == "product") return {6, "Product"};
    return {9, "Total"};
}

struct Run {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::string key;
};

std::string rows_text(std::uint64_t first, std::uint64_t last) {
    return std::to_string(first) + ":" + std::to_string(last);
}

std::string total_formula(int number, std::uint32_t col, std::uint32_t first, std::uint32_t last) {
    const RangeRef range{{first, col}, {last, col}};
    return "=SUBTOTAL(" + std::to_string(number) + "," + range_ref_to_a1(range) + ")";
}

// The rows, labels, formulas, bold and grouping, bottom-up, each step a
// command of its own; the first failing step's error ends it.
CmdResult run_subtotal_steps(Engine& engine, const RangeRef& list, std::uint32_t group_col, const SubtotalFunction& fn,
                             const std::vector<std::uint32_t>& totals, const std::vector<Run>& runs) {
    const std::uint32_t r1 = list.start.row;
    const std::uint32_t r2 = list.end.row;
    const auto step = [&](std::string_view id, kg::Json step_args) -> std::optional<CmdError> {
        CmdResult done = execute_command(engine, id, std::move(step_args));
        if (!done.ok()) return std::move(done).error();
        return std::nullopt;
    };
    const auto cell_text = [](std::uint64_t row, std::uint32_t col) {
        return cell_ref_to_a1(CellRef{static_cast<std::uint32_t>(row), col});
    };
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const std::uint64_t below = std::uint64_t{it->last} + 1;  // 0-based row of the subtotal
        if (auto e = step("home.insertRows", kg::Json{{"rows", rows_text(below + 1, below + 1)}})) return *e;
        if (auto e = step("cell.set", kg::Json{{"cell", cell_text(below, group_col)}, {"input", it->key + " " + fn.word}})) return *e;
        for (std::uint32_t col : totals) {
            if (auto e = step("cell.set", kg::Json{{"cell", cell_text(below, col)},
                                                    {"input", total_formula(fn.number, col, it->first, it->last)}}))
                return *e;
        }
        const RangeRef bold{{static_cast<std::uint32_t>(below), list.start.col}, {static_cast<std::uint32_t>(below), list.end.col}};
        if (auto e = step("home.bold", kg::Json{{"on", true}, {"range", range_ref_to_a1(bold)}})) return *e;
        if (auto e = step("data.group", kg::Json{{"rows", rows_text(std::uint64_t{it->first} + 1, std::uint64_t{it->last} + 1)}}))
            return *e;
    }
    const std::uint64_t n = runs.size();
    const std::uint64_t grand = std::uint64_t{r2} + n + 1;
    if (auto e = step("home.insertRows", kg::Json{{"rows", rows_text(grand + 1, grand + 1)}})) return *e;
    if (auto e = step("cell.set", kg::Json{{"cell", cell_text(grand, group_col)}, {"input", std::string("Grand ") + fn.word}})) return *e;
    for (std::uint32_t col : totals) {
        if (auto e = step("cell.set", kg::Json{{"cell", cell_text(grand, col)},
                                                {"input", total_formula(fn.number, col, r1 + 1, static_cast<std::uint32_t>(r2 + n))}}))
            return *e;
    }
    return kg::Json{{"groups", n}};
}

}  // namespace

CmdResult cmd_data_subtotal(Engine& engine, kg::Json args) {
    if (!args.is_object()) args = kg::Json::object();
    auto resolved = resolve_data_range(engine, args);
    if (!resolved.ok()) return std::move(resolved).error();
    const RangeRef list = *resolved;
    const std::optional<std::uint32_t> by = args.contains("groupBy") ? column_arg(args["groupBy"], list.start.col) : std::nullopt;
    const std::uint32_t group_col = by.value_or(list.start.col);
    const SubtotalFunction fn = subtotal_function(arg_str(args, "function"));
    std::vector<std::uint32_t> totals;
    if (const auto columns = args.find("columns"); columns != args.end() && columns->is_array()) {
        for (const kg::Json& c : *columns) {
            if (const auto col = column_arg(c, list.start.col)) totals.push_back(*col);
        }
    } else {
        totals.push_back(list.end.col);
    }
    const Workbook& wb = *engine.active_document()->workbook;
    const Sheet& sheet = wb.sheet(wb.active_sheet);
    const std::uint32_t r1 = list.start.row;
    const std::uint32_t r2 = list.end.row;
    std::vector<Run> runs;
    for (std::uint64_t r = std::uint64_t{r1} + 1; r <= r2; ++r) {
        const auto row = static_cast<std::uint32_t>(r);
        std::string key = value_display_text(cell_value_at(sheet, row, group_col));
        if (!runs.empty() && runs.back().key == key && runs.back().last + 1 == row) {
            runs.back().last = row;
        } else {
            runs.push_back(Run{row, row, std::move(key)});
        }
    }
    if (runs.empty()) {
        // A list of one row: nothing under its header to total.
        return kg::Json{{"groups", 0}};
    }
    // A total row goes under each run and one under the list: when the
    // sheet has no rows left for them, nothing is inserted at all.
    if (std::uint64_t{r2} + runs.size() + 1 > kLastRow)
        return CmdError::msg("There's no room for the subtotals: the list ends at row " + std::to_string(std::uint64_t{r2} + 1) +
                             " and its " + std::to_string(runs.size() + 1) + " total rows would go past the last row of the sheet.");
    // The steps are the parts of this one command (its catalog row folds
    // them): execute_command records its one undo entry and log line, and
    // puts the document back as it was before the first step when one fails.
    return run_subtotal_steps(engine, list, group_col, fn, totals, runs);
}

CmdResult cmd_data_flash_fill(Engine& engine, kg::Json args) {
    if (!args.is_object()) args = kg::Json::object();
    return execute_command(engine, "edit.flashFill", std::move(args));
}

}  // namespace kg::sheet
