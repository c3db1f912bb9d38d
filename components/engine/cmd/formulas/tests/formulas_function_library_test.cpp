// The function library: the catalogue and its filters, the category
// shortcuts, recently used functions, Insert Function and AutoSum.
#include <gtest/gtest.h>

#include <set>

#include "base/unicode_text.h"

#include "components/engine/cmd/formulas/formulas_commands.h"
#include "components/engine/cmd/formulas/tests/formulas_support.h"
#include "components/engine/cmd/support/functions/function_catalog.h"
#include "components/functions/function_registry.h"

namespace kg::sheet::formulastest {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using formulastest::formula_at;
using formulastest::ok_json;
using formulastest::select;
using formulastest::type;

// The order is plain string order on the name, which allows equal neighbours, so duplicates need
// the separate count below.
TEST(FunctionCatalog, SortedByNameWithTheEvaluatorsOwnFunctions) {
    const std::vector<kg::Json> entries = list_function_catalog();
    ASSERT_FALSE(entries.empty());
    const auto name_of = [](const kg::Json& e) { return e.at("name").get<std::string>(); };
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return name_of(a) < name_of(b); }));
    // Returns how many entries carry the name, not a position. Expecting exactly 1 catches a
    // missing function as well as one listed twice.
    const auto find = [&](std::string_view wanted) {
        return std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return name_of(e) == wanted; });
    };
    for (const char* name : {"IF", "LAMBDA", "OFFSET", "SUM", "ISOMITTED"}) EXPECT_EQ(find(name), 1) << name;
}

TEST(FunctionCatalog, FiltersAndCategoryShortcuts) {
    Engine engine = engine_with_new_book();
    // Through the command both filters ignore case: "logical" finds "Logical", and "If" is looked
    // for in lower-cased text.
    const kg::Json logical_if = ok_json(run(engine, "formulas.functions", R"({"category":"logical","search":"If"})"));
    ASSERT_FALSE(logical_if.empty());
    for (const kg::Json& e : logical_if) {
        EXPECT_EQ(e["category"], "Logical");
        // A hit may be in the name or in the description. The space between them keeps an "i"
        // ending one and an "f" starting the other from passing as a match.
        const std::string text = kg::ascii_lower(e["name"].get<std::string>() + " " + e["description"].get<std::string>());
        EXPECT_NE(text.find("if"), std::string::npos) << e.dump();
    }
    // Each shortcut must list the same entries as formulas.functions with its category. Only
    // moreFunctions is given a category here, and it falls back to Statistical without one.
    struct Case {
        const char* id;
        const char* args;
        const char* category;
    } cases[] = {{"formulas.moreFunctions", "{}", "Statistical"},
                 {"formulas.moreFunctions", R"({"category":"Engineering"})", "Engineering"},
                 {"formulas.dateTime", "{}", "DateTime"},
                 {"formulas.lookupReference", "{}", "Lookup"},
                 {"formulas.mathTrig", "{}", "MathTrig"}};
    for (const Case& c : cases) {
        const kg::Json listed = ok_json(run(engine, c.id, c.args));
        EXPECT_EQ(listed, ok_json(run(engine, "formulas.functions", std::string(R"({"category":")") + c.category + "\"}")));
        // Two empty lists would also compare equal, so the listing must hold something.
        ASSERT_FALSE(listed.empty()) << c.id;
    }
    // An unknown category gives an empty list, not an error.
    EXPECT_EQ(ok_json(run(engine, "formulas.functions", R"({"category":"Nope"})")), kg::Json::array());
    Engine none(all_commands());
    EXPECT_TRUE(run(none, "formulas.financial").ok());  // needs no workbook
}

TEST(FunctionCatalog, RecentlyUsedNewestFirstAndInsertFunction) {
    Engine engine = engine_with_new_book();
    EXPECT_EQ(ok_json(run(engine, "formulas.recentlyUsed")), kg::Json::array());
    type(engine, "B1", "=ROUND(SUM(A1:A3),2)");
    type(engine, "B2", "text");
    type(engine, "B3", "=IF(B1>0,1,0)");
    // The newest formula comes first, so IF from B3 leads. Within B1, ROUND stays ahead of the SUM
    // nested in it, and the plain text in B2 adds nothing.
    EXPECT_EQ(ok_json(run(engine, "formulas.recentlyUsed")), kg::Json::parse(R"(["IF","ROUND","SUM"])"));

    // Insert Function changes no cell itself. It returns null and asks the UI to start editing
    // with the upper-cased name and an open bracket.
    EXPECT_EQ(ok_json(run(engine, "formulas.insertFunction", R"({"name":"vlookup"})")), kg::Json(nullptr));
    EXPECT_EQ(engine.ui_requests.back().edit_text, "=VLOOKUP(");
    // Without a name the request names the insertFunction dialog instead of carrying edit text.
    ASSERT_TRUE(run(engine, "formulas.insertFunction").ok());
    EXPECT_EQ(engine.ui_requests.back().text, "insertFunction");
    // A defined name goes in as it is, with no bracket after it. Here the name is required, so
    // leaving it out is an error and opens nothing.
    ASSERT_TRUE(run(engine, "formulas.useInFormula", R"({"name":"Sales"})").ok());
    EXPECT_EQ(engine.ui_requests.back().edit_text, "=Sales");
    EXPECT_EQ(error_text(run(engine, "formulas.useInFormula")), "invalid parameters for `formulas.useInFormula`: missing `name`");
}

