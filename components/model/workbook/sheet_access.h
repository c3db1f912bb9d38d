// Cell-by-cell access to a sheet. These operations know what the bare cell
// store does not: a cell may show a value spilled from a dynamic-array
// formula, hold an in-cell picture, or take its style from its row or
// column; merges, tables and filters sit on top of the cells.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// ---- what a cell shows
// The stored value when the cell has a value other than Empty or a formula
// (even one whose result is Empty); else the spilled value there; else Empty.
// A stored cell that only carries a style lets a spilled value show through.
Value cell_value_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// The same rule without copying; null where cell_value_at gives Empty from nothing.
// Whether a stored cell shows a value of its own (a value or a formula),
// not one spilled into its place.
bool shows_own_value(const Cell& cell);
const Value* cell_or_spill_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// The values of a rectangle under cell_value_at's rule, row by row: what an
// evaluation host reads for a range. A formula cell gives its stored result;
// when `formula_cells` is given, the formula cells' places are added to it
// in the store's order, for a host that works their values out itself.
std::vector<Value> read_sheet_area(const Sheet& sheet, const RangeRef& rect,
                                   std::vector<CellRef>* formula_cells = nullptr);
// "" for a cell with an in-cell picture or no cell; else cell_input_text.
std::string cell_input_text_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col);

// ---- writing cells
// Drops an in-cell picture there, then stores the cell (an empty cell removes it).
void set_cell_at(Sheet& sheet, std::uint32_t row, std::uint32_t col, Cell cell);
// A constant with the style effective there (a row or column style becomes the cell's own).
void set_value_keep_style(Sheet& sheet, std::uint32_t row, std::uint32_t col, Value value);
// Restyles the stored cell, or stores an Empty cell with that style: the
// place then shows that style. A blank cell given the plain style inside a
// formatted row or column keeps kPlainStyle (keep_plain_in_styled_line), so
// a cell made plain does not take the line's format instead.
void set_cell_style_at(Sheet& sheet, std::uint32_t row, std::uint32_t col, std::uint32_t style);
std::optional<Cell> remove_cell_and_picture(Sheet& sheet, std::uint32_t row, std::uint32_t col);
// Removes the pictures and cells of a normalised range; returns the cells.
std::vector<PlacedCell> take_range_with_pictures(Sheet& sheet, const RangeRef& range);
// Stores #VALUE! with the effective style and the picture (replacing one there).
void put_cell_picture(Sheet& sheet, std::uint32_t row, std::uint32_t col, std::shared_ptr<const CellPicture> picture);

// ---- styles, merges, tables, filters
// The stored cell's style (even 0); else the row's; else the column's; else 0.
std::uint32_t effective_style_id(const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// What a place without a stored cell shows: the row's style; else the column's; else 0.
std::uint32_t line_style_id(const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// The first column from `from` to `to` of a row whose effective style (the
// rule of effective_style_id) `stops` holds for; none when it holds for
// none. Reads the row's stored cells in the run and the column records
// there, not each place, so a run of thousands of columns costs what the
// sheet holds; `stops` is asked again only when the style id changes.
std::optional<std::uint32_t> first_effective_style_in_row(const Sheet& sheet, std::uint32_t row, std::uint32_t from,
                                                          std::uint32_t to,
                                                          const std::function<bool(std::uint32_t)>& stops);
// A blank cell of style 0 where the row or column has a format gets
// kPlainStyle, so that it stays stored and plain instead of taking the
// line's format; a blank kPlainStyle cell elsewhere gets style 0 (nothing
// to keep off, so nothing to store).
void keep_plain_in_styled_line(const Sheet& sheet, std::uint32_t row, std::uint32_t col, Cell& cell);
std::optional<RangeRef> find_merge_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// The merged ranges that share at least one cell with `rect`, in list order.
std::vector<RangeRef> merges_overlapping(const std::vector<RangeRef>& merges, const RangeRef& rect);
const Table* find_table_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// The range a table's filter covers: its header and data rows, without the
// totals row (kept when it is the table's only row).
RangeRef table_filter_range(const Table& table);
// A sheet filter over a table made the table's own: it covers the table's
// filter range, each criterion stays on its column, and those on columns
// outside the table go.
void fit_filter_to_table(AutoFilter& filter, const Table& table);
// The sheet's table at `index` given a data row where it has none
// (`Table::has_data_row`), as the other program keeps a table and as a
// saved table needs one: a totals row becomes an empty data row (its cells
// removed, as turning the row off removes them; the columns keep their
// functions and labels for the next time it is turned on); a table with
// its header row alone takes the row under it as its data row, its cells
// as they are, or, where that row lies past the sheet's end or in another
// table of the sheet (one with columns), its header row becomes its data
// row (its cells keep the column names as texts). False when the table
// had a data row.
bool give_table_a_data_row(Sheet& sheet, std::size_t index);
// The tables `indexes` names (ascending, each once) each given a data row
// where it has none, in that order, as `give_table_a_data_row` one after
// the other gives them (a table sees the rows those before it took); the
// indexes of those given one. Linear-logarithmic in the sheet's tables, so
// that a read of tens of thousands of them does not ask each of the others.
std::vector<std::size_t> give_tables_data_rows(Sheet& sheet, const std::vector<std::size_t>& indexes);
// The first table that shares a cell with the sheet's auto-filter (the
// filter is then that table's: a file keeps it in the table).
const Table* table_under_autofilter(const Sheet& sheet);
// Whether a sheet filter over `range` has a place in a file: it overlaps no
// table, or its columns lie within those of each table it overlaps (the
// file keeps a filter over a table as the table's, so criteria on the
// columns beside it would be lost).
bool filter_range_fits_tables(const Sheet& sheet, const RangeRef& range);
// Whether the sheet's auto-filter shows its buttons: it has one and it does
// not lie over a table whose buttons are off (a slicer filters such a table
// without them).
bool autofilter_shows_buttons(const Sheet& sheet);
// In the first row of the auto-filter, or of a table with a header row and filter buttons.
bool has_filter_button(const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// A hidden row below the header of a filter with criteria (the rows SUBTOTAL skips).
bool row_filtered_out(const Sheet& sheet, std::uint32_t row);
// Stored cells widened to every spilled extent; none when both are empty.
std::optional<RangeRef> sheet_used_range(const Sheet& sheet);

}  // namespace kg::sheet
