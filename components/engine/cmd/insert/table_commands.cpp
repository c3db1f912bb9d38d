// The table commands of the Insert and Table tabs: making a table from a
// range (with a header row inserted when the range has none), the style
// options, the total row and its functions, renaming (with the formulas,
// names, rules and slicers that name the table) and turning a table back
// into plain cells.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/unicode_text.h"
#include "components/engine/cmd/insert/insert_commands.h"
#include "components/engine/cmd/support/cells/cell_scans.h"
#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/engine/cmd/support/charts/chart_series.h"
#include "components/engine/cmd/support/data/table_columns.h"
#include "components/engine/cmd/support/edits/structural_edit.h"
#include "components/engine/cmd/support/names/default_names.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/io/formula_rewrites.h"
#include "components/model/display/table_style.h"
#include "components/model/formula/expr.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/table_header_scan.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet {
namespace {

// Creates tables over cell ranges and edits them afterwards, each command running its edits in one
// transaction. The commands on an existing table first turn the arguments or the active cell into
// a pair of sheet and table indices, and look the table up again by those indices in the workbook
// being edited. A table's range includes its header row and, while the totals flag is set, its
// totals row, so flag, range and cells have to change together. Column names must match the header
// cells' text, since structured references find columns by them. Edits that can alter formula
// results ask for a full recalculation.
constexpr std::uint64_t kMaxTableCells = 50'000'000;
constexpr const char* kNameInvalid = "The name that you entered is not valid.";
constexpr const char* kNameTaken = "The name entered already exists. Enter a unique name.";

// Compares against the tables of the whole workbook without regard to ASCII case, so "sales"
// collides with "Sales" on another sheet. The pair in `except` (sheet index, table index) is the
// table being renamed, which must not collide with itself. Defined names are not looked at here.
bool table_name_taken(const Workbook& wb, std::string_view name, std::optional<std::pair<std::size_t, std::size_t>> except) {
    for (std::size_t s = 0; s < wb.sheet_count(); ++s) {
        const auto& tables = wb.sheet(s).tables;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            if (except && except->first == s && except->second == t) continue;
            if (kg::ascii_iequals(tables[t].name, name)) return true;
        }
    }
    return false;
}

// Both ends are inclusive: columns B:D and D:F share D and give true, B:D and E:F give false.
bool overlaps_columns(const RangeRef& a, const RangeRef& b) { return a.start.col <= b.end.col && b.start.col <= a.end.col; }

// Walks the whole sheet, not just `range`, because an array formula's own cell can lie outside the
// range while its area reaches into it. The callback returns false at the first hit, which ends
// the search with `found` still set.
bool multi_cell_array_meets(const Sheet& sheet, const RangeRef& range) {
    bool found = false;
    sheet.cells.for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}}, [&](std::uint32_t, std::uint32_t, const Cell& cell) {
        found = array_formula_overlaps(cell, range);
        return !found;
    });
    return found;
}

// Spilled values count as well as stored ones, so a header row filled by a dynamic array is still
// seen as text. An empty cell gives no value and therefore false.
bool cell_holds_text(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Value* v = cell_or_spill_at(sheet, row, col);
    return v != nullptr && v->is_text();
}

// Reads the header row from left to right and makes each name unique without regard to ASCII case,
// writing the result back so that cell and column name agree. Headers "Qty", "qty" and an empty
// cell become "Qty", "qty2" and "Column3". A number in the header becomes text in the form it is
// displayed. The header cells must be final before this is called.
std::vector<TableColumn> unique_header_columns(Sheet& sheet, const RangeRef& range) {
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, std::uint64_t> next_suffix;
    std::vector<std::string> names;
    std::uint64_t k = 1;
    // The end test stands at the bottom, so a range of one column still gets its name. It needs
    // start.col <= end.col.
    for (std::uint32_t c = range.start.col;; ++c, ++k) {
        std::string base = value_display_text(cell_value_at(sheet, range.start.row, c));
        if (base.empty()) base = "Column" + std::to_string(k);
        const std::string lower_base = kg::ascii_lower(base);
        std::string candidate = base;
        const auto found = next_suffix.find(lower_base);
        // The next number to try is remembered for each base text, so many equal headers don't
        // start again from 2 each time. The set of taken names still decides: "Qty2", "Qty", "Qty"
        // gives "Qty2", "Qty", "Qty3", because 2 is already in use.
        std::uint64_t n = found == next_suffix.end() ? 2 : found->second;
        while (taken.contains(kg::ascii_lower(candidate))) candidate = base + std::to_string(n++);
        next_suffix[lower_base] = n;
        taken.insert(kg::ascii_lower(candidate));
        set_value_keep_style(sheet, range.start.row, c, Value::text(candidate));
        names.push_back(std::move(candidate));
        if (c == range.end.col) break;
    }
    return table_columns_from_names(std::move(names));
}

