// Table Design › Properties and Tools: resizing a table (the columns that
// stay keep their names) and removing duplicate rows through the data
// command.
#include <algorithm>
#include <map>
#include <set>
#include <string>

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
        // Two tables never share a cell: no workbook could hold them.
        for (std::size_t other = 0; other < s.tables.size(); ++other)
            if (other != *index && range_intersection(s.tables[other].range, *range))
                return CmdError::msg("A table can't overlap another table.");
        // The header row and the totals row stay the table's first and last
        // rows: a range of no more rows than they are would leave the table
        // without a data row, which no saved table can be.
        Table resized;
        resized.range = *range;
        resized.header_row = t.header_row;
        resized.totals_row = t.totals_row;
        if (!resized.has_data_row()) return CmdError::msg(std::string(kTableNeedsDataRow));
        // A column still inside the table keeps its name and settings,
        // whatever its header cell shows (a number in a format, a text
        // another program left): structured references keep their meaning.
        // A new column takes its header's text ("ColumnN" when blank), made
        // unique, and its header cell shows that name. A table without a
        // header row has no header texts: its first row is data, so its new
        // columns are "ColumnN".
        const std::uint64_t width = std::uint64_t{range->end.col} - range->start.col + 1;
        const std::vector<std::string> headers =
            t.header_row ? table_header_texts(s, range->start.row, range->start.col, range->end.col)
                         : std::vector<std::string>(static_cast<std::size_t>(width));
        std::vector<TableColumn> columns(headers.size());
        std::vector<std::size_t> added;
        std::set<std::string> taken;                   // lowercased
        std::map<std::string, std::uint64_t> next_suffix;  // lowercased base -> next number
        for (std::size_t i = 0; i < headers.size(); ++i) {
            const std::uint64_t col = std::uint64_t{range->start.col} + i;
            if (col >= t.range.start.col && col - t.range.start.col < t.columns.size()) {
                columns[i] = t.columns[static_cast<std::size_t>(col - t.range.start.col)];
                taken.insert(kg::ascii_lower(columns[i].name));
            } else {
                added.push_back(i);
            }
        }
        for (const std::size_t i : added) {
            const std::string base = headers[i].empty() ? "Column" + std::to_string(i + 1) : headers[i];
            std::string name = base;
            if (!t.header_row) {
                // The next free "ColumnN" from the column's own number.
                for (std::uint64_t n = i + 2; taken.contains(kg::ascii_lower(name)); ++n) name = "Column" + std::to_string(n);
            } else {
                std::uint64_t& n = next_suffix.try_emplace(kg::ascii_lower(base), 2).first->second;
                while (taken.contains(kg::ascii_lower(name))) name = base + std::to_string(n++);
            }
            taken.insert(kg::ascii_lower(name));
            // A header holds its name as a text (a number or a formula there
            // becomes the text it shows, as a new table's headers do): a
            // file keeps a table's header cells as texts.
            const auto header_col = static_cast<std::uint32_t>(range->start.col + i);
            const Cell* header = s.cells.get(range->start.row, header_col);
            const bool plain_text = header != nullptr && !header->formula && header->value.is_text();
            if (t.header_row && (name != headers[i] || !plain_text))
                set_value_keep_style(s, range->start.row, header_col, Value::text(name));
            columns[i].name = std::move(name);
        }
        // The table's own filter (the sheet's filter over all of it) covers
        // the table's new rows and columns, its criteria stay on their
        // columns, and those on columns the table no longer has go. A filter
        // over part of the table stays where it is.
        const bool filter_is_the_tables = s.autofilter && s.autofilter->range == table_filter_range(t);
        t.columns = std::move(columns);
        t.range = *range;
        if (filter_is_the_tables) fit_filter_to_table(*s.autofilter, t);
        ctx.full_recalc = true;
        return kg::Json();
    });
}

// The table named by `table` (on the active sheet) is the block, whatever
// the selection; without a name the data command takes the table under the
// active cell, or the range given.
CmdResult cmd_table_remove_duplicates(Engine& engine, kg::Json args) {
    const auto name = arg_str(args, "table");
    if (name && !args.contains("range")) {
        const OpenWorkbook* doc = engine.active_document();
        if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
        const auto& tables = doc->workbook->sheet(doc->workbook->active_sheet).tables;
        const auto table = std::find_if(tables.begin(), tables.end(),
                                        [&](const Table& t) { return kg::ascii_iequals(t.name, *name); });
        if (table == tables.end())
            return CmdError::invalid_params_owned(
                "table", std::string("no table `").append(*name).append("` on the active sheet"));
        args["range"] = range_ref_to_a1(table_filter_range(*table));
    }
    return execute_command(engine, "data.removeDuplicates", std::move(args));
}

}  // namespace kg::sheet
