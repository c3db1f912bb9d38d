// Creating PivotTables: on a new sheet or at a cell, with fields placed in
// the same edit, from a range or a table, and the checks that refuse one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/model/workbook/charts.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::args_of;
using cmdtest::error_text;
using cmdtest::run;

// Data!A1:B5: Region, Sales; a table "Sales" over it.
Engine create_engine() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.name = "Data";
    set_cell_at(s, 0, 0, Cell{Value::text("Region"), nullptr, 0});
    set_cell_at(s, 0, 1, Cell{Value::text("Sales"), nullptr, 0});
    const char* regions[] = {"East", "West", "East", "North"};
    // The amounts are 10, 20, 30 and 40, with East holding 10 and 30. The groups differ in size,
    // which lets a test tell an average of rows from an average of group averages.
    for (std::uint32_t r = 0; r < 4; ++r) {
        set_cell_at(s, r + 1, 0, Cell{Value::text(regions[r]), nullptr, 0});
        set_cell_at(s, r + 1, 1, Cell{Value::number(10.0 * (r + 1)), nullptr, 0});
    }
    // Scope 0 is the position of Data, so this name shows whether scopes are renumbered when a
    // sheet is inserted in front.
    wb.names.push_back(DefinedName{"Local", 0u, "=Data!$A$1", "", false});
    return cmdtest::engine_with(std::move(wb));
}