// The function numbers are those of SUBTOTAL from 101 up, which leave out rows hidden by hand as
// well as filtered ones. None and Custom have no number, and the total row then shows the column's
// label or an empty cell.
std::optional<int> subtotal_number(TotalsFunction f) {
    switch (f) {
        case TotalsFunction::Average: return 101;
        case TotalsFunction::Count: return 103;
        case TotalsFunction::CountNums: return 102;
        case TotalsFunction::Max: return 104;
        case TotalsFunction::Min: return 105;
        case TotalsFunction::Sum: return 109;
        case TotalsFunction::StdDev: return 107;
        case TotalsFunction::Var: return 110;
        case TotalsFunction::None:
        case TotalsFunction::Custom: return std::nullopt;
    }
    return std::nullopt;
}

// Words match exactly, including case: "countNums" is found, "countnums" is not. A missing or
// unknown word gives Sum, so clearing a column's function takes the explicit word "none".
TotalsFunction totals_from_word(std::optional<std::string_view> word) {
    static constexpr std::pair<std::string_view, TotalsFunction> kWords[] = {
        {"none", TotalsFunction::None}, {"average", TotalsFunction::Average}, {"count", TotalsFunction::Count},
        {"countNums", TotalsFunction::CountNums}, {"max", TotalsFunction::Max}, {"min", TotalsFunction::Min},
        {"sum", TotalsFunction::Sum}, {"stdDev", TotalsFunction::StdDev}, {"var", TotalsFunction::Var},
    };
    for (const auto& [w, f] : kWords) {
        if (word && *word == w) return f;
    }
    return TotalsFunction::Sum;
}

// The on/off settings that share one command path; option_flag ties each to its field of Table.
enum class StyleOption : std::uint8_t { Totals, BandedRows, BandedCols, Header, FirstCol, LastCol };

// Returns a pointer to member, so one function can both read the present value and write the new
// one for whichever option is asked. Header maps to `filter_button`: switching it shows or hides
// the filter buttons and leaves the header cells alone.
bool Table::*option_flag(StyleOption option) {
    switch (option) {
        case StyleOption::Totals: return &Table::totals_row;
        case StyleOption::BandedRows: return &Table::banded_rows;
        case StyleOption::BandedCols: return &Table::banded_cols;
        case StyleOption::Header: return &Table::filter_button;
        case StyleOption::FirstCol: return &Table::first_col;
        case StyleOption::LastCol: break;
    }
    return &Table::last_col;
}

// Adds or removes the totals row together with its place in the table's range. Asking for the
// state the table already has returns early, since a second pass would lengthen or shorten the
// range again. Turning it on overwrites the cells directly below the table; nothing is shifted
// down. A table over rows 1 to 5 grows to row 6, and goes back to 5 when it is turned off.
CmdResult switch_total_row(Sheet& sheet, std::size_t index, bool on, EditContext& ctx) {
    Table& t = sheet.tables[index];
    if (on == t.totals_row) return kg::Json();
    if (on) {
        // A table without a data row takes one first, so that the totals
        // row never stands alone under its header.
        give_table_a_data_row(sheet, index);
        // Tested after the data row has been given, because that step can itself move the table's
        // last row down.
        if (t.range.end.row == kLastRow) return CmdError::msg("There's no room below the table for the total row.");
        // The total row takes the row below: where another table lies there,
        // two tables would share cells (and its header or data would be
        // overwritten), which no workbook can hold.
        const RangeRef below{{t.range.end.row + 1, t.range.start.col}, {t.range.end.row + 1, t.range.end.col}};
        for (std::size_t other = 0; other < sheet.tables.size(); ++other)
            if (other != index && range_intersection(sheet.tables[other].range, below))
                return CmdError::msg("This operation isn't allowed: it would shift cells in a table on your worksheet.");
        // The flag and the longer range must be set before write_total_row, which does nothing
        // without the flag and writes into the range's last row.
        t.totals_row = true;
        t.range.end.row += 1;
        if (!t.columns.empty()) t.columns.front().totals_label = "Total";
        // A table of one column keeps just the "Total" label, because a function takes precedence
        // over a label in the same cell. In wider tables the last column gets Sum unless a
        // function was chosen for it earlier.
        if (t.columns.size() >= 2 && t.columns.back().totals == TotalsFunction::None) t.columns.back().totals = TotalsFunction::Sum;
        write_total_row(sheet, index);
    } else {
        t.totals_row = false;
        // The row is remembered before the range shrinks, since the cells to clear are those the
        // range no longer covers.
        const std::uint32_t old_last = t.range.end.row;
        if (t.range.end.row > 0) t.range.end.row -= 1;
        for (std::uint32_t c = t.range.start.col;; ++c) {
            remove_cell_and_picture(sheet, old_last, c);
            if (c == t.range.end.col) break;
        }
        // A table of its header and totals rows alone keeps the totals
        // row's place as its (empty) data row.
        give_table_a_data_row(sheet, index);
    }
    ctx.full_recalc = true;
    return kg::Json();
}

