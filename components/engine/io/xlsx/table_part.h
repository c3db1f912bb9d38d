// Table parts ("xl/tables/tableN.xml") written for the tables of a sheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/engine/io/xlsx/table_names.h"
#include "components/engine/io/xlsx/worksheet_part.h"

namespace kg::sheet::io {

inline constexpr const char* kTableContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml";

// Every code point by its simple lower-case mapping: names that differ only
// in letter case (column names, pivot fields and items) compare equal.
std::string unicode_lower(std::string_view text);

// A copy of the sheet's table `index` whose filter is the criteria the
// sheet's auto-filter gives the table's columns when that filter lies over
// it (in place of the table's own): a file keeps a filter over a table in
// the table's part only.
Table table_with_sheet_filter(const Sheet& sheet, std::size_t index);

// The name a table is saved under: `model_name` cleaned to what the format
// holds ("Table{id}" where nothing usable is left) and made unique among
// `names_taken` (ASCII case ignored; a name clashing takes the first free
// "{name}{k}", k from 2), to which it is added. A save passes the tables of
// the sheet named so far; a read the tables of the workbook read so far.
std::string table_name_for_file(std::string_view model_name, std::uint32_t id, TableNamesTaken& names_taken);

// The warning of a read that renamed a table of `sheet` from `read_name` to
// the name `table` now has: a later table of a taken name, or one of a name
// no table can have. Formulas naming the old name mean the table that kept
// it.
std::string table_renamed_warning(std::string_view read_name, const Table& table, std::string_view sheet);

// The columns of the tables one workbook read keeps in all (four tables as
// wide as the sheet): a table's model holds a record a column, which a save
// writes with its header cell, so a file of many wide tables (each a few
// bytes of its package) could otherwise ask for gigabytes and minutes. A
// table past them is left out (its cells stay), with
// kTablesPastColumnLimit as the warning.
inline constexpr std::uint64_t kMaxReadTableColumns = std::uint64_t{1} << 16;
inline constexpr std::string_view kTablesPastColumnLimit =
    "tables past the first 65536 table columns of the workbook were left out";

// Whether a table of `table`'s width still fits among the table columns
// `kept` counts, which it then joins.
bool take_table_columns(const Table& table, std::uint64_t& kept);

// Whether a table's totals row is its only row: the saved part has no form
// for it, and writes the row as the table's data row (the worksheet
// writer's header names left off it).
bool totals_row_is_only_row(const Table& table);

// A table just read from a file made what its saved part holds, so that a
// save gives it back as read: one column per column of its range (columns
// past the range dropped, missing ones named after their header cells or
// "ColumnN"), the names `table_column_names` gives, the table's name from
// `table_name_for_file` with its id among `names_in_workbook` (the tables
// of the workbook read so far: a structured reference names one table of
// the workbook, and a second of the name is refused by the other program),
// and no totals row where it would be the table's only row.
void settle_read_table(const CellStore& cells, Table& table, TableNamesTaken& names_in_workbook);

// Every table of a sheet read from elsewhere than a package's table parts
// (a JSON workbook) settled as `settle_read_table` does, the sheet's
// slicers following their tables' and columns' names; a table past the
// columns `kept_columns` counts for the workbook (`take_table_columns`) is
// left out. False when one was.
bool settle_sheet_tables(Sheet& sheet, std::uint64_t& kept_columns, TableNamesTaken& names_in_workbook);

// The tables of a sheet just read that hold no data row (a range of the
// header row alone, or of the header and totals rows) given one as an edit
// gives it (`give_table_a_data_row`), so that a save writes a table the
// other program opens and turning the totals row on leaves a data row; the
// warnings that name each, for the read's warnings.
std::vector<std::string> give_read_tables_data_rows(Sheet& sheet);

// The part text of one table, under the name `table_name_for_file` gives;
// `id` numbers the table and its part. A totals row that is the table's
// only row is written as its data row (no header row, no totals row).
std::string write_table_part(const Table& table, const std::vector<std::string>& column_names, std::uint32_t id,
                             TableNamesTaken& names_on_sheet, WorksheetWriteState& state);

}  // namespace kg::sheet::io
