// Matching, removing and copying a workbook's defined names. A name is one
// record per (name, scope); names compare ASCII case-insensitively (A-Z
// equal a-z, every other byte exact) unless a routine says "exactly".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// A defined name's scope: none for the workbook, else a sheet index.
using DefinedNameScope = std::optional<std::uint32_t>;

// The keep-test of formulas.defineName: false (drop) exactly when the
// existing record has the wanted name and the wanted scope, so a name
// defined again in its scope replaces the old record whatever its case.
bool name_differs_for_define(const DefinedName& existing, std::string_view wanted, const DefinedNameScope& scope);
// The same for formulas.deleteName; a scope of none (the outer optional)
// stands for any scope and matches every record of the name.
bool name_differs_for_delete(const DefinedName& existing, std::string_view wanted,
                             const std::optional<DefinedNameScope>& scope);

// Removals; each keeps the order of the records it leaves and returns how
// many it removed.
std::size_t remove_names_matching_define(DefinedNames& names, std::string_view name,
                                         const DefinedNameScope& scope);
std::size_t remove_names_matching_delete(DefinedNames& names, std::string_view name,
                                         const std::optional<DefinedNameScope>& scope);
// Every name local to that sheet (deleting the sheet).
std::size_t remove_names_scoped_to_sheet(DefinedNames& names, std::uint32_t sheet);
// Workbook-level names of that name (names made from labels).
std::size_t remove_workbook_names_ci(DefinedNames& names, std::string_view name);
// Names spelled exactly so, in any scope (the hidden stores).
std::size_t remove_names_exact(DefinedNames& names, std::string_view name);
// The hidden stores of the watch window ("_zr_watch", exactly, any scope)
// and of the scenarios ("_zr_scenarios" at workbook level, any case).
std::size_t remove_watch_store_name(DefinedNames& names);
std::size_t remove_scenario_store_name(DefinedNames& names);
// Names local to that sheet whose name, ASCII lower-cased, starts with
// "solver_" (the saved solver model of the sheet).
std::size_t remove_solver_names_of_sheet(DefinedNames& names, std::uint32_t sheet);

// The copies of the names local to `source` for a copy of that sheet placed
// at `new_sheet`: same name, comment and hidden flag, the formula's
// references to `old_sheet_name` made to name `new_sheet_name` (a formula
// that does not parse is copied unchanged). Names of other scopes are not
// copied. The caller renumbers the other sheet scopes.
std::vector<DefinedName> copy_sheet_scoped_names(const DefinedNames& names, std::uint32_t source,
                                                 std::string_view old_sheet_name, std::string_view new_sheet_name,
                                                 std::uint32_t new_sheet);

// A formula text with its references to the sheet renamed, printed again;
// a text that does not parse comes back unchanged.
std::string rename_sheet_in_formula_text(std::string_view formula, std::string_view old_sheet_name,
                                         std::string_view new_sheet_name);

}  // namespace kg::sheet