// Common path of the style option commands. Without an `on` argument the option flips, and the new
// value is worked out from the current table before the transaction begins.
CmdResult set_table_style_option(Engine& engine, const kg::Json& args, StyleOption option) {
    auto target = resolve_target_table(engine, args);
    if (!target.ok()) return target.error();
    const auto [sheet_index, table_index] = *target;
    const Table& current = engine.active_document()->workbook->sheet(sheet_index).tables[table_index];
    const bool value = arg_bool(args, "on").value_or(!(current.*option_flag(option)));
    return run_edit_transaction(engine, [&, sheet_index = sheet_index, table_index = table_index](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        Table& t = (*sheet)->tables[table_index];
        // Totals can't be a plain flag write like the other options, because its cells and the
        // table's range change with it.
        if (option == StyleOption::Totals) return switch_total_row(**sheet, table_index, value, ctx);
        t.*option_flag(option) = value;
        // Hiding the buttons also drops the table's filter, as there would be no button left to
        // change it with. With no filter set, nothing needs recalculating.
        if (option == StyleOption::Header && !value && !t.filter.empty()) {
            // Its hidden rows no longer count as filtered out: the SUBTOTAL
            // and AGGREGATE readers that skipped them count them again.
            t.filter.clear();
            ctx.full_recalc = true;
            ctx.only_rows_shown = true;
        }
        return kg::Json();
    });
}

// The formula with the table's old name replaced in structured references
// and (unless a sheet-level name of that text hides it) in plain names.
Expr renamed_in_tree(Expr tree, std::string_view old_name, const std::string& new_name, bool rename_names) {
    return map_expr_refs(std::move(tree),
                         [&](Expr node) { return rename_table_in_reference(std::move(node), old_name, new_name, !rename_names); });
}

// A name defined on the sheet itself wins over a workbook-wide one, so a plain use of that text
// there doesn't mean the table.
bool sheet_has_local_name(const Workbook& wb, std::uint32_t sheet, std::string_view name) {
    return wb.names.find_in_scope(name, sheet) != nullptr;
}

}  // namespace

// A `table` argument decides alone: an unknown name is an error and never falls back to the
// selection. Without one, it is the table on the active sheet that contains the active cell.
// Indices are returned instead of a pointer, so that callers can find the same table in the
// workbook their transaction edits.
kg::Result<std::pair<std::uint32_t, std::size_t>, CmdError> resolve_target_table(const Engine& engine,
                                                                                 const kg::Json& args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    if (const auto name = arg_str(args, "table")) {
        if (const auto found = find_table_by_name(wb, *name)) {
            return std::pair{static_cast<std::uint32_t>(found->first), found->second};
        }
        return CmdError::invalid_params_owned("table", "no table named `" + std::string(*name) + "`");
    }
    if (wb.active_sheet < wb.sheet_count()) {
        const auto& tables = wb.sheet(wb.active_sheet).tables;
        for (std::size_t i = 0; i < tables.size(); ++i) {
            if (tables[i].range.contains(doc->selection.active_cell)) return std::pair{wb.active_sheet, i};
        }
    }
    // Shared by the table commands: the dispatcher names the one that ran.
    return CmdError::unavailable({}, "select a cell in a table");
}