TEST(PivotCreate, OnANewSheetWithFields) {
    Engine engine = create_engine();
    // The source names no sheet and is read on the active one, hence `Data!` in the answer. A
    // single row field may be a plain string instead of a list.
    const CmdResult r = run(engine, "insert.pivotTable",
                            R"({"source": "A1:B5", "rows": "Region", "values": [{"field": "Sales", "func": "avg"}]})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // The range is five rows: the header, East, North and West, then the grand total in row 7.
    EXPECT_EQ(*r, args_of(R"({"anchor": "A3", "fields": ["Region", "Sales"], "id": 1, "name": "PivotTable1",
                              "range": "A3:B7", "sheet": "Sheet1", "source": "Data!$A$1:$B$5"})"));
    const Workbook& wb = *engine.active_document()->workbook;
    ASSERT_EQ(wb.sheet_count(), 2u);
    EXPECT_EQ(wb.active_sheet, 0u);  // the new sheet took the active place
    EXPECT_EQ(wb.sheet(1).name, "Data");
    EXPECT_EQ(wb.names[0].scope, 1u);  // sheet-scoped names follow their sheet
    EXPECT_EQ(engine.active_document()->sheet_selections.size() >= 1, true);
    const PivotTable& p = wb.sheet(0).pivots.at(0);
    EXPECT_EQ(p.values.at(0).name, "Average of Sales");
    // Row 6, column 1 counted from zero is B7. The total averages the four rows, 100/4 = 25;
    // averaging the group results 20, 40 and 20 would give about 26.7.
    EXPECT_EQ(cmdtest::value_at(engine, 0, 6, 1).as_number(), 25.0);  // the grand total's average
    // Undo takes the sheet and the PivotTable away together.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    // The workbook is fetched again because `wb` refers to the one from before the undo.
    EXPECT_EQ(engine.active_document()->workbook->sheet_count(), 1u);
}

TEST(PivotCreate, AtACellFromATableAndNamesAndIds) {
    Engine engine = create_engine();
    ASSERT_TRUE(run(engine, "insert.table", R"({"range": "A1:B5", "name": "Sales"})").ok());
    // The table is found ignoring case and reported as stored, and the spaces around the new name
    // are trimmed.
    CmdResult r = run(engine, "table.summarizePivot", R"({"table": "sales", "destination": "Data!D2", "name": " Mine "})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["source"], "Sales");
    EXPECT_EQ((*r)["anchor"], "D2");
    EXPECT_EQ((*r)["name"], "Mine");
    const std::uint32_t first_id = (*r)["id"].get<std::uint32_t>();
    // A range is accepted as the destination too. The automatic name starts at PivotTable1
    // although this is the second PivotTable, since the first was given its own name; ids count on
    // regardless.
    r = run(engine, "insert.pivotTable", R"({"source": "Sales", "destination": "H2:J9"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["name"], "PivotTable1");
    EXPECT_EQ((*r)["id"], first_id + 1);
    EXPECT_EQ(next_pivot_table_id(*engine.active_document()->workbook), first_id + 2);
    EXPECT_TRUE(pivot_name_in_use(*engine.active_document()->workbook, "MINE"));

    // The first case clashes with " Mine " from above, so uniqueness ignores case. The others fail
    // on the destination, the shape of a field entry, an unknown field or an unknown table.
    const struct {
        const char* id;
        const char* args;
        const char* error;
    } errors[] = {
        {"insert.pivotTable", R"({"source": "Sales", "name": "mine", "destination": "Data!M2"})",
         "A PivotTable with that name already exists."},
        {"insert.pivotTable", R"({"source": "Sales", "destination": "Nope!A1"})",
         "invalid parameters for `insert.pivotTable`: no sheet named `Nope`"},
        {"insert.pivotTable", R"({"source": "Sales", "destination": "here"})",
         "invalid parameters for `insert.pivotTable`: not a cell: `here`"},
        {"insert.pivotTable", R"({"source": "Sales", "destination": "M2", "rows": [{"func": "sum"}]})",
         "invalid parameters for `insert.pivotTable`: a field object needs `field`"},
        {"insert.pivotTable", R"({"source": "Sales", "destination": "M2", "values": [3]})",
         "invalid parameters for `insert.pivotTable`: fields are names or {field, func?, name?}"},
        {"insert.pivotTable", R"({"source": "Sales", "destination": "M2", "rows": ["Nope"]})",
         "invalid parameters for `insert.pivotTable`: no field `Nope` in the source data"},
        {"table.summarizePivot", R"({"table": "Nope"})",
         "command `table.summarizePivot` is not available right now: select a cell in a table"},
    };
    // Taken before the refused commands, so the checks after the loop show that none of them left
    // a PivotTable or a sheet behind.
    const std::size_t pivots = engine.active_document()->workbook->sheet(0).pivots.size();
    for (const auto& e : errors) EXPECT_EQ(error_text(run(engine, e.id, e.args)), e.error) << e.args;
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).pivots.size(), pivots);
    EXPECT_EQ(engine.active_document()->workbook->sheet_count(), 1u);
}

TEST(PivotCreate, RefusedOnAProtectedStructureOrAnEmptyCell) {
    Engine engine = create_engine();
    // F9 is empty and away from the data, so with no `source` given the selection offers no range
    // to use. The second command is tried if the first one fails.
    ASSERT_TRUE(run(engine, "cell.select", R"({"cell": "F9"})").ok() ||
                run(engine, "selection.set", R"({"range": "F9"})").ok());
    EXPECT_EQ(error_text(run(engine, "insert.pivotTable", R"({"destination": "H2"})")),
              "The reference isn't valid. Select a cell in a range with labeled columns, or pass `source`.");
    // The document holds its workbook as const, so the flag is set on a copy that then replaces
    // it.
    Workbook wb = *engine.active_document()->workbook;
    wb.protected_structure = true;
    engine.active_document()->workbook = std::make_shared<const Workbook>(std::move(wb));
    // Without a destination the report needs a new sheet, which a protected structure forbids. The
    // same source placed at D2 adds no sheet and goes through.
    EXPECT_EQ(error_text(run(engine, "insert.pivotTable", R"({"source": "A1:B5"})")),
              "The workbook is protected and cannot be changed.");
    EXPECT_TRUE(run(engine, "insert.pivotTable", R"({"source": "A1:B5", "destination": "D2"})").ok());
}

// Sheet1 A1:E41: Region (4 texts), Product (12 texts), Date, Units, Revenue.
Engine suggestion_engine() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    // The cells hold plain serial numbers; this format is what marks the column as dates.
    const std::uint32_t date = wb.styles.with_number_format(0, "m/d/yyyy");
    const char* headers[] = {"Region", "Product", "Date", "Units", "Revenue"};
    for (std::uint32_t c = 0; c < 5; ++c) set_cell_at(s, 0, c, Cell{Value::text(headers[c]), nullptr, 0});
    const char* regions[] = {"East", "West", "North", "South"};
    // The remainders give 4 regions and 12 products. Dates step by 9 days from 45009 to 45360,
    // nearly a year, so they fall in several quarters.
    for (std::uint32_t r = 1; r <= 40; ++r) {
        set_cell_at(s, r, 0, Cell{Value::text(regions[r % 4]), nullptr, 0});
        set_cell_at(s, r, 1, Cell{Value::text("P" + std::to_string(r % 12)), nullptr, 0});
        set_cell_at(s, r, 2, Cell{Value::number(45000 + 9.0 * r), nullptr, date});
        set_cell_at(s, r, 3, Cell{Value::number(r), nullptr, 0});
        set_cell_at(s, r, 4, Cell{Value::number(2.5 * r), nullptr, 0});
    }
    return cmdtest::engine_with(std::move(wb));
}

