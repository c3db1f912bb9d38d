/*
 * Filters a workbook's defined-name list by name and scope, and builds the renamed copies that a
 * duplicated sheet needs. Two predicates say whether a record survives a define or a delete; the
 * erase routines negate them, so the matching rules stay in one place. The store removals are thin
 * wrappers that fix the name and the matching rule. Copying sends the formulas through the
 * expression rewriter, so references to the old sheet follow the copy.
 */
#include "components/engine/cmd/support/names/defined_name_lists.h"

#include <algorithm>
#include <string>

#include "base/unicode_text.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/rewrite/reference_rewrites.h"

namespace kg::sheet {
namespace {

// Has to stay equal to kWatchStore in hidden_stores.h: carry_watch_store looks records up by that
// constant but removes them through this one, so a mismatch would leave the old record beside the
// appended one.
constexpr std::string_view kNameListsWatchStore = "_zr_watch";
constexpr std::string_view kNameListsScenarioStore = "_zr_scenarios";

}  // namespace

bool name_differs_for_define(const DefinedName& existing, std::string_view wanted, const DefinedNameScope& scope) {
    // Scopes compare as optionals, so an empty scope equals another empty one but not sheet 0.
    // "Rate" on sheet 0 and "RATE" at workbook level are therefore two separate records.
    return !(existing.scope == scope && kg::ascii_iequals(existing.name, wanted));
}

bool name_differs_for_delete(const DefinedName& existing, std::string_view wanted,
                             const std::optional<DefinedNameScope>& scope) {
    // A bare std::nullopt from the caller lands in the outer optional and means any scope. To
    // match the workbook level alone, pass an outer optional that holds an empty DefinedNameScope.
    if (!scope) return !kg::ascii_iequals(existing.name, wanted);
    return name_differs_for_define(existing, wanted, *scope);
}

std::size_t remove_names_matching_define(DefinedNames& names, std::string_view name,
                                         const DefinedNameScope& scope) {
    return names.erase_if([&](const DefinedName& d) { return !name_differs_for_define(d, name, scope); });
}

std::size_t remove_names_matching_delete(DefinedNames& names, std::string_view name,
                                         const std::optional<DefinedNameScope>& scope) {
    return names.erase_if([&](const DefinedName& d) { return !name_differs_for_delete(d, name, scope); });
}

std::size_t remove_names_scoped_to_sheet(DefinedNames& names, std::uint32_t sheet) {
    // An empty optional is unequal to any index, so workbook-level names stay. Scopes of the
    // sheets after this one are not shifted here.
    return names.erase_if([&](const DefinedName& d) { return d.scope == sheet; });
}

std::size_t remove_workbook_names_ci(DefinedNames& names, std::string_view name) {
    // Here std::nullopt is the scope itself, the workbook level, and not the "any scope" it would
    // mean to remove_names_matching_delete.
    return remove_names_matching_define(names, name, std::nullopt);
}

std::size_t remove_names_exact(DefinedNames& names, std::string_view name) {
    return names.erase_if([&](const DefinedName& d) { return d.name == name; });
}

std::size_t remove_watch_store_name(DefinedNames& names) {
    return remove_names_exact(names, kNameListsWatchStore);
}

// The scenario store is a workbook-level name, matched without regard to case
// as the scenario commands have always read it.
std::size_t remove_scenario_store_name(DefinedNames& names) {
    return remove_workbook_names_ci(names, kNameListsScenarioStore);
}

std::size_t remove_solver_names_of_sheet(DefinedNames& names, std::uint32_t sheet) {
    return names.erase_if([&](const DefinedName& d) {
        // The scope is tested first, so names of other sheets are not lower-cased. "Solver_Opt"
        // goes, while "my_solver_x" stays because the prefix has to come first.
        return d.scope == sheet && kg::ascii_lower(d.name).starts_with("solver_");
    });
}

std::vector<DefinedName> copy_sheet_scoped_names(const DefinedNames& names, std::uint32_t source,
                                                 std::string_view old_sheet_name, std::string_view new_sheet_name,
                                                 std::uint32_t new_sheet) {
    std::vector<DefinedName> copies;
    for (const DefinedName& name : names) {
        if (name.scope != source) continue;
        DefinedName copy = name;
        copy.scope = new_sheet;
        copy.formula = rename_sheet_in_formula_text(name.formula, old_sheet_name, new_sheet_name);
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::string rename_sheet_in_formula_text(std::string_view formula, std::string_view old_sheet_name,
                                         std::string_view new_sheet_name) {
    return rewrite_formula_text(formula, [&](Expr tree) { return rename_sheet_refs(std::move(tree), old_sheet_name, new_sheet_name); });
}

}  // namespace kg::sheet
