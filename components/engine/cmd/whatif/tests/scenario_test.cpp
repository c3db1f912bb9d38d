// Scenarios: the store in its hidden name, the cell-list reader, and the
// add, show, delete and list commands.
#include <gtest/gtest.h>

#include "components/engine/cmd/whatif/scenario_store.h"
#include "components/engine/cmd/whatif/tests/whatif_fixture.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using namespace whatiftest;

// Counts the store's names instead of looking for one, so that a write which adds a second name
// next to the old one shows up as 2.
std::size_t store_names(const Engine& engine) {
    std::size_t n = 0;
    for (const DefinedName& d : wb(engine).names) n += ascii_iequals(d.name, "_zr_scenarios") ? 1 : 0;
    return n;
}

TEST(ScenarioStore, LongTextsRoundTripInQuotedChunks) {
    // The comment alone is longer than the 250 characters of one piece, and it ends in quotes and
    // a two-byte letter, so cutting, quote doubling and joining all take part in the round trip.
    Scenario s{"Big \"one\"", "Sheet1", "B2,B3", {kg::Json(1), kg::Json("x")}, std::string(600, 'c') + "\"q\"\xC3\xA4"};
    const std::string formula = scenario_store_formula({s});
    // The nine characters are the opening quote, `[{`, the doubled quote that stands for one JSON
    // quote, and `name`.
    EXPECT_EQ(formula.substr(0, 9), "\"[{\"\"name");
    EXPECT_NE(formula.find("\"&\""), std::string::npos);
    Workbook w = new_workbook();
    write_scenario_store(w, {s});
    ASSERT_EQ(w.names.size(), 1u);
    EXPECT_TRUE(w.names[0].hidden);
    EXPECT_EQ(w.names[0].comment, "Spreadsheet editor Scenario Manager data");
    const auto back = read_scenario_store(w);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, s.name);
    EXPECT_EQ(back[0].comment, s.comment);
    EXPECT_EQ(back[0].values, s.values);
    // Unreadable text reads as an empty list.
    w.names.edit()[0].formula = "\"[{\"\"name\"\":1}]\"";
    // The text is valid JSON, but its entry has a number as the name and no other field. The
    // reader gives an empty list for it and reports no error.
    EXPECT_TRUE(read_scenario_store(w).empty());
    // An empty list removes the defined name; no empty array is stored.
    write_scenario_store(w, {});
    EXPECT_TRUE(w.names.empty());
}

TEST(ScenarioStore, ScenariosOnSheet) {
    const auto on = [](std::string name, std::string sheet) { return Scenario{std::move(name), std::move(sheet), "B2", {}, ""}; };
    // Sheet names match without regard to case, but blanks count, so "Sheet1 " with its trailing
    // blank is another sheet. Matches keep the order of the list, which gives "abe".
    const std::vector<Scenario> list{on("a", "Sheet1"), on("b", "SHEET1"), on("c", "Sheet2"), on("d", "Sheet1 "),
                                     on("e", "sheet1")};
    const auto names = [&](std::string_view sheet) {
        std::string out;
        for (const Scenario& s : scenarios_on_sheet(list, sheet)) out += s.name;
        return out;
    };
    EXPECT_EQ(names("Sheet1"), "abe");
    EXPECT_EQ(names("sheet2"), "c");
    EXPECT_EQ(names("Sheet3"), "");
    EXPECT_TRUE(scenarios_on_sheet({}, "Sheet1").empty());
}

TEST(Scenarios, AddStoresCellsAndCurrentValues) {
    Engine engine = book({{"B2", "1"}, {"B3", "=1/0"}});
    // The range is spread into cells, blanks around the commas are dropped, and B3, named twice,
    // is kept once: B2, B3, B5. The name is trimmed too.
    const CmdResult r = run(engine, "data.scenarioAdd", R"({"name":" Base ","changing":"B2:B3, B3 ,B5"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // Without `values` the current ones are stored: a number as a number, an error as its text,
    // and an empty cell as null, so that values and cells still pair by position.
    EXPECT_EQ(*r, (kg::Json{{"changing", "B2,B3,B5"}, {"comment", ""}, {"name", "Base"}, {"sheet", "Sheet1"},
                            {"values", kg::Json::array({1, "#DIV/0!", nullptr})}}));
    EXPECT_EQ(error_text(run(engine, "data.scenarioAdd", R"({"name":"base","changing":"B2"})")),
              "A scenario named 'base' already exists on this sheet.");
    // A second entry makes the position visible: a replacement moved to the end of the list would
    // leave "Other" at index 0.
    ASSERT_TRUE(run(engine, "data.scenarioAdd", R"({"name":"Other","changing":"B2","values":[9]})").ok());
    // The name is matched without regard to case, and the whole entry is exchanged, including the
    // spelling of its name and its cell list.
    ASSERT_TRUE(run(engine, "data.scenarioAdd", R"({"name":"base","changing":"B2","values":[5],"replace":true})").ok());
    const auto list = read_scenario_store(wb(engine));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "base");  // replaced in place
    EXPECT_EQ(list[0].changing, "B2");
    EXPECT_EQ(store_names(engine), 1u);
    // The store is part of the workbook, so one undo brings back the entry as it was before the
    // replacement.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(read_scenario_store(wb(engine))[0].name, "Base");
}