// Column B: a text header in B1 and numbers in B2:B9 except the blanks given.
Engine numbers_in_b(std::initializer_list<int> blank_rows) {
    Engine engine = engine_with_new_book();
    type(engine, "B1", "Amount");
    for (int r = 2; r <= 9; ++r) {
        if (std::find(blank_rows.begin(), blank_rows.end(), r) == blank_rows.end()) type(engine, "B" + std::to_string(r), "1");
    }
    return engine;
}

// The search runs upwards from B10 and leaves out the text header in B1. One blank, as in row 5,
// is bridged and the range still starts at B2. Two blanks in a row, 4 and 5, end it, so the range
// starts at B6.
TEST(AutoSum, OneCellFindsTheNumbersAboveOrToTheLeft) {
    struct Case {
        std::vector<int> blanks;
        const char* args;
        const char* formula;
    } cases[] = {
        {{}, "{}", "=SUM(B2:B9)"},
        {{5}, "{}", "=SUM(B2:B9)"},
        {{4, 5}, "{}", "=SUM(B6:B9)"},
        {{}, R"({"function":"average"})", "=AVERAGE(B2:B9)"},
        {{}, R"({"function":"median"})", "=MEDIAN(B2:B9)"},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        type(engine, "B1", "Amount");
        for (int r = 2; r <= 9; ++r) {
            if (std::find(c.blanks.begin(), c.blanks.end(), r) == c.blanks.end()) type(engine, "B" + std::to_string(r), "1");
        }
        select(engine, "B10", "B10");
        // The formula is both returned and written to the active cell.
        EXPECT_EQ(ok_json(run(engine, "formulas.autoSum", c.args)), kg::Json({{"formula", c.formula}}));
        EXPECT_EQ(formula_at(engine, "B10"), c.formula);
    }
    // Nothing stands above E3, so the numbers to its left are taken: B3 from the helper, and C3
    // and D3 typed here.
    Engine engine = numbers_in_b({});
    for (const char* a1 : {"C3", "D3"}) type(engine, a1, "2");
    select(engine, "E3", "E3");
    EXPECT_EQ(ok_json(run(engine, "formulas.autoSum")), kg::Json({{"formula", "=SUM(B3:D3)"}}));

    const std::size_t undo = engine.active_document()->undo.size();
    select(engine, "B10", "B10");
    // With enter set to false the formula is returned and offered for editing, but the cell stays
    // empty and no undo entry is added.
    EXPECT_EQ(ok_json(run(engine, "formulas.autoSum", R"({"enter":false})")), kg::Json({{"formula", "=SUM(B2:B9)"}}));
    EXPECT_EQ(formula_at(engine, "B10"), "(none)");
    EXPECT_EQ(engine.ui_requests.back().edit_text, "=SUM(B2:B9)");
    EXPECT_EQ(engine.active_document()->undo.size(), undo);

    // A1 has no cells above it or to its left, and H20 has no numbers in its row or column. Both
    // get an empty SUM to fill in, with null as the reply.
    for (const char* empty_spot : {"A1", "H20"}) {
        select(engine, empty_spot, empty_spot);
        EXPECT_EQ(ok_json(run(engine, "formulas.autoSum")), kg::Json(nullptr));
        EXPECT_EQ(engine.ui_requests.back().edit_text, "=SUM()");
        EXPECT_EQ(formula_at(engine, empty_spot), "(none)");
    }
}

// The totals land in row 7 either way: below B2:D6, or in the empty last row that B2:D7 already
// includes. Each cell holds its own row number, so a column adds up to 2+3+4+5+6 = 20.
TEST(AutoSum, SelectionGetsTotalsUnderEachColumn) {
    for (const char* selection : {"B2:D6", "B2:D7"}) {
        Engine engine = engine_with_new_book();
        for (char col : {'B', 'C', 'D'}) {
            for (int r = 2; r <= 6; ++r) type(engine, std::string(1, col) + std::to_string(r), std::to_string(r));
        }
        select(engine, selection, "B2");
        EXPECT_EQ(ok_json(run(engine, "formulas.autoSum")), kg::Json(nullptr));
        EXPECT_EQ(formula_at(engine, "B7"), "=SUM(B2:B6)") << selection;
        EXPECT_EQ(formula_at(engine, "C7"), "=SUM(C2:C6)");
        EXPECT_EQ(formula_at(engine, "D7"), "=SUM(D2:D6)");
        EXPECT_TRUE(values_equal(formulastest::value_at(engine, "D7"), Value::number(20)));
        EXPECT_EQ(engine.active_document()->undo.back().label, "AutoSum");
    }
    Engine engine = engine_with_new_book();
    // This is the sheet's last row. It holds a number, so it can't take the total itself, and no
    // row follows it.
    type(engine, "A1048576", "5");
    select(engine, "A1048575:A1048576", "A1048575");
    EXPECT_EQ(error_text(run(engine, "formulas.autoSum")), "There's no room below the selection for the totals.");
    // A selection without numbers is no error: the reply is null and undo stays empty.
    Engine blank = engine_with_new_book();
    select(blank, "A1:B3", "A1");
    EXPECT_EQ(ok_json(run(blank, "formulas.autoSum")), kg::Json(nullptr));
    EXPECT_TRUE(blank.active_document()->undo.empty());
}

