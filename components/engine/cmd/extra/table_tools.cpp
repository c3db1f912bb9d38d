// Table Design › Properties and Tools: resizing a table (columns kept by
// name) and removing duplicate rows through the data command.
#include "base/unicode_text.h"
#include "components/engine/cmd/extra/extra_commands.h"
#include "components/engine/cmd/support/data/data_routines.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet {

CmdResult cmd_table_resize(Engine& engine, kg::Json args) {
    const auto text = arg_str(args, "range");
    const auto range = text ? parse_range_ref(*text) : std::nullopt;
    if (!range) return CmdError::invalid_params("table.resize", "missing `range`");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    const auto& tables = doc->workbook->sheet(sheet_index).tables;
    std::optional<std::size_t> index;
    const auto name = arg_str(args, "table");
    for (std::size_t i = 0; i < tables.size() && !index; ++i) {
        if (name ? kg::ascii_iequals(tables[i].name, *name) : tables[i].range.contains(doc->selection.active_cell)) index = i;
    }
    if (!index) return CmdError::invalid_params("table.resize", "select a cell in a table");
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        Sheet& s = **sheet;
        if (*index >= s.tables.size()) return CmdError::invalid_params("table", "gone");
        Table& t = s.tables[*index];
        if (range->start.row != t.range.start.row || range->end.col < t.range.start.col || range->start.col > t.range.end.col) {
            return CmdError::msg("The headers must remain in the same row, and the resulting table range must overlap the "
                                 "original table range.");
        }
        std::vector<TableColumn> columns;
        std::uint64_t k = 1;
        for (std::string& header : table_header_texts(s, range->start.row, range->start.col, range->end.col)) {
            if (header.empty()) header = "Column" + std::to_string(k);
            ++k;
            if (const auto kept = t.column_index_by_name(header)) {
                columns.push_back(t.columns[*kept]);
            } else {
                TableColumn fresh;
                fresh.name = std::move(header);
                columns.push_back(std::move(fresh));
            }
        }
        t.columns = std::move(columns);
        t.range = *range;
        ctx.full_recalc = true;
        return kg::Json();
    });
}

CmdResult cmd_table_remove_duplicates(Engine& engine, kg::Json args) {
    return execute_command(engine, "data.removeDuplicates", std::move(args));
}

}  // namespace kg::sheet