TEST(Scenarios, AddErrors) {
    // With A40 filled, column A is over the limit of 32 cells even if it is counted only down to
    // its last used row.
    Engine engine = book({{"A40", "1"}});
    const std::pair<const char*, const char*> cases[] = {
        {R"({"changing":"B2"})", "invalid parameters for `data.scenarioAdd`: missing `name`"},
        {R"({"name":"  ","changing":"B2"})", "invalid parameters for `data.scenarioAdd`: missing `name`"},
        {R"({"name":"a"})", "invalid parameters for `data.scenarioAdd`: missing `changing`"},
        {R"({"name":"a","changing":" , "})", "invalid parameters for `data.scenarioAdd`: no changing cells"},
        {R"({"name":"a","changing":"B1:B3","values":[1,2]})", "invalid parameters for `data.scenarioAdd`: 2 values for 3 changing cells"},
        {R"({"name":"a","changing":"A:A"})", "invalid parameters for `data.scenarioAdd`: too many cells (at most 32)"},
        {R"({"name":"a","changing":"B1,Nope!B2"})", "invalid parameters for `data.scenarioAdd`: no sheet named `Nope`"},
        {R"({"name":"a","changing":"B1,x y"})", "invalid parameters for `data.scenarioAdd`: not a range: `x y`"},
    };
    for (const auto& [args, text] : cases) EXPECT_EQ(error_text(run(engine, "data.scenarioAdd", args)), text) << args;
    // One character more than the 255 allowed.
    const std::string long_name(256, 'n');
    EXPECT_EQ(error_text(execute_command(engine, "data.scenarioAdd", kg::Json{{"name", long_name}, {"changing", "B1"}})),
              "invalid parameters for `data.scenarioAdd`: the name is too long (255 characters max)");
    // All the refused calls ran on this one engine, and none of them left a store behind.
    EXPECT_EQ(store_names(engine), 0u);
}

TEST(Scenarios, StoreIsFullAtOneThousand) {
    Engine engine = book({});
    std::vector<Scenario> many;
    // The list is written straight into the store, which fills it to the limit without a thousand
    // commands.
    for (int i = 0; i < 1000; ++i) many.push_back({"s" + std::to_string(i), "Sheet1", "B2", {kg::Json(i)}, ""});
    auto full = std::make_shared<Workbook>(wb(engine));
    write_scenario_store(*full, many);
    engine.active_document()->workbook = full;
    EXPECT_EQ(error_text(run(engine, "data.scenarioAdd", R"({"name":"new","changing":"B2"})")),
              "invalid parameters for `data.scenarioAdd`: too many scenarios");
    // A replacement leaves the count at 1000, so the limit must not stop it.
    EXPECT_TRUE(run(engine, "data.scenarioAdd", R"({"name":"s5","changing":"B2","replace":true})").ok());
}

