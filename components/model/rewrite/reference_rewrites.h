// The reference rewrites that structural changes apply to formula trees.
// Each changes only the nodes it names and returns all others unchanged;
// sheet names compare ASCII case-insensitively.
//
//   change                                   rewrite
//   insert/delete rows, columns or cells     shift_refs_for_edit
//   move a range (on its sheet or another)   shift_refs_for_edit
//   rename a sheet                           rename_sheet_refs
//   delete a sheet                           retarget_deleted_sheet_refs
//   copy, paste or fill a formula            offset_relative_refs
//   relative defined names at a cell         offset_relative_refs_wrapping
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/formula/expr.h"

namespace kg::sheet {

enum class EditAxis : std::uint8_t { Rows = 0, Cols = 1 };

// ---- structural edits on one sheet
struct InsertLines {
    std::uint32_t at = 0;  // first inserted line, 0-based
    std::uint32_t count = 0;
    EditAxis axis = EditAxis::Rows;
};
struct DeleteLines {
    std::uint32_t at = 0;
    std::uint32_t count = 0;
    EditAxis axis = EditAxis::Rows;
};
struct MoveRange {
    RangeRef source;
    CellRef dest;  // the new top-left cell
};
// Axis Rows: cells shift down (insert) or up (delete); Cols: right or left.
struct InsertCells {
    RangeRef range;
    EditAxis axis = EditAxis::Rows;
};
struct DeleteCells {
    RangeRef range;
    EditAxis axis = EditAxis::Rows;
};
struct MoveRangeToSheet {
    std::string sheet;  // destination sheet name
    RangeRef source;
    CellRef dest;
};
using StructuralEdit = std::variant<InsertLines, DeleteLines, MoveRange, InsertCells, DeleteCells, MoveRangeToSheet>;

// References into `edited_sheet` (unprefixed ones when the formula lives on
// it) follow the edit; a reference whose cells are gone becomes #REF!.
// 3-D references and references to other sheets are unchanged; "$" marks stay.
Expr shift_refs_for_edit(Expr expr, std::string_view host_sheet, std::string_view edited_sheet,
                         const StructuralEdit& edit);
// True when shift_refs_for_edit would change some reference of the tree;
// reads the tree only.
bool edit_moves_refs(const Expr& expr, std::string_view host_sheet, std::string_view edited_sheet,
                     const StructuralEdit& edit);
// The reference after the edit, or none when it no longer refers to cells.
std::optional<Reference> shift_reference_area(const Reference& ref, const StructuralEdit& edit);
// An interval of lines [lo, hi] after inserting or deleting `count` lines at
// `at` on an axis of `limit` lines; none when all its lines are gone.
std::optional<std::pair<std::uint32_t, std::uint32_t>> shift_interval(std::uint32_t lo, std::uint32_t hi,
                                                                      std::uint32_t at, std::uint32_t count,
                                                                      bool insert, std::uint32_t limit);

// ---- sheets
// One step of a rewrite: a reference node without a sheet name gets `sheet`;
// every other node comes back unchanged (a formula moved to another sheet
// keeps meaning its own sheet).
Expr qualify_unsheeted_reference(Expr node, std::string_view sheet);
// ---- tables
// One step of a rewrite: a structured reference to the table `old_name`
// (ASCII case-insensitive) takes `new_name`, and so does a plain name of
// that text unless `keep_names` (a sheet-level name of that text hides the
// table there).
Expr rename_table_in_reference(Expr node, std::string_view old_name, const std::string& new_name, bool keep_names);

// References and sheet-prefixed names of `old_name` take `new_name`.
Expr rename_sheet_refs(Expr expr, std::string_view old_name, std::string_view new_name);
// Several sheets renamed at once (names compared ASCII case-insensitively,
// the first match taken): one sheet's new name may be another's old one.
struct SheetRename {
    std::string old_name;
    std::string new_name;
};
Expr rename_sheet_refs(Expr expr, std::span<const SheetRename> renames);
// References to the deleted sheet become #REF!; a 3-D span losing an end
// sheet shrinks by one sheet. `sheet_names` is the tab order before deletion.
Expr retarget_deleted_sheet_refs(Expr expr, std::string_view deleted_name,
                                 const std::vector<std::string>& sheet_names);

// ---- copying
// Relative parts move by the offsets; a reference pushed off the sheet becomes #REF!.
Expr offset_relative_refs(Expr expr, std::int64_t row_offset, std::int64_t col_offset);
// The same movement wrapping around the sheet edges; never #REF!.
Expr offset_relative_refs_wrapping(Expr expr, std::int32_t row_offset, std::int32_t col_offset);
// One reference's area moved as offset_relative_refs_wrapping moves it.
void offset_area_wrapping(RefArea& area, std::int32_t row_offset, std::int32_t col_offset);
// Makes `moved`, a tree offset_relative_refs_wrapping made of `first` (at
// any offsets), the one it makes at these offsets: each reference's area
// is set to first's moved, and nothing else is touched (no node is made or
// freed). False when the two trees are not of one shape; `moved` is then
// only fit to be dropped.
bool reoffset_relative_refs_wrapping(const Expr& first, Expr& moved, std::int32_t row_offset, std::int32_t col_offset);
// Whether every reference's relative parts, moved by the offsets, stay on
// the sheet: then the two movements above give the same tree.
bool relative_refs_stay_on_sheet(const Expr& expr, std::int64_t row_offset, std::int64_t col_offset);

}  // namespace kg::sheet