TEST(PivotRecommend, SuggestionsInTheirFixedOrder) {
    Engine engine = suggestion_engine();
    // An `apply` of 1.0 lists the suggestions but creates nothing: the PivotTable made further
    // down is still named PivotTable1 and is the first on its sheet.
    CmdResult r = run(engine, "insert.recommendedPivotTables", R"({"source": "A1:E41", "apply": 1.0})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["source"], "Sheet1!$A$1:$E$41");
    std::vector<std::string> titles;
    for (const kg::Json& s : (*r)["suggestions"]) titles.push_back(s["title"].get<std::string>());
    EXPECT_EQ(titles, (std::vector<std::string>{"Sum of Units by Region", "Sum of Units by Region and Product",
                                                "Sum of Units by Date (quarters)", "Sum of Units and Revenue by Region",
                                                "Count of Region by Region"}));
    EXPECT_EQ((*r)["suggestions"][2]["rows"], args_of(R"([{"field": "Date", "group": "quarters"}])"));
    // Indices count from zero, so the last of the five is 4 and the `apply` of 5 below is out of
    // range.
    EXPECT_EQ((*r)["suggestions"][4]["index"], 4);

    EXPECT_EQ(error_text(run(engine, "insert.recommendedPivotTables", R"({"source": "A1:E41", "apply": 5})")),
              "invalid parameters for `insert.recommendedPivotTables`: no suggestion with that index");
    // Index 3 is the fourth title, the one with two value fields. The destination is used, but the
    // name passed along is not.
    r = run(engine, "insert.recommendedPivotTables",
            R"({"source": "A1:E41", "apply": 3, "destination": "H2", "name": "Ignored"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["name"], "PivotTable1");
    EXPECT_EQ((*r)["anchor"], "H2");
    EXPECT_EQ((*r)["suggestion"]["title"], "Sum of Units and Revenue by Region");
    const PivotTable& p = engine.active_document()->workbook->sheet(0).pivots.at(0);
    ASSERT_EQ(p.values.size(), 2u);
    EXPECT_EQ(p.values[1].name, "Sum of Revenue");

    // Numbers alone: one suggestion; numbers and a date: only the quarters one.
    r = run(engine, "insert.recommendedPivotTables", R"({"source": "D1:E41"})");
    EXPECT_EQ((*r)["suggestions"].size(), 1u);
    EXPECT_EQ((*r)["suggestions"][0]["title"], "Sum of Units");
    // With a date column present, the plain "Sum of Units" offered for numbers alone gives way to
    // the one by quarters.
    r = run(engine, "insert.recommendedPivotTables", R"({"source": "C1:D41"})");
    ASSERT_EQ((*r)["suggestions"].size(), 1u);
    EXPECT_EQ((*r)["suggestions"][0]["title"], "Sum of Units by Date (quarters)");
}

TEST(PivotChart, BoundToTheReport) {
    Engine engine = create_engine();
    // Only a row field is placed, which leaves the report without values for the first chart
    // attempt.
    ASSERT_TRUE(run(engine, "insert.pivotTable", R"({"source": "A1:B5", "destination": "D2", "rows": "Region"})").ok());
    // No value field yet: nothing to chart.
    EXPECT_EQ(error_text(run(engine, "insert.pivotChart", R"({"pivot": "D2"})")),
              "Add a field to the Values area and one to Rows or Columns before creating a PivotChart.");
    ASSERT_TRUE(run(engine, "pivot.addField", R"({"field": "Sales", "area": "values"})").ok());
    // The PivotTable is found from any cell of its report, here E4 inside D2:E6. The width and
    // height lie outside the accepted range and are brought to its ends, 10 and 10,000.
    CmdResult r = run(engine, "insert.pivotChart", R"({"pivot": "Data!$E$4", "type": "pie", "width": 5, "height": 50000})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["pivot"], "PivotTable1");
    EXPECT_EQ((*r)["series"], 1);
    const Chart& chart = engine.active_document()->workbook->sheet(0).charts.at(0);
    EXPECT_EQ(chart.kind, ChartKind::Pie);
    EXPECT_EQ(chart.legend, LegendPosition::Right);
    EXPECT_FALSE(chart.gridlines);
    // No title was passed, so the chart gets a default one; the null title further down leaves the
    // chart without any.
    EXPECT_EQ(chart.title, "Total");
    EXPECT_EQ(chart.anchor.width, 10.0f);
    EXPECT_EQ(chart.anchor.height, 10000.0f);
    // Row 1, column 6 counted from zero is G2: the report ends in column E, which is 4, and 4 + 2
    // = 6.
    EXPECT_EQ(chart.anchor.cell, (CellRef{1, 6}));  // two columns right of the report D2:E6
    EXPECT_EQ(chart.pivot, "Data!PivotTable1");
    ASSERT_EQ(chart.series.size(), 1u);

    // Type names are matched with case, so "Pie" isn't recognized and falls back to clustered
    // columns. An explicit `at` replaces the placement beside the report.
    r = run(engine, "insert.pivotChart", R"({"pivot": "PivotTable1", "type": "Pie", "title": null, "at": "J2"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    const Chart& second = engine.active_document()->workbook->sheet(0).charts.at(1);
    EXPECT_EQ(second.kind, ChartKind::ColumnClustered);
    EXPECT_FALSE(second.title);
    EXPECT_EQ(second.anchor.cell, (CellRef{1, 9}));
    EXPECT_EQ(error_text(run(engine, "insert.pivotChart", R"({"pivot": "Data!A9"})")),
              "invalid parameters for `insert.pivotChart`: Data!A9 is not in a PivotTable");
}

}  // namespace
}  // namespace kg::sheet