TEST(Scenarios, ShowEntersValuesAsTyped) {
    Engine engine = book({{"A1", "3"}, {"B1", "x"}, {"C1", "7"}});
    // The values go in as if typed: "=A1*2" becomes a formula that gives 6 with A1 at 3, the empty
    // text clears C1, and "5%" becomes the number 0.05.
    ASSERT_TRUE(run(engine, "data.scenarioAdd",
                    R"({"name":"Typed","changing":"B1:D1","values":["=A1*2","","5%"]})").ok());
    const CmdResult r = run(engine, "data.scenarioShow", R"({"name":"typed"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(at(engine, 0, "B1").as_number(), 6.0);
    EXPECT_TRUE(at(engine, 0, "C1").is_empty());
    EXPECT_EQ(wb(engine).sheet(0).cells.get(0, 2), nullptr);  // unstyled: removed
    // A null value empties a styled cell and keeps its style.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"E1","input":"5"})").ok());
    // The format gives E1 a style of its own, so emptying it must keep the cell, unlike the
    // unstyled C1, which is removed.
    ASSERT_TRUE(run(engine, "home.numberFormat", R"({"range":"E1","format":"0.00"})").ok());
    ASSERT_TRUE(run(engine, "data.scenarioAdd", R"({"name":"Clear","changing":"E1","values":[null]})").ok());
    ASSERT_TRUE(run(engine, "data.scenarioShow", R"({"name":"Clear"})").ok());
    // Row 0, column 4 is E1.
    const Cell* styled = wb(engine).sheet(0).cells.get(0, 4);
    ASSERT_NE(styled, nullptr);
    EXPECT_TRUE(styled->value.is_empty());
    EXPECT_EQ(wb(engine).styles.get(styled->style).number_format(), "0.00");
    EXPECT_EQ(at(engine, 0, "D1").as_number(), 0.05);
    // Adding takes the broken formula as plain text; it is parsed, and refused, when the scenario
    // is shown.
    ASSERT_TRUE(run(engine, "data.scenarioAdd", R"({"name":"Bad","changing":"B1","values":["=1+"]})").ok());
    const SharedWorkbook before = engine.active_document()->workbook;
    EXPECT_NE(error_text(run(engine, "data.scenarioShow", R"({"name":"Bad"})")).find("There's a problem with this formula"),
              std::string::npos);
    // Compares the pointers, not the contents: after a failed show the document must still hold
    // the very same workbook object.
    EXPECT_EQ(engine.active_document()->workbook, before);
    EXPECT_EQ(error_text(run(engine, "data.scenarioShow", R"({"name":"none"})")),
              "invalid parameters for `data.scenarioShow`: no scenario named `none`");
}

TEST(Scenarios, ShowPrefersTheActiveSheetAndListsBySheet) {
    Engine engine = book({});
    ASSERT_TRUE(run(engine, "home.insertSheet").ok());
    ASSERT_GE(wb(engine).sheet_count(), 2u);
    const std::string second = wb(engine).sheet(1).name;
    // The sheet in front of the cell decides where the scenario belongs.
    ASSERT_TRUE(execute_command(engine, "data.scenarioAdd",
                                kg::Json{{"name", "Base"}, {"changing", second + "!B2"}, {"values", {2}}}).ok());
    // Only the other sheet has Base: shown there.
    auto active_first = std::make_shared<Workbook>(wb(engine));
    active_first->active_sheet = 0;
    engine.active_document()->workbook = active_first;
    // The active sheet has no such scenario, so the search goes on to the other sheet, and the
    // value lands there.
    ASSERT_TRUE(run(engine, "data.scenarioShow", R"({"name":"BASE"})").ok());
    EXPECT_EQ(at(engine, 1, "B2").as_number(), 2.0);
    // The same name is accepted again because names need to be unique only within one sheet.
    ASSERT_TRUE(run(engine, "data.scenarioAdd", R"({"name":"Base","changing":"B2","values":[1]})").ok());
    ASSERT_TRUE(run(engine, "data.scenarioShow", R"({"name":"BASE"})").ok());
    // Both sheets now have a match and the active one wins, so its B2 gets 1.
    EXPECT_EQ(at(engine, 0, "B2").as_number(), 1.0);
    const CmdResult mine = run(engine, "data.scenarioManager");
    ASSERT_TRUE(mine.ok());
    EXPECT_EQ((*mine)["scenarios"].size(), 1u);
    // Without `sheet` the list covers the active sheet, which is 1 scenario; "*" covers both.
    EXPECT_EQ((*run(engine, "data.scenarioManager", R"({"sheet":"*"})"))["scenarios"].size(), 2u);
    // Deleting both leaves no store name behind.
    EXPECT_EQ(*run(engine, "data.scenarioDelete", R"({"name":"base"})"), (kg::Json{{"deleted", "Base"}}));
    ASSERT_TRUE(run(engine, "data.scenarioDelete", R"({"name":"base"})").ok());
    EXPECT_EQ(store_names(engine), 0u);
}

}  // namespace
}  // namespace kg::sheet
