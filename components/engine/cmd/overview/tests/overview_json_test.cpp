// Inspection objects of sheets, tables, charts and names, and cell values as
// JSON.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/cmd/overview/overview_commands.h"
#include "components/engine/cmd/overview/overview_json.h"

namespace kg::sheet {
namespace {

TEST(InspectCommands, FilterCommandList) {
    const std::vector<CommandInfo> commands{{"file.save", "Save", "", {}, std::nullopt, true, std::nullopt},
                                            {"data.sort", "Sort Range", "", {}, std::nullopt, true, std::nullopt},
                                            {"view.zoom", "Zoom", "", {}, std::nullopt, true, std::nullopt}};
    // filter_command_list takes its list by value and moves entries out of it. Passing the
    // constant `commands` makes a fresh copy each time, so every case starts from the same three
    // commands.
    const auto ids = [&](std::optional<std::string> search) {
        std::vector<std::string> out;
        for (const kg::Json& j : filter_command_list(commands, search)) out.push_back(j.at("id").get<std::string>());
        return out;
    };
    using Ids = std::vector<std::string>;
    struct Case { std::optional<std::string> search; Ids expected; };
    // Absent and empty searches both list everything. "range" matches only the label "Sort Range",
    // and "a" matches "save" and "data" but nothing in view.zoom. "Sort" finds nothing, which pins
    // down that lower-casing the search is the caller's job.
    const Case cases[] = {
        {std::nullopt, {"file.save", "data.sort", "view.zoom"}}, {"", {"file.save", "data.sort", "view.zoom"}},
        {"sort", {"data.sort"}}, {"range", {"data.sort"}}, {"a", {"file.save", "data.sort"}}, {"Sort", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids(c.search), c.expected) << c.search.value_or("(none)");
}

// Fixes how absence is shown: single things such as the used range, freeze and tab color are null,
// while lists are empty arrays.
TEST(InspectJson, EmptySheet) {
    const Workbook wb = new_workbook();
    const kg::Json j = sheet_inspect_json(wb.sheet(0), wb.theme);
    EXPECT_TRUE(j["usedRange"].is_null());
    EXPECT_EQ(j["cells"], 0);
    EXPECT_EQ(kg::dump_compact(j["merges"]), "[]");
    EXPECT_EQ(kg::dump_compact(j["tables"]), "[]");
    EXPECT_TRUE(j["freeze"].is_null());
    EXPECT_TRUE(j["tabColor"].is_null());
    EXPECT_EQ(j["visibility"], "Visible");
    EXPECT_EQ(j["zoom"], 100);
}

TEST(InspectJson, SpillMergesFreezeAndFilters) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    // Coordinates count from zero, so (1, 1) is B2. The formula fills three rows, and the used
    // range expected below, B2:B4, includes the spilled cells though only B2 was set.
    s.cells.set(1, 1, cell_from_formula(parse_formula_input("=SEQUENCE(3)")));
    // The merge of column A, the freeze and the filter on row 3 all reach outside B2:B4, so the
    // test also shows that they don't widen the used range.
    s.merges.push_back(RangeRef::whole_columns(0, 0));
    s.freeze = std::pair<std::uint32_t, std::uint32_t>{1, 2};
    s.autofilter = AutoFilter{RangeRef::whole_rows(2, 2), {}};
    Engine engine = cmdtest::engine_with(std::move(wb));
    // The workbook was moved into the engine, so it must be read back from there and no longer
    // through `wb` or `s`.
    const Workbook& calc = *engine.active_document()->workbook;
    const kg::Json j = sheet_inspect_json(calc.sheet(0), calc.theme);
    EXPECT_EQ(j["usedRange"], "B2:B4");
    EXPECT_EQ(kg::dump_compact(j["merges"]), R"(["A:A"])");
    EXPECT_EQ(kg::dump_compact(j["freeze"]), "[1,2]");
    EXPECT_EQ(j["autofilter"], "3:3");
}

TEST(InspectJson, ChartsTablesAndNames) {
    Chart chart;
    chart.id = 4;
    // The row comes first: row 2, column 3, both counted from zero, is D3.
    chart.anchor.cell = CellRef{2, 3};
    Series a;
    Trendline poly;
    poly.kind = Trendline::Kind::Polynomial;
    poly.order = 3;
    a.trendlines.push_back(poly);
    Series b;
    Trendline ma;
    ma.kind = Trendline::Kind::MovingAverage;
    ma.period = 4;
    b.trendlines.push_back(ma);
    // One trendline in each of two series shows that they end up in a single list, in series
    // order.
    chart.series = {a, b};
    // The expected text has its keys in alphabetical order, not in the order chart_inspect_json
    // writes them. The raw string needs its own delimiter because "Polynomial(3)" contains a
    // parenthesis followed by a quote, which would end a plain one.
    EXPECT_EQ(kg::dump_compact(chart_inspect_json(chart)),
              R"j({"at":"D3","id":4,"kind":"ColumnClustered","series":2,"title":null,)j"
              R"j("trendlines":["Polynomial(3)","MovingAverage(4)"]})j");
    Table t;
    t.name = "Sales";
    t.range = *parse_range_ref("A1:B3");
    t.columns = {TableColumn{"Region", {}, {}, {}, {}, {}}, TableColumn{"Total", {}, {}, {}, {}, {}}};
    // The style was never set above, so the expected name is the default of a new Table.
    EXPECT_EQ(kg::dump_compact(table_inspect_json(t)),
              R"({"columns":["Region","Total"],"name":"Sales","range":"A1:B3","style":"TableStyleMedium2","totals":false})");
    // The formula has no equals sign, and the answer must add it. Only name, formula and scope
    // appear in the answer; the remaining fields leave no key.
    DefinedName hidden{"_x", 1, "Sheet1!$A$1", "", true};
    EXPECT_EQ(kg::dump_compact(defined_names_inspect_json(hidden)), R"({"name":"_x","refersTo":"=Sheet1!$A$1","scope":1})");
    // An empty formula must not be looked into for its first character; it comes out as the bare
    // sign.
    DefinedName empty{"e", std::nullopt, "", "", false};
    EXPECT_EQ(defined_names_inspect_json(empty)["refersTo"], "=");
}

TEST(InspectJson, CellValuesAndArrays) {
    // Six places but only four values, filled row by row: 1, "a" and true make the first row, and
    // the error starts the second. The two places without a value must read as null, not be
    // dropped.
    Array two_by_three{2, 3, {Value::number(1), Value::text("a"), Value::boolean(true), Value::error(CellError::Div0)}};
    EXPECT_EQ(kg::dump_compact(cell_value_to_json(Value::array(two_by_three))),
              R"([[1.0,"a",true],[{"error":"#DIV/0!"},null,null]])");
    // Even a one-cell array keeps both levels of nesting when written as rows.
    Array one{1, 1, {Value::number(7)}};
    EXPECT_EQ(kg::dump_compact(array_rows_to_json(one)), "[[7.0]]");
    // JSON has no way to write infinity, so such a number becomes null.
    EXPECT_TRUE(cell_value_to_json(Value::number(INFINITY)).is_null());
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

using cmdtest::run;

TEST(InspectCommands, DocumentInspectAndCommandSearch) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B2","input":"1"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C3","input":"2"})").ok());
    const CmdResult doc = run(engine, "document.inspect");
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ((*doc)["title"], "Book1");
    EXPECT_TRUE((*doc)["path"].is_null());
    EXPECT_TRUE((*doc)["dirty"].get<bool>());
    // The used range is the box around both cells, so it takes in B3 and C2 although they are
    // empty. The selection below stays at A1, as cell.set with an explicit cell doesn't move it.
    EXPECT_EQ((*doc)["sheets"][0]["usedRange"], "B2:C3");
    EXPECT_EQ((*doc)["selection"], "A1");
    EXPECT_EQ((*doc)["calcMode"], "Automatic");
    EXPECT_EQ((*doc)["mode"], "Ready");
    EXPECT_EQ(kg::dump_compact((*doc)["undo"]), R"(["Enter Cell","Enter Cell"])");

