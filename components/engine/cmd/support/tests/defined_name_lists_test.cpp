// Matching, removing and copying defined names: replaced in their own scope
// whatever the letter case, deleted in any scope, copied with their sheet.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/names/defined_name_lists.h"

namespace kg::sheet {
namespace {

// Builds short lists of defined names and checks how they are matched, removed and copied. Names
// default to the formula "1", since matching looks only at name and scope; the copy test passes
// real formulas because sheet references in them are rewritten. Lists are compared as one line of
// text, which shows which names are left, in which order and in which scope. The removal helpers
// change the list in place and return how many entries went.
DefinedName named(std::string name, DefinedNameScope scope, std::string formula = "1") {
    return DefinedName{std::move(name), scope, std::move(formula), "", false};
}

// Sheet scope is written as "@" and the sheet index, workbook scope as the bare name, so "Sales
// Sales@0" tells two names apart that differ only in scope.
std::string listed(const DefinedNames& names) {
    std::string out;
    for (const DefinedName& d : names) out += (out.empty() ? "" : " ") + d.name + (d.scope ? "@" + std::to_string(*d.scope) : "");
    return out;
}

TEST(DefinedNameLists, DefineAndDeleteMatching) {
    const DefinedName workbook_total = named("TOTAL", std::nullopt);
    const DefinedName sheet_total = named("TOTAL", 0u);
    struct Case {
        const DefinedName* existing;
        const char* wanted;
        DefinedNameScope scope;
        bool differs;
    };
    // Letter case is ignored but letters are not simplified: "TÖTAL" does not match "TOTAL".
    const Case define_cases[] = {
        {&workbook_total, "Total", std::nullopt, false},  // same scope, other case: replaced
        {&sheet_total, "Total", std::nullopt, true},      // other scope: both remain
        {&sheet_total, "total", 0u, false},
        {&sheet_total, "total", 1u, true},
        {&workbook_total, "Totals", std::nullopt, true},
        {&workbook_total, "T\xC3\x96TAL", std::nullopt, true},
    };
    for (const Case& c : define_cases)
        EXPECT_EQ(name_differs_for_define(*c.existing, c.wanted, c.scope), c.differs) << c.wanted;
    EXPECT_FALSE(name_differs_for_delete(workbook_total, "total", std::nullopt));
    // For a delete, std::nullopt means any scope, so the name of sheet 0 matches as well.
    EXPECT_FALSE(name_differs_for_delete(sheet_total, "total", std::nullopt));
    // An empty DefinedNameScope is not the same argument as std::nullopt: it asks for workbook
    // scope alone, so the sheet's name differs and the workbook's name matches.
    EXPECT_TRUE(name_differs_for_delete(sheet_total, "total", DefinedNameScope()));
    EXPECT_FALSE(name_differs_for_delete(workbook_total, "total", DefinedNameScope()));
}

TEST(DefinedNameLists, Removals) {
    // The list repeats names across scopes and mixes letter case, so that a helper that ignores
    // scope, or compares case wrongly, leaves a different text.
    const std::vector<DefinedName> start = {named("Sales", std::nullopt), named("Sales", 0u),     named("total", 1u),
                                            named("_zr_watch", std::nullopt), named("_ZR_SCENARIOS", std::nullopt),
                                            named("solver_opt", 1u),      named("Solver_Adj", 1u), named("solver_opt", 0u)};
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; their `auto&`
        // becomes DefinedNames&.
        std::size_t (*remove)(DefinedNames&);
        const char* left;
    };
    // The cases differ in what they ignore. "exact" removes nothing, as "sales" is not "Sales";
    // "labels" ignores case but keeps Sales@0, which belongs to a sheet; the solver case takes
    // both solver names of sheet 1, in either case, and leaves solver_opt@0.
    const Case cases[] = {
        {"define Sales", [](auto& n) { return remove_names_matching_define(n, "sales", std::nullopt); },
         "Sales@0 total@1 _zr_watch _ZR_SCENARIOS solver_opt@1 Solver_Adj@1 solver_opt@0"},
        {"delete sales anywhere", [](auto& n) { return remove_names_matching_delete(n, "sales", std::nullopt); },
         "total@1 _zr_watch _ZR_SCENARIOS solver_opt@1 Solver_Adj@1 solver_opt@0"},
        {"labels", [](auto& n) { return remove_workbook_names_ci(n, "SALES"); },
         "Sales@0 total@1 _zr_watch _ZR_SCENARIOS solver_opt@1 Solver_Adj@1 solver_opt@0"},
        {"sheet 1 deleted", [](auto& n) { return remove_names_scoped_to_sheet(n, 1); },
         "Sales Sales@0 _zr_watch _ZR_SCENARIOS solver_opt@0"},
        {"exact", [](auto& n) { return remove_names_exact(n, "sales"); },
         "Sales Sales@0 total@1 _zr_watch _ZR_SCENARIOS solver_opt@1 Solver_Adj@1 solver_opt@0"},
        {"watch", [](auto& n) { return remove_watch_store_name(n); },
         "Sales Sales@0 total@1 _ZR_SCENARIOS solver_opt@1 Solver_Adj@1 solver_opt@0"},
        {"scenarios", [](auto& n) { return remove_scenario_store_name(n); },
         "Sales Sales@0 total@1 _zr_watch solver_opt@1 Solver_Adj@1 solver_opt@0"},
        {"solver of sheet 1", [](auto& n) { return remove_solver_names_of_sheet(n, 1); },
         "Sales Sales@0 total@1 _zr_watch _ZR_SCENARIOS solver_opt@0"},
    };
    for (const Case& c : cases) {
        // Each case works on a fresh copy, so no removal affects the next one.
        DefinedNames names = start;
        const std::size_t removed = c.remove(names);
        EXPECT_EQ(listed(names), c.left) << c.what;
        EXPECT_EQ(removed, start.size() - names.size()) << c.what;
    }
}

TEST(DefinedNameLists, CopiedSheetNamesFollowTheCopy) {
    const std::vector<DefinedName> names = {named("Rate", 0u, "Data!$B$1"), named("Other", 1u, "Data!$B$2"),
                                            named("Span", 0u, "SUM(Data!A1:A3,Other!A1)"), named("Bad", 0u, "1+")};
    // Only names scoped to sheet 0 are copied, so "Other" of sheet 1 is left out, and the copies
    // are scoped to the new sheet's index, 2.
    const std::vector<DefinedName> copies = copy_sheet_scoped_names(names, 0, "Data", "Data (2)", 2);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(listed(copies), "Rate@2 Span@2 Bad@2");
    // The new sheet name holds a blank and brackets, so it must be quoted in a formula.
    EXPECT_EQ(copies[0].formula, "'Data (2)'!$B$1");
    // Only references to the copied sheet change; the one to Other stays as it is.
    EXPECT_EQ(copies[1].formula, "SUM('Data (2)'!A1:A3,Other!A1)");
    // An incomplete formula is carried over unchanged, and its name is still copied.
    EXPECT_EQ(copies[2].formula, "1+");
    // The sheet is found whatever its letter case, the leading "=" is kept, and "Plan" needs no
    // quotes.
    EXPECT_EQ(rename_sheet_in_formula_text("=Data!A1*2", "data", "Plan"), "=Plan!A1*2");
}

}  // namespace
}  // namespace kg::sheet