// The category must match in full but in any case, so "math" finds "Math" and "mat" finds nothing.
// The search looks inside name and description and expects text already in lower case: "sum" also
// finds VLOOKUP through its description, while "SUM" finds nothing. An entry with a numeric
// category can still be found by search, and the one that is no object appears only when no filter
// is set.
TEST(FormulasFunctionLibrary, FilterFunctionList) {
    const std::vector<kg::Json> entries{
        kg::Json{{"name", "SUM"}, {"category", "Math"}, {"description", "Adds numbers."}},
        kg::Json{{"name", "VLOOKUP"}, {"category", "Lookup"}, {"description", "Finds a row; sums nothing."}},
        kg::Json{{"name", "ODD"}, {"category", 7}, {"description", "Rounds up to odd."}},
        kg::Json("not an object"),
    };
    // Entries that aren't objects have no name to read, so they show as "?".
    const auto names = [&](std::optional<std::string> category, std::optional<std::string> search) {
        std::vector<std::string> out;
        for (const kg::Json& e : filter_function_list(entries, category, search))
            out.push_back(e.is_object() ? e.at("name").get<std::string>() : "?");
        return out;
    };
    using Names = std::vector<std::string>;
    struct Case { std::optional<std::string> category, search; Names expected; };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {"SUM", "VLOOKUP", "ODD", "?"}},
        {"math", std::nullopt, {"SUM"}},
        {"mat", std::nullopt, {}},
        {std::nullopt, "sum", {"SUM", "VLOOKUP"}},
        {std::nullopt, "odd", {"ODD"}},
        {"lookup", "sum", {"VLOOKUP"}},
        {std::nullopt, "SUM", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(c.category, c.search), c.expected);
}

}  // namespace
}  // namespace kg::sheet::formulastest

namespace kg::sheet::formulastest {
namespace {

TEST(FunctionLibrary, AutoSumColumnFormulas) {
    // The arguments after the function are first and last column, first and last row, and the row
    // for the totals, all counted from zero. Columns 1 to 3 are B to D, rows 1 to 8 are 2 to 9,
    // and the formulas go to index 9, which is row 10.
    const std::vector<AutoSumFormula> three = autosum_column_formulas("SUM", 1, 3, 1, 8, 9);
    EXPECT_EQ(three, (std::vector<AutoSumFormula>{{9, 1, "=SUM(B2:B9)"}, {9, 2, "=SUM(C2:C9)"}, {9, 3, "=SUM(D2:D9)"}}));
    // Rows given in reverse are put in order: 7 and 2 become B3:B8.
    EXPECT_EQ(autosum_column_formulas("MAX", 1, 1, 7, 2, 9), (std::vector<AutoSumFormula>{{9, 1, "=MAX(B3:B8)"}}));
    // A single row gives one cell reference, not a range.
    EXPECT_EQ(autosum_column_formulas("SUM", 1, 1, 4, 4, 5), (std::vector<AutoSumFormula>{{5, 1, "=SUM(B5)"}}));
    // Reversed columns are not swapped as rows are; they give no formulas.
    EXPECT_TRUE(autosum_column_formulas("SUM", 3, 1, 0, 0, 1).empty());
}

// Unlike the sorted catalogue, these rows follow the registry: one row for each descriptor,
// starting with the first.
TEST(FunctionLibrary, CatalogRowsInRegistryOrder) {
    const FunctionRegistry& registry = function_registry();
    const kg::Json rows = function_catalog_rows_json(registry);
    ASSERT_EQ(rows.size(), registry.descriptors.size());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]["name"], std::string(registry.descriptors[0].name));
    for (const kg::Json& row : rows) {
        // These are the only category spellings a row may carry. A new category in the registry
        // must be added here too.
        static const std::set<std::string> kCategories = {"Financial", "Logical", "Text", "DateTime", "Lookup",
                                                          "MathTrig", "Statistical", "Engineering", "Information",
                                                          "Database", "Compatibility", "Web", "Cube", "AddIn"};
        EXPECT_TRUE(kCategories.contains(row["category"].get<std::string>())) << row.dump();
    }
}

}  // namespace
}  // namespace kg::sheet::formulastest
