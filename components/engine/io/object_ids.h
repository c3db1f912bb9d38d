// Ids and names of a read workbook's objects made what the commands that
// find an object by them need: one object for each.
//
// A file edited by hand, or made to mislead, may give two objects of one
// kind the same id (two charts 7), or two PivotTables of one sheet the same
// name. A command by id or name would then act on whichever it met first,
// and a save would write both again. The readers keep each first one as it
// is, so that whatever refers to it (a sheet's stacking order, a chart bound
// to a PivotTable by name, a slicer's table) still means it, and give each
// later one a fresh id or name, with a warning.
#pragma once

#include <string>
#include <vector>

#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

// Charts, pictures, shapes, tables and slicers (each kind in the
// workbook's one id space) and PivotTables (their own series) whose id an
// earlier object of their kind has, in tab order and each sheet's list
// order, take the next free id as the allocators give it
// (`next_drawing_object_id`, `next_pivot_table_id`); where that series has
// run out at 4294967295, the lowest id no object of the space has. A
// renamed object's sheet stacking order follows it where the earlier one
// is on another sheet (an order names objects of its own sheet); where the
// earlier one is on the same sheet the order keeps naming that one. One
// warning for each kind renumbered, appended to `warnings`.
void make_object_ids_unique(Workbook& workbook, std::vector<std::string>& warnings);

// A sheet whose name (ASCII case-insensitively) an earlier sheet has is
// renamed as a spreadsheet package's is (`fix_sheet_name`: " (2)", " (3)"
// ... after its first 25 characters), with a warning each: formulas and
// commands naming that sheet mean the first, which keeps it, and a package
// cannot be saved with two.
void make_sheet_names_unique(Workbook& workbook, std::vector<std::string>& warnings);

// A PivotTable whose name (ASCII case-insensitively) an earlier PivotTable
// of its sheet has takes the first free "PivotTable" n of the workbook, as
// a new PivotTable would, with a warning each. The same name on two sheets
// is kept: spreadsheet programs allow it and their files have it.
void make_sheet_pivot_names_unique(Workbook& workbook, std::vector<std::string>& warnings);

// A defined name whose name (ASCII case-insensitively) an earlier name of
// the same scope (the workbook, or one sheet) has is dropped, with one
// warning for all: formulas and look-ups mean the first, and a package
// holds one name of a scope, so what is kept is what is used and saved.
// The same name at two scopes is kept, as spreadsheet programs allow.
void drop_repeated_defined_names(Workbook& workbook, std::vector<std::string>& warnings);

}  // namespace kg::sheet::io
