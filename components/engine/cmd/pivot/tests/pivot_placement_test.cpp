// Writing reports onto sheets, and the commands that rewrite whole reports:
// refresh, refresh all, delete and the layout settings.
#include <gtest/gtest.h>

#include <string>

#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_placement.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

// The address is parsed and dereferenced without a check, so only valid A1 text may be passed. The
// cell is replaced as a whole: the last member is the style id, so a style set earlier is reset to
// 0.
void put(Sheet& s, const char* a1, Value v) {
    const CellRef c = *parse_cell_ref(a1);
    set_cell_at(s, c.row, c.col, Cell{std::move(v), nullptr, 0});
}

// Sheet1 A1:B6: Region, Sales; a PivotTable "Report" at D3 with Region on
// rows and Sum of Sales, never written.
Workbook placement_book() {
    // The sums that later tests rely on are East 10 + 20 = 30, West 5 + 15 = 20, North 7 and a
    // grand total of 57. Changing a row here shifts the expected ranges and totals of most
    // placement and command tests.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    put(s, "A1", Value::text("Region"));
    put(s, "B1", Value::text("Sales"));
    const char* regions[] = {"East", "West", "East", "West", "North"};
    const double sales[] = {10, 5, 20, 15, 7};
    // Cell positions are zero-based and row 0 holds the headers, so record r goes to row r + 1 and
    // the five records fill A2:B6.
    for (std::uint32_t r = 0; r < 5; ++r) {
        set_cell_at(s, r + 1, 0, Cell{Value::text(regions[r]), nullptr, 0});
        set_cell_at(s, r + 1, 1, Cell{Value::number(sales[r]), nullptr, 0});
    }
    PivotTable p = new_pivot_table();
    p.id = 1;
    p.name = "Report";
    p.source = "Sheet1!A1:B6";
    // D3 keeps the report clear of the source in A:B and leaves two rows above it, just enough for
    // one filter row and the blank row below it.
    p.anchor = *parse_cell_ref("D3");
    p.rows.push_back(PivotField{"Region", PivotSort::Asc, PivotDateGroup::None, {}});
    p.values.push_back(PivotValue{"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Normal, std::nullopt});
    // The definition is stored without a last_range. A test that needs cells on the sheet must
    // write the report first.
    s.pivots.push_back(p);
    return wb;
}

// Numbers are cut to whole ones, so 30.0 reads as "30" and 30.9 would too. Anything that is
// neither text nor number, such as an empty cell or an error, gives an empty text, so "" alone
// does not prove that a cell is empty.
std::string text_at(const Workbook& wb, std::uint32_t sheet, const char* a1) {
    const CellRef c = *parse_cell_ref(a1);
    const Value v = cell_value_at(wb.sheet(sheet), c.row, c.col);
    if (v.is_text()) return v.as_text();
    if (v.is_number()) return std::to_string(static_cast<long long>(v.as_number()));
    return "";
}

// Looks at the first sheet only. The result refers into the workbook's style table, so the
// workbook must outlive it.
const Style& style_at(const Workbook& wb, const char* a1) {
    const CellRef c = *parse_cell_ref(a1);
    return wb.styles.get(effective_style_id(wb.sheet(0), c.row, c.col));
}

// One row field and one value make two columns, and a header, three regions and the grand total
// make five rows; from D3 that is D3:E7.
TEST(WritePivotReport, WritesStyledCellsAndRecordsTheRange) {
    Workbook wb = placement_book();
    const auto written = write_pivot_report(wb, 0, 0, false);
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(range_ref_to_a1(*written), "D3:E7");
    // The recorded range is what the next write uses to tell the report's own old cells from the
    // user's data.
    EXPECT_EQ(wb.sheet(0).pivots[0].last_range, *written);
    EXPECT_EQ(text_at(wb, 0, "D3"), "Row Labels");
    // Items are sorted ascending, so East takes row 4, North row 5 and West row 6, although the
    // source lists West second.
    EXPECT_EQ(text_at(wb, 0, "D4"), "East");
    EXPECT_EQ(text_at(wb, 0, "E4"), "30");
    EXPECT_EQ(text_at(wb, 0, "D7"), "Grand Total");
    EXPECT_EQ(text_at(wb, 0, "E7"), "57");
    const Style& header = style_at(wb, "D3");
    EXPECT_TRUE(header.font.bold);
    EXPECT_EQ(header.fill.pattern, FillPattern::Solid);
    EXPECT_EQ(header.fill.fg, Color::from_theme(4, 800));  // PivotStyleLight16
    EXPECT_EQ(header.borders.bottom.style, BorderStyle::Thin);
    EXPECT_EQ(style_at(wb, "D4").align.h, HAlign::Left);
    EXPECT_EQ(style_at(wb, "D7").borders.top.style, BorderStyle::Thin);
    // Columns are keyed by zero-based index, so 3 is column D. The ASSERT stops the test before
    // at() is asked for an entry that does not exist.
    ASSERT_TRUE(wb.sheet(0).cols.contains(3));  // the label column was widened
    EXPECT_GT(*wb.sheet(0).cols.at(3).size, 64.0f);
}

TEST(WritePivotReport, RewritesInPlaceButAsksBeforeOverwritingData) {
    Workbook wb = placement_book();
    ASSERT_TRUE(write_pivot_report(wb, 0, 0, false).ok());
    ASSERT_TRUE(write_pivot_report(wb, 0, 0, false).ok());  // its own old report does not count
    Sheet& s = *wb.sheet_mut(0);
    // Row 7 of the source stays blank and adds no item to the report. The grown report is a
    // header, four regions and the grand total, which is rows 3 to 8.
    set_cell_at(s, 7, 0, Cell{Value::text("South"), nullptr, 0});  // A8: one more region, the report grows
    set_cell_at(s, 7, 1, Cell{Value::number(1), nullptr, 0});
    // E8 lies just outside the old range D3:E7 but inside the new D3:E8, so skipping the old
    // report's cells does not excuse it.
    put(s, "E8", Value::text("typed"));
    s.pivots[0].source = "Sheet1!A1:B8";
    const Style bold_only = [] {
        Style st = default_style();
        st.font.bold = true;
        return st;
    }();
    // D8 comes before E8 in reading order. If a bare style counted as data, the refusal below
    // would name D8 instead.
    set_cell_style_at(s, 7, 3, wb.styles.intern(bold_only));  // D8: a style alone does not stop the write
    const auto refused = write_pivot_report(wb, 0, 0, false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(),
              "There's already data in Sheet1!E8. Do you want to replace it? (Run again with replace: true to "
              "overwrite.)");
    // The check has to finish before anything is written, otherwise a refused write would already
    // have replaced the typed text.
    EXPECT_EQ(text_at(wb, 0, "E8"), "typed");
    const auto forced = write_pivot_report(wb, 0, 0, true);
    ASSERT_TRUE(forced.ok()) << forced.error();
    EXPECT_EQ(range_ref_to_a1(*forced), "D3:E8");
}

// Every case passes replace = true, which shows that the flag only gives leave to overwrite cell
// data; it does not lift these three refusals.
TEST(WritePivotReport, RefusedPlacements) {
    const struct {
        const char* anchor;
        const char* message;
    } cases[] = {
        {"B4", "The PivotTable report can't overlap its source data. Choose a different location."},
        {"XFD3", "The PivotTable report will not fit on the sheet. Choose a different location."},
        {"G5", "A PivotTable report cannot overlap another PivotTable report."},
    };
    for (const auto& c : cases) {
        Workbook wb = placement_book();
        Sheet& s = *wb.sheet_mut(0);
        // This has to be a copy. The push_back below may move the vector's elements, and a
        // reference to s.pivots[0] would then dangle, which is also why the next line after it
        // indexes the vector again.
        PivotTable other = s.pivots[0];
        other.name = "Other";
        // No cells are written at G3:H7, so the third case can only be refused because of this
        // recorded range.
        other.last_range = RangeRef{*parse_cell_ref("G3"), *parse_cell_ref("H7")};
        s.pivots.push_back(other);
        // The report needs two columns and five rows. From B4 it covers B4:C8 and meets the source
        // A1:B6; from XFD3 its second column falls beyond the last column of a sheet; from G5 it
        // covers G5:H9 and meets G3:H7.
        s.pivots[0].anchor = *parse_cell_ref(c.anchor);
        const auto got = write_pivot_report(wb, 0, 0, true);
        ASSERT_FALSE(got.ok()) << c.anchor;
        EXPECT_EQ(got.error(), c.message) << c.anchor;
        // A refused write must not record a range, or a later write would take cells it never
        // wrote for its own old report.
        EXPECT_FALSE(wb.sheet(0).pivots[0].last_range) << c.anchor;
    }
}

// One filter takes two rows above the header, itself and a blank one. Anchored at D3 they fit in
// rows 1 and 2; anchored at D1 there is no room above, so the filter starts at D1 and the header
// moves down to D3.
TEST(WritePivotReport, FilterRowsStandAboveTheAnchor) {
    for (const auto& [anchor, filter_cell, header_cell] :
         {std::tuple{"D3", "D1", "D3"}, std::tuple{"D1", "D1", "D3"}}) {
        Workbook wb = placement_book();
        PivotTable& p = wb.sheet_mut(0)->pivots[0];
        p.anchor = *parse_cell_ref(anchor);
        p.filters.push_back(PivotFilter{"Region", std::nullopt});
        // Region now serves as the filter. With no row field left, the header cell holds the
        // value's caption rather than "Row Labels".
        p.rows.clear();
        ASSERT_TRUE(write_pivot_report(wb, 0, 0, false).ok()) << anchor;
        EXPECT_EQ(text_at(wb, 0, filter_cell), "Region") << anchor;
        EXPECT_EQ(text_at(wb, 0, header_cell), "Sum of Sales") << anchor;
    }
}

// The number in the name picks the theme slot: Light1 gives 1, Light7 gives 9, and Light16 and
// Medium9 both give 4. Number 0 is treated like 1, while a name that cannot be read, such as
// "PivotStyleLight-3" or "Fancy", gets the header colours of PivotStyleLight16.
TEST(PivotStyleColors, WordsAndSlots) {
    const struct {
        const char* name;
        Color header_fill;
        Color header_font;
    } cases[] = {
        {"PivotStyleLight16", Color::from_theme(4, 800), Color{}},
        {"PivotStyleMedium9", Color::from_theme(4, 0), Color::from_theme(0)},
        {"PivotStyleDark1", Color::from_theme(1), Color::from_theme(0)},
        {"PivotStyleLight0", Color::from_theme(1, 800), Color{}},
        {"PivotStyleLight1", Color::from_theme(1, 800), Color{}},
        {"PivotStyleLight7", Color::from_theme(9, 800), Color{}},
        {"PivotStyleLight-3", Color::from_theme(4, 800), Color{}},
        {"Fancy", Color::from_theme(4, 800), Color{}},
    };
    for (const auto& c : cases) {
        const PivotStyleColors got = pivot_style_colors(c.name);
        EXPECT_EQ(got.header_fill, c.header_fill) << c.name;
        // The light styles leave the header font colour at its default; the medium and dark cases
        // set theme colour 0 over their stronger fill.
        EXPECT_EQ(got.header_font, c.header_font) << c.name;
    }
    EXPECT_EQ(pivot_style_colors("PivotStyleDark1").filter_fill, Color::from_theme(1, 600));
    EXPECT_EQ(pivot_style_colors("Fancy").border, Color::from_theme(4, 400));
}

// Positions are zero-based {row, column} pairs and the lowest row wins. Over A3:C6 the first hit
// is B3; with A2:B3 given as the old report, B3 is passed over, the styled empty A4 does not
// count, and C5 is found.
TEST(PivotPlacement, FirstBlockingCellSkipsTheOldReport) {
    Sheet sheet = new_sheet("S");
    sheet.cells.set(2, 1, Cell{Value::text("old"), nullptr, 0});  // B3, inside the old report
    sheet.cells.set(3, 0, Cell{Value(), nullptr, 5});              // A4, a styled empty cell
    sheet.cells.set(4, 2, Cell{Value::number(1), nullptr, 0});     // C5
    const RangeRef area = *parse_range_ref("A3:C6");
    EXPECT_EQ(first_blocking_cell(sheet, area, std::nullopt), (CellRef{2, 1}));
    EXPECT_EQ(first_blocking_cell(sheet, area, *parse_range_ref("A2:B3")), (CellRef{4, 2}));
    // C5 is outside this area and B3 is excused as old report, so only the styled A4 remains and
    // nothing blocks.
    EXPECT_EQ(first_blocking_cell(sheet, *parse_range_ref("A3:B6"), *parse_range_ref("B3")), std::nullopt);
}

TEST(PivotChartBinding, ReferencesAndBindings) {
    // The numbers are the report's top row, its left column, a column offset and the grid rows,
    // all zero-based. Column 1 + 1 is C; rows 2 + 5 to 2 + 9 are sheet rows 8 to 12, and 2 + 11 is
    // row 14. The missing grid row 10 splits the reference, and several parts are joined in
    // parentheses.
    EXPECT_EQ(rows_ref_text("Sheet1", 2, 1, 1, {5, 6, 7, 8, 9, 11}), "(Sheet1!$C$8:$C$12,Sheet1!$C$14)");
    // A single run needs no parentheses, and a single cell is written without a colon: column 1 +
    // 0 is B, row 2 + 4 is sheet row 7.
    EXPECT_EQ(rows_ref_text("Sheet1", 2, 1, 0, {4}), "Sheet1!$B$7");
    EXPECT_FALSE(rows_ref_text("Sheet1", 2, 1, 0, {}));
    const auto series = pivot_chart_series("Sheet1", 2, 1, 1, "Sum of \"Net\"", {5, 6, 7, 8, 9, 11}, "Sheet1!$B$8:$B$12");
    ASSERT_TRUE(series);
    // The series name is stored as a quoted text literal, so quotes inside the caption are
    // doubled.
    EXPECT_EQ(series->name, "\"Sum of \"\"Net\"\"\"");
    EXPECT_EQ(series->values, "(Sheet1!$C$8:$C$12,Sheet1!$C$14)");
    EXPECT_EQ(series->categories, "Sheet1!$B$8:$B$12");
    // Without any rows there is nothing to plot, so no series is returned rather than one with an
    // empty reference.
    EXPECT_FALSE(pivot_chart_series("Sheet1", 2, 1, 1, "x", {}, std::nullopt));
    using Parts = std::optional<std::pair<std::string, std::string>>;
    // Outer blanks and the [Book1] prefix are dropped, the quotes around the sheet name are
    // removed, and a doubled apostrophe becomes a single one.
    EXPECT_EQ(split_sheet_and_name(" [Book1] 'it''s' ! P1 "), (Parts{{"it's", "P1"}}));
    // The split is at the last exclamation mark, so earlier ones stay in the sheet part.
    EXPECT_EQ(split_sheet_and_name("a!b!c"), (Parts{{"a!b", "c"}}));
    // An unclosed bracket gives no result, and neither does an empty sheet name in quotes.
    EXPECT_EQ(split_sheet_and_name("[Book1"), std::nullopt);
    EXPECT_EQ(split_sheet_and_name("''!P"), std::nullopt);
    // Both sheet and table name are compared without regard to case.
    EXPECT_TRUE(chart_binds_pivot("'my sheet'!pivottable1", "My Sheet", "PivotTable1"));
    EXPECT_TRUE(chart_binds_pivot(" [Book1]'it''s'!P ", "it's", "p"));
    // An empty table name does not bind, even when both sides are empty, and a text without a
    // sheet part does not bind either.
    EXPECT_FALSE(chart_binds_pivot("Sheet1!", "Sheet1", ""));
    EXPECT_FALSE(chart_binds_pivot("PivotTable1", "Sheet1", "PivotTable1"));
    // The charts that follow a PivotTable: those whose `pivot` text names it.
    std::vector<Chart> charts(2);
    EXPECT_FALSE(ref_names_table(charts[0].pivot, "Sheet1", "PivotTable1"));
    EXPECT_FALSE(sheet_refs_table(charts, "Sheet1", "PivotTable1"));
    charts[1].pivot = "sheet1!pivottable1";
    EXPECT_TRUE(ref_names_table(charts[1].pivot, "Sheet1", "PivotTable1"));
    EXPECT_TRUE(sheet_refs_table(charts, "Sheet1", "PivotTable1"));
    // The table name alone is not enough: the sheet in the text has to match as well.
    EXPECT_FALSE(sheet_refs_table(charts, "Sheet2", "PivotTable1"));
    // A sheet name with a space is quoted, in the form that chart_binds_pivot reads back.
    EXPECT_EQ(pivot_source_ref_text("My Sheet", "Report"), "'My Sheet'!Report");
    EXPECT_TRUE(name_equals("Report", "Report"));
    // Unlike the chart binding, name_equals is sensitive to case.
    EXPECT_FALSE(name_equals("Report", "report"));
}

// A chart is bound by the sheet named in its text, not by the sheet it stands on. So the chart on
// "Charts" that names sheet1!REPORT follows the report, while the one naming Charts!Report gets no
// series.
TEST(PivotChartBinding, WritingRewritesBoundChartsOnEverySheet) {
    Workbook wb = placement_book();
    wb.push_sheet(new_sheet("Charts"));
    Chart bound;
    bound.pivot = "sheet1!REPORT";
    Chart other;
    other.pivot = "Charts!Report";
    wb.sheet_mut(0)->charts.push_back(bound);
    wb.sheet_mut(1)->charts.push_back(bound);
    wb.sheet_mut(1)->charts.push_back(other);
    ASSERT_TRUE(write_pivot_report(wb, 0, 0, false).ok());
    for (const Chart* c : {&wb.sheet(0).charts[0], &wb.sheet(1).charts[0]}) {
        ASSERT_EQ(c->series.size(), 1u);
        // Rows 4 to 6 are the three regions. The header in row 3 and the grand total in row 7 are
        // left out, since a total would be plotted as one more item.
        EXPECT_EQ(c->series[0].values, "Sheet1!$E$4:$E$6");
        EXPECT_EQ(c->series[0].categories, "Sheet1!$D$4:$D$6");
        EXPECT_EQ(c->series[0].name, "\"Sum of Sales\"");
    }
    EXPECT_TRUE(wb.sheet(1).charts[1].series.empty());
}

// ---- commands

Engine command_engine() {
    Workbook wb = placement_book();
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns an Engine. The report is written here so that commands start from a
    // recorded range, D3:E7.
    EXPECT_TRUE(write_pivot_report(wb, 0, 0, false).ok());
    return cmdtest::engine_with(std::move(wb));
}

// The reference points into the workbook the document holds at this moment. Tests call this again
// after each command, because a command may put a new workbook in its place.
const PivotTable& first_pivot(const Engine& engine) { return engine.active_document()->workbook->sheet(0).pivots[0]; }

TEST(PivotRefreshCommands, RefreshReadsTheGrownSource) {
    Engine engine = command_engine();
    ASSERT_TRUE(cmdtest::run(engine, "cell.set", R"({"cell": "A7", "input": "South"})").ok());
    ASSERT_TRUE(cmdtest::run(engine, "cell.set", R"({"cell": "B7", "input": "4"})").ok());
    {
        // The document holds its workbook as shared and const, so the test edits a copy and swaps
        // it in.
        Workbook wb = *engine.active_document()->workbook;
        // The source is a fixed range: filling row 7 below it does not extend it, so it is widened
        // by hand.
        wb.sheet_mut(0)->pivots[0].source = "Sheet1!A1:B7";
        engine.active_document()->workbook = std::make_shared<const Workbook>(std::move(wb));
    }
    const CmdResult r = cmdtest::run(engine, "pivot.refresh", R"({"pivot": "report"})");
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    // The table is found by "report" in spite of the case. South is the sixth record and a fourth
    // region, which adds one row to D3:E7; the grand total becomes 57 + 4 = 61.
    EXPECT_EQ(*r, cmdtest::args_of(R"({"range": "D3:E8", "records": 6})"));
    EXPECT_EQ(cmdtest::value_at(engine, 0, 7, 4).as_number(), 61);  // E8 grand total
}

TEST(PivotRefreshCommands, RefreshAllListsFailuresAndGoesOn) {
    Workbook wb = placement_book();
    PivotTable broken = wb.sheet(0).pivots[0];
    broken.name = "Broken";
    broken.source = "Nowhere!A1:B2";
    // H3 keeps the broken table away from D3:E7, so its unreadable source is the only reason it
    // can fail.
    broken.anchor = *parse_cell_ref("H3");
    wb.sheet_mut(0)->pivots.push_back(broken);
    Engine engine = cmdtest::engine_with(std::move(wb));
    const CmdResult r = cmdtest::run(engine, "data.refreshAll");
    // One failing table does not fail the command: the good one is still written and counted, and
    // the other is listed by name.
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    EXPECT_EQ((*r)["refreshed"], 1);
    ASSERT_EQ((*r)["errors"].size(), 1u);
    EXPECT_EQ((*r)["errors"][0]["pivot"], "Broken");
    EXPECT_TRUE(first_pivot(engine).last_range);

    // A book without PivotTables is not an error; both keys are still returned.
    Engine empty = cmdtest::engine_with_new_book();
    EXPECT_EQ(*cmdtest::run(empty, "data.refreshAll"), cmdtest::args_of(R"({"errors": [], "refreshed": 0})"));
}

TEST(PivotRefreshCommands, DeleteClearsTheReportAndUnbindsCharts) {
    Engine engine = command_engine();
    {
        Workbook wb = *engine.active_document()->workbook;
        Chart chart;
        chart.pivot = "Sheet1!Report";
        // The placeholder series lets the test see that deleting the table only cuts the chart's
        // link and keeps its last series.
        chart.series.push_back(Series{});
        wb.sheet_mut(0)->charts.push_back(chart);
        engine.active_document()->workbook = std::make_shared<const Workbook>(std::move(wb));
    }
    // A number selects the table by its id, which the fixture sets to 1; the other tests pass its
    // name.
    const CmdResult r = cmdtest::run(engine, "pivot.delete", R"({"pivot": 1})");
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    EXPECT_EQ(*r, kg::Json::object());
    const Workbook& wb = *engine.active_document()->workbook;
    EXPECT_TRUE(wb.sheet(0).pivots.empty());
    EXPECT_EQ(text_at(wb, 0, "D3"), "");
    EXPECT_EQ(text_at(wb, 0, "A2"), "East");  // the source stays
    ASSERT_EQ(wb.sheet(0).charts.size(), 1u);
    EXPECT_FALSE(wb.sheet(0).charts[0].pivot);
    EXPECT_EQ(wb.sheet(0).charts[0].series.size(), 1u);
    // With no table left and no `pivot` argument there is nothing to act on, so the command
    // reports itself unavailable.
    EXPECT_EQ(cmdtest::error_text(cmdtest::run(engine, "pivot.delete")),
              "command `pivot.delete` is not available right now: select a cell in a PivotTable (or pass `pivot`)");
}

TEST(PivotLayoutCommands, SettingsAndTheirErrors) {
    Engine engine = command_engine();
    CmdResult r = cmdtest::run(engine, "pivot.reportLayout", R"({"layout": "Tabular"})");
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    EXPECT_EQ(*r, cmdtest::args_of(R"({"layout": "tabular", "range": "D3:E7"})"));
    // Switching to tabular moves subtotals below their items, unless the same call says where they
    // go, as the next call does with "top".
    EXPECT_FALSE(first_pivot(engine).subtotals_top);
    ASSERT_TRUE(cmdtest::run(engine, "pivot.layout", R"({"layout": "tabular", "subtotals": "top"})").ok());
    EXPECT_TRUE(first_pivot(engine).subtotals_top);

    // A subtotal mode sets two flags at once: "bottom" and "top" switch subtotals on and place
    // them, "none" switches them off.
    ASSERT_TRUE(cmdtest::run(engine, "pivot.subtotals", R"({"mode": "Bottom"})").ok());
    EXPECT_TRUE(first_pivot(engine).subtotals);
    EXPECT_FALSE(first_pivot(engine).subtotals_top);
    ASSERT_TRUE(cmdtest::run(engine, "pivot.subtotals", R"({"mode": "none"})").ok());
    EXPECT_FALSE(first_pivot(engine).subtotals);
    ASSERT_TRUE(cmdtest::run(engine, "pivot.subtotals", R"({"mode": true})").ok());  // not a text: "top"
    EXPECT_TRUE(first_pivot(engine).subtotals);
    EXPECT_TRUE(first_pivot(engine).subtotals_top);
    ASSERT_TRUE(cmdtest::run(engine, "pivot.layout", R"({"subtotals": 1})").ok());  // ignored
    EXPECT_TRUE(first_pivot(engine).subtotals);

    ASSERT_TRUE(cmdtest::run(engine, "pivot.grandTotals", R"({"mode": "Columns", "layout": "outline"})").ok());
    // "Columns" leaves only the grand_totals_cols flag on. The layout given in the same call is
    // applied too.
    EXPECT_FALSE(first_pivot(engine).grand_totals_rows);
    EXPECT_TRUE(first_pivot(engine).grand_totals_cols);
    EXPECT_EQ(first_pivot(engine).layout, PivotLayout::Outline);
    // A single flag can also be set by its own key, without a mode.
    ASSERT_TRUE(cmdtest::run(engine, "pivot.grandTotals", R"({"rows": true})").ok());
    EXPECT_TRUE(first_pivot(engine).grand_totals_rows);

    ASSERT_TRUE(cmdtest::run(engine, "pivot.style", R"({"style": "PivotStyleMedium9", "showHeaders": false})").ok());
    EXPECT_EQ(first_pivot(engine).style, "PivotStyleMedium9");
    EXPECT_FALSE(first_pivot(engine).show_headers);
    ASSERT_TRUE(cmdtest::run(engine, "pivot.style", R"({"style": ""})").ok());
    EXPECT_EQ(first_pivot(engine).style, "");

    const struct {
        const char* id;
        std::string args;
        const char* error;
    } errors[] = {
        {"pivot.reportLayout", R"({"layout": "grid"})",
         "invalid parameters for `pivot.layout`: unknown layout `grid` (compact|outline|tabular)"},
        {"pivot.subtotals", R"({"mode": "SUM"})", "invalid parameters for `pivot.subtotals`: unknown subtotals `sum` (top|bottom|none)"},
        {"pivot.style", R"({"style": ")" + std::string(65, 'x') + R"("})",
         "invalid parameters for `pivot.layout`: style name too long"},
        {"pivot.grandTotals", R"({"mode": "both"})",
         "invalid parameters for `pivot.grandTotals`: unknown mode `both` (off|on|rows|columns)"},
    };
    // A copy, not a reference, because the commands below may replace the workbook it would point
    // into.
    const PivotTable before = first_pivot(engine);
    for (const auto& e : errors) {
        // pivot.reportLayout and pivot.style report their errors under the name pivot.layout, so
        // the expected texts differ from the id that was run. An unknown mode is quoted in lower
        // case.
        EXPECT_EQ(cmdtest::error_text(cmdtest::run(engine, e.id, e.args)), e.error) << e.id;
    }
    EXPECT_EQ(first_pivot(engine).style, before.style);
}

TEST(PivotChangeSource, DropsFieldsTheNewSourceLacks) {
    Engine engine = command_engine();
    // A `source` that is not a text is treated as missing.
    EXPECT_EQ(cmdtest::error_text(cmdtest::run(engine, "pivot.changeSource", R"({"source": 5})")),
              "invalid parameters for `pivot.changeSource`: missing `source`");
    // `range` is accepted in place of `source`. The leading blank and equals sign are removed, and
    // the stored text gains the sheet name and absolute marks.
    const CmdResult r = cmdtest::run(engine, "pivot.changeSource", R"({"range": " =A1:A6"})");
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    EXPECT_EQ((*r)["source"], "Sheet1!$A$1:$A$6");
    EXPECT_EQ((*r)["dropped"], cmdtest::args_of(R"(["Sales"])"));
    // Column A holds only Region, so the row field survives and the Sales value is dropped and
    // listed.
    EXPECT_TRUE(first_pivot(engine).values.empty());
    EXPECT_EQ(first_pivot(engine).rows.size(), 1u);
    const CmdResult bad = cmdtest::run(engine, "pivot.changeSource", R"({"source": "Nowhere!A1:B2"})");
    EXPECT_FALSE(bad.ok());
    // A source that cannot be read leaves the previous one in place.
    EXPECT_EQ(first_pivot(engine).source, "Sheet1!$A$1:$A$6");
}

TEST(PivotChangeSource, ValuePositionFollowsTheRemovedRowFields) {
    const struct {
        const char* source;
        std::vector<std::string> rows;
        std::optional<std::uint64_t> position;
    } cases[] = {
        {"B1:D3", {"B", "C"}, 1},           // A before the value level: the position moves up
        {"A1:B3", {"A", "B"}, std::nullopt},  // C removed: no place left after B
    };
    for (const auto& c : cases) {
        Workbook wb = new_workbook();
        Sheet& s = *wb.sheet_mut(0);
        const char* heads[] = {"A", "B", "C", "V"};
        for (std::uint32_t col = 0; col < 4; ++col) {
            set_cell_at(s, 0, col, Cell{Value::text(heads[col]), nullptr, 0});
            for (std::uint32_t row = 1; row < 3; ++row) {
                set_cell_at(s, row, col, col == 3 ? Cell{Value::number(row), nullptr, 0}
                                                  : Cell{Value::text(std::string(heads[col]) + std::to_string(row)), nullptr, 0});
            }
        }
        PivotTable p = new_pivot_table();
        p.source = "Sheet1!A1:D3";
        p.anchor = *parse_cell_ref("G3");
        for (const char* f : {"A", "B", "C"}) p.rows.push_back(PivotField{f, PivotSort::Asc, PivotDateGroup::None, {}});
        p.values.push_back(PivotValue{"V", PivotFunc::Sum, "Sum of V", PivotShowAs::Normal, std::nullopt});
        p.values_on_rows = true;
        // The value level stands after two row fields: A, B, values, C. Without A it stands after
        // one, B, values, C, so the position becomes 1. Without C it would come last, and the
        // position is cleared. The second source also lacks V, so that value field goes as well.
        p.values_position = 2;
        s.pivots.push_back(p);
        Engine engine = cmdtest::engine_with(std::move(wb));
        // This is the first time the report is written; the definition has no recorded range
        // before it.
        const CmdResult r = cmdtest::run(engine, "pivot.changeSource", std::string(R"({"replace": true, "source": ")") + c.source + "\"}");
        ASSERT_TRUE(r.ok()) << c.source << ": " << cmdtest::error_text(r);
        std::vector<std::string> rows;
        for (const PivotField& f : first_pivot(engine).rows) rows.push_back(f.source_col);
        EXPECT_EQ(rows, c.rows) << c.source;
        EXPECT_EQ(first_pivot(engine).values_position, c.position) << c.source;
    }
}

TEST(PivotAddField, PlacesFieldsAndChecksArguments) {
    Engine engine = command_engine();
    CmdResult r = cmdtest::run(engine, "pivot.addField", R"({"field": "sales", "area": "Data", "func": "COUNT"})");
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    // The field is found without regard to case but returned as the source spells it, and "Data"
    // is another word for the values area. The second value adds column F.
    EXPECT_EQ(*r, cmdtest::args_of(R"({"area": "values", "field": "Sales", "range": "D3:F7"})"));
    ASSERT_EQ(first_pivot(engine).values.size(), 2u);
    EXPECT_EQ(first_pivot(engine).values[1].name, "Count of Sales");
    EXPECT_EQ(first_pivot(engine).values[1].func, PivotFunc::Count);
    // Five source records give a grand total count of 5.
    EXPECT_EQ(text_at(*engine.active_document()->workbook, 0, "F7"), "5");

    const struct {
        const char* args;
        const char* error;
    } errors[] = {
        {R"({"area": "rows"})", "invalid parameters for `pivot.addField`: missing `field`"},
        {R"({"field": "Region"})", "invalid parameters for `pivot.addField`: missing `area` (rows|columns|values|filters)"},
        {R"({"field": "Region", "area": "Row "})",
         "invalid parameters for `pivot.addField`: unknown area `row ` (rows|columns|values|filters)"},
        {R"({"field": "Sales", "area": "values", "func": "Median"})",
         "invalid parameters for `pivot.addField`: unknown function `Median`"},
        {R"({"field": "Nope", "area": "rows"})", "invalid parameters for `pivot.addField`: no field `Nope` in the source data"},
    };
    for (const auto& e : errors) {
        // The area is lowered but not trimmed, so "Row " fails as `row `, while an unknown
        // function is quoted as it was typed.
        EXPECT_EQ(cmdtest::error_text(cmdtest::run(engine, "pivot.addField", e.args)), e.error) << e.args;
    }
    EXPECT_EQ(first_pivot(engine).values.size(), 2u);  // failures changed nothing
}

TEST(PivotRemoveField, FromOneAreaOrFromEvery) {
    Engine engine = command_engine();
    // Region holds text, and without a `func` the new value counts it.
    ASSERT_TRUE(cmdtest::run(engine, "pivot.addField", R"({"field": "Region", "area": "values"})").ok());
    EXPECT_EQ(cmdtest::error_text(cmdtest::run(engine, "pivot.removeField", R"({"field": "Sales", "area": "rows"})")),
              "invalid parameters for `pivot.removeField`: `Sales` isn't in the rows area");
    // Within the values area a field can also be named by its caption, again without regard to
    // case.
    CmdResult r = cmdtest::run(engine, "pivot.removeField", R"({"field": "sum of sales", "area": "values"})");
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    ASSERT_EQ(first_pivot(engine).values.size(), 1u);
    EXPECT_EQ(first_pivot(engine).values[0].name, "Count of Region");
    // Without an area the field is taken out wherever it is used; only when it is used nowhere
    // does the call fail, as the last check shows.
    r = cmdtest::run(engine, "pivot.removeField", R"({"field": "REGION"})");  // rows and values at once
    ASSERT_TRUE(r.ok()) << cmdtest::error_text(r);
    EXPECT_TRUE(first_pivot(engine).rows.empty());
    EXPECT_TRUE(first_pivot(engine).values.empty());
    EXPECT_EQ(cmdtest::error_text(cmdtest::run(engine, "pivot.removeField", R"({"field": "Region"})")),
              "invalid parameters for `pivot.removeField`: `Region` isn't in the PivotTable");
}

}  // namespace
}  // namespace kg::sheet