    // Upper case on purpose, to check that the command lower-cases its search. The search runs
    // over the engine's whole command list, so a new command with "undo" in its id or label
    // changes the expected result.
    const CmdResult found = run(engine, "app.commands", R"({"search":"UNDO"})");
    ASSERT_TRUE(found.ok());
    std::vector<std::string> ids;
    for (const kg::Json& info : *found) ids.push_back(info["id"].get<std::string>());
    EXPECT_EQ(ids, (std::vector<std::string>{"edit.undo", "history.list"}));
}

TEST(InspectCommands, CellGet) {
    Engine engine = cmdtest::engine_with_new_book();
    // One row of two inputs fills A1 and B1; the sequence then spills into A2. The formula is
    // followed by a quote right after its closing parenthesis, so the raw string needs a delimiter
    // here.
    ASSERT_TRUE(run(engine, "range.setValues", R"j({"range":"A1","values":[["=SEQUENCE(2)","=1/0"]]})j").ok());
    const CmdResult anchor = run(engine, "cell.get", R"({"cell":"A1"})");
    ASSERT_TRUE(anchor.ok());
    EXPECT_EQ((*anchor)["formula"], "=SEQUENCE(2)");
    EXPECT_EQ((*anchor)["spill"], "A1:A2");
    EXPECT_TRUE((*anchor)["spilledFrom"].is_null());
    // A2 holds no input of its own, yet it must report the spilled value and point back to its
    // anchor.
    const CmdResult member = run(engine, "cell.get", R"({"cell":"A2"})");
    EXPECT_EQ((*member)["spilledFrom"], "A1");
    EXPECT_EQ((*member)["value"], 2.0);
    EXPECT_EQ((*member)["type"], "number");
    // An error in the cell is an ordinary value: the command still answers, with the error as an
    // object in `value`.
    const CmdResult error = run(engine, "cell.get", R"({"cell":"B1"})");
    EXPECT_EQ(kg::dump_compact((*error)["value"]), R"({"error":"#DIV/0!"})");
    EXPECT_EQ((*error)["type"], "error");
    EXPECT_TRUE((*error)["merge"].is_null());
    EXPECT_EQ((*error)["style"]["num_fmt"], "General");
}

}  // namespace
}  // namespace kg::sheet