// Rewrites the whole totals row from the column settings; without a totals row it does nothing, so
// callers needn't test for one. For each column a function comes first, then a label, and
// otherwise the cell is emptied. A Sum on column Amount of table Sales writes
// =SUBTOTAL(109,Sales[Amount]).
void write_total_row(Sheet& sheet, std::size_t table_index) {
    const Table& t = sheet.tables[table_index];
    if (!t.totals_row) return;
    const std::uint32_t row = t.range.end.row;
    for (std::size_t k = 0; k < t.columns.size(); ++k) {
        // Added in 64 bits so that the sum can't wrap around, and columns past the sheet's edge
        // end the loop.
        const std::uint64_t col64 = std::uint64_t{t.range.start.col} + k;
        if (col64 > kLastCol) break;
        const auto col = static_cast<std::uint32_t>(col64);
        const TableColumn& column = t.columns[k];
        if (const auto number = subtotal_number(column.totals)) {
            Cell cell;
            // The new cell replaces the old one entirely, so the style in effect there is carried
            // over to keep its formatting.
            cell.style = effective_style_id(sheet, row, col);
            cell.formula = make_formula(parse_formula_input(
                "=SUBTOTAL(" + std::to_string(*number) + "," + t.name + "[" + column.name + "])"));
            set_cell_at(sheet, row, col, std::move(cell));
        } else if (column.totals_label) {
            set_value_keep_style(sheet, row, col, Value::text(*column.totals_label));
        } else {
            remove_cell_and_picture(sheet, row, col);
        }
    }
}

// An explicit answer wins. Otherwise the first row counts as a header only when the range has at
// least two rows and every cell of that row holds text; one number or blank among them makes it
// data. The caller then inserts a header row above it.
bool detect_table_headers(std::optional<bool> given, const Sheet* sheet, const RangeRef& range) {
    if (given) return *given;
    if (sheet == nullptr || range.row_count() < 2) return false;
    for (std::uint32_t c = range.start.col;; ++c) {
        if (!cell_holds_text(*sheet, range.start.row, c)) return false;
        if (c == range.end.col) return true;
    }
}

// A given name is passed on unchecked, so the caller must test validity and uniqueness for given
// and generated names alike.
std::string table_name_or_default(std::optional<std::string_view> given, const Workbook& workbook) {
    if (given) return std::string(*given);
    std::string name = next_table_name(workbook);
    return name.empty() ? std::string("Table") : name;
}

// Whether a table over `range` with a header row has a data row.
bool range_holds_data_row(const RangeRef& range) {
    Table probe;
    probe.range = range;
    return probe.has_data_row();
}

// Finds tables that inserting a row of cells at the top of `range` would disturb: those ending at
// or below its first row and sharing a column with it. For B3:D8, a table at C20:E25 counts, but
// one at F3:G8 or one ending in row 2 does not.
bool tables_in_shift_path(const Sheet& sheet, const RangeRef& range) {
    return std::any_of(sheet.tables.begin(), sheet.tables.end(), [&](const Table& t) {
        return t.range.end.row >= range.start.row && overlaps_columns(t.range, range);
    });
}

