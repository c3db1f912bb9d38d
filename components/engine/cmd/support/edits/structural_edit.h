// What a structural edit (inserted or deleted rows, columns or cells, a
// moved block) does besides moving the stored cells: the sheet's anchored
// items follow it, and every reference of the workbook into the edited sheet
// is rewritten (a reference into deleted cells becomes #REF!). These run on
// the edit transaction's copy and cannot fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "components/core/cell_ref.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The range after the edit, as a reference to it in a formula of the edited
// sheet would become; none when it is deleted or pushed off the sheet.
std::optional<RangeRef> map_range_through_edit(const RangeRef& range, const StructuralEdit& edit);

// After a line insertion or deletion whose cells have already moved: line
// records, merges, conditional formats, allow-edit ranges, validations,
// tables, the auto-filter, per-cell maps, drawing anchors (those of the form
// controls and embedded objects kept from a file too), sparkline cells and
// the print area, and the frozen panes (their split moves with the lines
// before it). Called once per inserted or deleted block.
void shift_sheet_for_lines(Sheet& sheet, EditAxis axis, std::uint32_t start, std::uint32_t count, bool insert);

// After a cell insertion or deletion (or a moved block) whose cells have
// already moved: merges, rule, allow-edit and validation ranges, tables, the
// auto-filter, per-cell maps, sparkline cells and the print area. Drawing
// objects and line records stay.
void shift_sheet_for_cells(Sheet& sheet, const StructuralEdit& edit);

// The sheet's kept form controls and embedded objects whose top-left
// corner lies in the `count` columns from `from` moved to start that far
// from `to`, as a moved block of whole columns takes its drawings.
void move_kept_objects_with_columns(Sheet& sheet, std::uint32_t from, std::uint32_t count, std::uint32_t to);

// A block of whole columns moved inside a table takes its columns' records
// (name, totals function and label, calculated formula, formats) to the
// columns made for it at `to`, before the emptied source columns go: in each
// table holding both the `count` columns from `from` and those from `to`,
// the two runs of records change places (the source takes the new columns'
// free names, so emptying it renames nothing a formula reads).
void carry_table_columns(Sheet& sheet, std::uint32_t from, std::uint32_t count, std::uint32_t to);
// Whether carry_table_columns would carry anything.
bool tables_hold_column_move(const Sheet& sheet, std::uint32_t from, std::uint32_t count, std::uint32_t to);

// Columns deleted from or inserted into a table, given its range before the
// edit; inserted columns are named "Column<n>" with the first free n.
void adjust_table_columns(Table& table, std::uint32_t start, std::uint32_t count, bool insert);

// Cell formulas (and their array ranges on the edited sheet), defined names,
// chart series texts, sparkline sources and the kept form controls' cell
// links of the whole workbook.
void rewrite_workbook_references(Workbook& workbook, std::string_view edited_sheet, const StructuralEdit& edit);

}  // namespace kg::sheet