// Makes a table in two stages: checks against the current workbook that refuse without changing
// anything, then the edit itself. `range` is adjusted along the way, one row for a header that
// stands alone and one for an inserted header row, so the checks and the new table use the value
// current at that point.
CmdResult cmd_insert_table(Engine& engine, kg::Json args) {
    auto range_r = chart_source_range(engine, args);
    if (!range_r.ok()) return range_r.error();
    RangeRef range = *range_r;
    auto sheet_r = arg_sheet_index(engine, args);
    if (!sheet_r.ok()) return sheet_r.error();
    const std::uint32_t sheet_index = *sheet_r;
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || sheet_index >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    // This is the sheet as it was before the edit. The row fitting inside the transaction compares
    // it with the edited sheet `s`, so the two must not be mixed up.
    const Sheet& sheet = wb.sheet(sheet_index);
    const bool header = detect_table_headers(arg_bool(args, "header"), &sheet, range);
    // A header row alone is no table: the row under it becomes its data row
    // (a table made over a header row gets an empty one), and is checked as
    // the rest of the range is.
    if (header && !range_holds_data_row(range)) {
        if (range.end.row == kLastRow) return CmdError::msg(std::string(kTableNeedsDataRow));
        range.end.row += 1;
    }
    for (const Table& t : sheet.tables) {
        if (range_intersection(t.range, range)) return CmdError::msg("A table can't overlap another table.");
    }
    // An array formula over several cells, or a spilled array, in the way.
    if (multi_cell_array_meets(sheet, range) || any_spill_overlaps(sheet, range))
        return CmdError::msg("Multi-cell array formulas aren't allowed in tables.");
    // Exactly the limit is still allowed: with 1,048,576 rows, 47 columns (49,283,072 cells) pass
    // and 48 (50,331,648) don't.
    if (range.row_count() * range.col_count() > kMaxTableCells) return CmdError::invalid_params("insert.table", "range too large");
    const std::string name = table_name_or_default(arg_str(args, "name"), wb);
    if (!is_valid_table_name(name)) return CmdError::msg(kNameInvalid);
    // Tables and defined names share one set of names in formulas, so a new table must differ from
    // both.
    bool taken = table_name_taken(wb, name, std::nullopt);
    taken = taken || wb.names.contains(name);
    if (taken) return CmdError::msg(kNameTaken);
    // Matters only without a header, since that is when cells are pushed down.
    if (!header && tables_in_shift_path(sheet, range)) {
        return CmdError::msg("This operation isn't allowed: it would shift cells in a table on your worksheet.");
    }
    const std::string style(arg_str(args, "style").value_or("TableStyleMedium2"));
    const std::uint32_t id = next_drawing_object_id(wb);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto target = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!target.ok()) return target.error();
        Sheet* s = *target;
        if (!header) {
            // Inserting a row pushes the last row of these columns off the sheet, so it must be
            // empty. Other columns stay where they are and aren't tested.
            if (any_content(*s, RangeRef{{kLastRow, range.start.col}, {kLastRow, range.end.col}})) return CmdError::msg("To prevent possible loss of data, cells can't be pushed off the end of the worksheet.");
            // The header row goes in as inserted cells: the columns' cells,
            // what is anchored to them and every reference to them move down
            // one row, so formulas keep reading the values they read.
            const StructuralEdit edit{InsertCells{RangeRef{range.start, {range.start.row, range.end.col}}, EditAxis::Rows}};
            s->cells.shift_rows_in_columns(range.start.col, range.end.col, range.start.row, 1);
            shift_sheet_for_cells(*s, edit);
            // The rows the moved cells left and came into fit them again
            // (the merged ranges moved with them).
            fit_rows_of_cells_moved_vertically(sheet, *s, sheet_index, range.start.col, range.end.col, range.start.row, ctx);
            // The name is copied because the rewrite edits the workbook the sheet belongs to. For
            // the same reason `s` is looked up again afterwards instead of trusting the earlier
            // pointer.
            const std::string sheet_name = s->name;
            rewrite_workbook_references(ctx.workbook, sheet_name, edit);
            auto rewritten = sheet_by_index_or_err(ctx.workbook, sheet_index);
            if (!rewritten.ok()) return rewritten.error();
            s = *rewritten;
            std::uint64_t k = 1;
            for (std::uint32_t c = range.start.col;; ++c, ++k) {
                // The inserted cells get their texts now, since unique_header_columns below takes
                // the column names from the cells.
                set_value_keep_style(*s, range.start.row, c, Value::text("Column" + std::to_string(k)));
                if (c == range.end.col) break;
            }
            // The range grows by the inserted row: data in A3:C10 now lies in rows 4 to 11 under
            // the header in row 3, giving A3:C11. The cap keeps a range that already ended in the
            // last row on the sheet.
            range.end.row = std::min(range.end.row + 1, kLastRow);
        }
        Table table;
        table.id = id;
        table.name = name;
        table.range = range;
        table.columns = unique_header_columns(*s, range);
        table.style = style;
        // The table is added before the filter test below, so that the test sees the sheet with
        // the new table in place.
        s->tables.push_back(std::move(table));
        // A file keeps a sheet filter over a table as the table's own: one
        // reaching past the new table's columns would lose its criteria
        // there (the filter commands never make one).
        if (s->autofilter && !filter_range_fits_tables(*s, s->autofilter->range))
            return CmdError::msg("A table can't cover part of a filter. Turn the filter off first, or include all of "
                                 "its columns.");
        ctx.full_recalc = true;
        // Reports the range after all adjustments, which can be a row longer than the one asked
        // for.
        return kg::Json{{"table", name}, {"range", range_ref_to_a1(range)}};
    });
}

// These six commands differ only in the option they pass on; `on` and `table` are read in the
// shared function.
CmdResult cmd_table_total_row(Engine& engine, kg::Json args) { return set_table_style_option(engine, args, StyleOption::Totals); }
CmdResult cmd_table_banded_rows(Engine& engine, kg::Json args) { return set_table_style_option(engine, args, StyleOption::BandedRows); }
CmdResult cmd_table_banded_columns(Engine& engine, kg::Json args) { return set_table_style_option(engine, args, StyleOption::BandedCols); }
CmdResult cmd_table_header_row(Engine& engine, kg::Json args) { return set_table_style_option(engine, args, StyleOption::Header); }
CmdResult cmd_table_first_column(Engine& engine, kg::Json args) { return set_table_style_option(engine, args, StyleOption::FirstCol); }
CmdResult cmd_table_last_column(Engine& engine, kg::Json args) { return set_table_style_option(engine, args, StyleOption::LastCol); }

// Changes only the style's name, on which no formula result depends, so no recalculation is asked
// for. Without a `style` argument the table gets the same default as a new one.
CmdResult cmd_table_style(Engine& engine, kg::Json args) {
    auto target = resolve_target_table(engine, args);
    if (!target.ok()) return target.error();
    const auto [sheet_index, table_index] = *target;
    const std::string style(arg_str(args, "style").value_or("TableStyleMedium2"));
    return run_edit_transaction(engine, [&, sheet_index = sheet_index, table_index = table_index](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        (*sheet)->tables[table_index].style = style;
        return kg::Json();
    });
}

// Renames the table, then every formula and object that refers to it by name, all in one
// transaction so that no reference is left with the old name between the steps.
CmdResult cmd_table_rename(Engine& engine, kg::Json args) {
    auto target = resolve_target_table(engine, args);
    if (!target.ok()) return target.error();
    const auto [sheet_index, table_index] = *target;
    const auto name_arg = arg_str(args, "name");
    if (!name_arg) return CmdError::invalid_params("table.rename", "missing `name`");
    const std::string name(*name_arg);
    if (!is_valid_table_name(name)) return CmdError::msg(kNameInvalid);
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    // The table's own entry is excepted, so changing only the case, "sales" to "Sales", is
    // allowed.
    if (table_name_taken(*doc->workbook, name, std::pair<std::size_t, std::size_t>{sheet_index, table_index})) {
        return CmdError::msg(kNameTaken);
    }
    return run_edit_transaction(engine, [&, sheet_index = sheet_index, table_index = table_index](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        // Copied before the new name is assigned, as all the rewriting below searches for the old
        // text.
        const std::string old_name = (*sheet)->tables[table_index].name;
        (*sheet)->tables[table_index].name = name;
        for (std::uint32_t s = 0; s < ctx.workbook.sheet_count(); ++s) {
            // Decided sheet by sheet: where a local name of the same text exists, plain uses of it
            // stay as they are, while structured references to the table are still renamed.
            const bool rename_names = !sheet_has_local_name(ctx.workbook, s, old_name);
            // New formulas are gathered first and stored after the walk, so the sheet's cells
            // don't change while they are being stepped through. Each formula that yields a tree
            // is rebuilt, whether it names the table or not; one without a tree keeps its text.
            std::vector<std::pair<CellRef, Formula>> rewritten;
            const Sheet& walked = ctx.workbook.sheet(s);
            for (auto at = next_formula_cell(walked, std::nullopt); at; at = next_formula_cell(walked, at->at)) {
                const auto tree = at->formula->ast_shared();  // parsed now when the file kept only the text
                if (!tree) continue;
                Formula f = formula_from_expr(renamed_in_tree(*tree, old_name, name, rename_names));
                // The tree carries only the expression, so the array setting has to be copied over
                // or an array formula would become an ordinary one.
                f.array = at->formula->array;
                rewritten.emplace_back(at->at, std::move(f));
            }
            if (rewritten.empty()) continue;
            Sheet* target_sheet = ctx.workbook.sheet_mut(s);
            for (auto& [at, formula] : rewritten) {
                // The cell is copied whole and only its formula exchanged, which keeps the style
                // and the rest. It is sure to exist, since the walk above found a formula there.
                Cell cell = *target_sheet->cells.get(at.row, at.col);
                cell.formula = make_formula(std::move(formula));
                target_sheet->cells.set(at.row, at.col, std::move(cell));
            }
        }
        // Everything else that names the table follows it too, or a save
        // would write a slicer, name or rule of a table no longer there:
        // defined names, chart series, sparkline and pivot sources, rules,
        // calculated columns, kept controls' links, and slicers.
        std::vector<std::string> hiding_sheets;
        // Sheet names are gathered instead of indices, because the callback below is told the host
        // sheet by name.
        for (std::uint32_t s = 0; s < ctx.workbook.sheet_count(); ++s)
            if (sheet_has_local_name(ctx.workbook, s, old_name)) hiding_sheets.push_back(ctx.workbook.sheet(s).name);
        io::rewrite_formula_texts_beside_cells(ctx.workbook, [&](std::string_view host, Expr tree) {
            const bool hidden = std::find(hiding_sheets.begin(), hiding_sheets.end(), host) != hiding_sheets.end();
            return renamed_in_tree(std::move(tree), old_name, name, !hidden);
        });
        // Slicers hold the table's name as plain text and no formula, so they need their own pass.
        // Each sheet is searched read-only first, and only one with a matching slicer is opened
        // for changes.
        for (std::uint32_t s = 0; s < ctx.workbook.sheet_count(); ++s) {
            const auto& slicers = ctx.workbook.sheet(s).slicers;
            if (std::none_of(slicers.begin(), slicers.end(), [&](const Slicer& x) { return kg::ascii_iequals(x.table, old_name); }))
                continue;
            for (Slicer& slicer : ctx.workbook.sheet_mut(s)->slicers)
                if (kg::ascii_iequals(slicer.table, old_name)) slicer.table = name;
        }
        ctx.full_recalc = true;
        return kg::Json();
    });
}

// Turns the look the table gave its cells into the cells' own styles and then removes the table.
// Without the first step banding, header and totals formatting would vanish along with it.
CmdResult cmd_table_convert_to_range(Engine& engine, kg::Json args) {
    auto target = resolve_target_table(engine, args);
    if (!target.ok()) return target.error();
    const auto [sheet_index, table_index] = *target;
    return run_edit_transaction(engine, [&, sheet_index = sheet_index, table_index = table_index](EditContext& ctx) -> CmdResult {
        const Table table = ctx.workbook.sheet(sheet_index).tables[table_index];
        // All styles are worked out before any is applied, while the table still exists and its
        // cells have their original formatting.
        std::vector<std::pair<CellRef, std::uint32_t>> styles;
        for (std::uint32_t r = table.range.start.row;; ++r) {
            for (std::uint32_t c = table.range.start.col;; ++c) {
                const Style style = cell_style_with_table_format(ctx.workbook, sheet_index, table, r, c);
                // Interning gives equal styles a shared id, so a large table adds only as many
                // styles as it has distinct looks.
                styles.emplace_back(CellRef{r, c}, ctx.workbook.styles.intern(style));
                if (c == table.range.end.col) break;
            }
            if (r == table.range.end.row) break;
        }
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        for (const auto& [at, style] : styles) set_cell_style_at(**sheet, at.row, at.col, style);
        (*sheet)->tables.erase((*sheet)->tables.begin() + static_cast<std::ptrdiff_t>(table_index));
        ctx.full_recalc = true;
        return kg::Json();
    });
}

// Sets one column's totals function and rewrites the totals row. While that row is off, the choice
// is only stored, and it appears once the row is switched on.
CmdResult cmd_table_total_function(Engine& engine, kg::Json args) {
    auto target = resolve_target_table(engine, args);
    if (!target.ok()) return target.error();
    const auto [sheet_index, table_index] = *target;
    const auto column = arg_str(args, "column");
    if (!column) return CmdError::invalid_params("table.totalFunction", "missing `column`");
    const std::string column_name(*column);
    const TotalsFunction function = totals_from_word(arg_str(args, "function"));
    return run_edit_transaction(engine, [&, sheet_index = sheet_index, table_index = table_index](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        Table& t = (*sheet)->tables[table_index];
        if (const auto k = t.column_index_by_name(column_name)) t.columns[*k].totals = function;
        write_total_row(**sheet, table_index);
        ctx.full_recalc = true;
        return kg::Json();
    });
}

}  // namespace kg::sheet
