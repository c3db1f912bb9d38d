#include <gtest/gtest.h>

#include "components/sheet-link/sheet_cells.h"

namespace kg::sheet::link {
namespace {

TEST(SheetCells, CellNamesAreBijectiveBase26) {
    EXPECT_EQ(sheet_cell_name(2, 0), "A3");
    EXPECT_EQ(sheet_cell_name(0, 25), "Z1");
    EXPECT_EQ(sheet_cell_name(0, 26), "AA1");
    EXPECT_EQ(sheet_cell_name(9, 701), "ZZ10");
    EXPECT_EQ(parse_sheet_cell_name("AA1"), (SheetCellPlace{0, 26}));
    for (const char* bad : {"b3", "B0", "$B$2", "B", "3", "B-1", "B2x", "ZZZZZZZ1", "A4294967296"})
        EXPECT_FALSE(parse_sheet_cell_name(bad)) << bad;
}

TEST(SheetCells, BuiltFromFormulasFillsAndRules) {
    EXPECT_TRUE(build_sheet_cells({}, {}, Json::array()).is_null());
    const Json built = build_sheet_cells({{1, 1, "=A1*2", DataCell::of_number(40)}, {0, 2, "=X", DataCell::empty()}},
                                         {{1, 1, 0xFF, 0xE6, 0x99}}, Json::array({Json{{"ranges", {"B2"}}}}));
    EXPECT_EQ(dump_compact(built),
              R"({"cells":{"B2":{"fill":"#ffe699","formula":"=A1*2","value":40.0},"C1":{"formula":"=X","value":null}},)"
              R"("conditionalFormats":[{"ranges":["B2"]}],"version":1})");
}

// The sheet's empty rows between the chart's rows are named as runs, and
// put back when the chart's sheet is read again; names that do not fit
// the chart's rows as they are now are left out.
TEST(SheetCells, EmptyRowsBetweenTheChartsRowsComeBack) {
    using C = DataCell;
    const std::vector<std::vector<C>> sheet = {{C{}, C::of_text("S")}, {C::of_text("a"), C::of_number(1)}, {C{}, C{}},
                                               {C::of_text("b"), C{}}, {C{}, C{}}, {C{}, C{}},
                                               {C::of_text("c"), C::of_number(3)}, {C{}, C{}}};
    const std::vector<std::uint32_t> empty = empty_sheet_rows(sheet);
    EXPECT_EQ(empty, (std::vector<std::uint32_t>{2, 4, 5}));  // the last row is no gap
    EXPECT_TRUE(empty_sheet_rows({{C{}}, {C{}}}).empty());
    const Json built = build_sheet_cells({}, {}, Json::array(), empty);
    EXPECT_EQ(dump_compact(built), R"({"cells":{},"emptyRows":["3:3","5:6"],"version":1})");

    // The chart keeps rows 0, 1, 3 and 6 of the sheet.
    const char* data = R"("isDataTransposed":false,"seriesData":[["","S"],["a",1],["b",null],["c",3]])";
    struct Case {
        const char* empty_rows;
        std::vector<std::size_t> empty_at;  // the empty rows of the grid read back
        std::size_t height;
    };
    for (const Case& c : {
             Case{R"(["3:3","5:6"])", {2, 4, 5}, 7},
             Case{R"(["3"])", {2}, 5},
             // Past the chart's last row (its data changed elsewhere): from there on left out.
             Case{R"(["3:3","9:9"])", {2}, 5},
             Case{R"(["5:5"])", {}, 4},
             // A list that does not read is left out whole.
             Case{R"(["1:2"])", {}, 4},
             Case{R"(["5:6","3:3"])", {}, 4},
             Case{R"(["3:2"])", {}, 4},
             Case{R"(["3:3",4])", {}, 4},
             Case{R"("3:3")", {}, 4},
             Case{R"(["03x"])", {}, 4},
             // More rows than a chart's grid may span on the sheet.
             Case{R"(["2:999999999"])", {}, 4},
         }) {
        const Json doc = Json::parse(std::string("{") + data + R"(,"sheetCells":{"version":1,"emptyRows":)" +
                                     c.empty_rows + "}}");
        const ChartGrid grid = sheet_grid_from_document(doc);
        ASSERT_EQ(grid.rows.size(), c.height) << c.empty_rows;
        std::vector<std::size_t> empty_at;
        for (std::size_t r = 0; r < grid.rows.size(); ++r) {
            EXPECT_EQ(grid.rows[r].size(), 2u) << c.empty_rows;
            if (grid.rows[r] == std::vector<C>(2)) empty_at.push_back(r);
        }
        EXPECT_EQ(empty_at, c.empty_at) << c.empty_rows;
        // Whatever was put back, the chart's data is what it was.
        EXPECT_EQ(series_data_from_grid(grid), doc["seriesData"]) << c.empty_rows;
    }
}

TEST(SheetCells, FormulasComeBackWhileTheirValuesStand) {
    const Json doc = Json::parse(R"({"sheetCells":{"version":1,"cells":{
        "B2":{"formula":"A1*2","value":40},
        "B3":{"formula":"=1","value":""},
        "C2":{"formula":"=2","value":41},
        "b3":{"formula":"=3","value":null},
        "B0":{"formula":"=4"},
        "A9":{"formula":"  ","value":null}}}})");
    ChartGrid grid;
    grid.rows = {{DataCell::empty(), DataCell::of_text("A"), DataCell::of_text("B")},
                 {DataCell::of_text("S"), DataCell::of_number(40 + 1e-12), DataCell::of_number(7)},
                 {DataCell::of_text("T"), DataCell::empty(), DataCell::empty()}};
    const RestoredFormulas got = read_sheet_formulas(doc, grid);
    ASSERT_EQ(got.formulas.size(), 2u);
    EXPECT_EQ(got.formulas[0].formula, "=A1*2");
    EXPECT_EQ(got.formulas[1].row, 2u);
    EXPECT_EQ(got.stale, 1u);  // C2 was 41, the chart has 7 now
    Json newer = doc;
    newer["sheetCells"]["version"] = 2;
    EXPECT_TRUE(read_sheet_formulas(newer, grid).formulas.empty());
}

TEST(SheetCells, FormulaNumbersInLabelPlacesMatchTheNamesTheChartKeeps) {
    // A formula's number in a name or category cell reaches the chart as
    // the text of that number; reopened, the formula stands while the text
    // is still the one its number writes. Grids are the documents' own.
    struct Case {
        const char* data;  // the chart's seriesData and type
        const char* cell;
        const char* value;  // the formula's stored result
        bool restored;
    };
    for (const Case& c : {
             // Bar (turned grid): categories down column A, series names along row 1.
             Case{R"("chartType":"bar","seriesData":[["","2020","2021"],["S",1,2]])", "A3", "2021", true},
             Case{R"("chartType":"bar","seriesData":[["","2020","2.5"],["S",1,2]])", "A3", "2.5", true},
             Case{R"("chartType":"bar","seriesData":[["","2020","2022"],["S",1,2]])", "A3", "2021", false},
             Case{R"("chartType":"bar","seriesData":[["","2020","2021"],["7",1,2]])", "B1", "7", true},
             // A value cell keeps numbers as numbers: a text there is a change.
             Case{R"("chartType":"bar","seriesData":[["","2020","2021"],["S",1,"2"]])", "B3", "2", false},
             // Rows as stored: series names down column A, categories along row 1.
             Case{R"("isDataTransposed":false,"seriesData":[["","10"],["S",1]])", "B1", "10", true},
             // Scatter has no label column: column A holds values.
             Case{R"("chartType":"scatter","seriesData":[["x","y"],["5",1]])", "A2", "5", false},
             Case{R"("chartType":"scatter","seriesData":[["x","3"],[5,1]])", "B1", "3", true},
         }) {
        const Json doc = Json::parse(std::string("{") + c.data + R"(,"sheetCells":{"version":1,"cells":{")" + c.cell +
                                     R"(":{"formula":"=1","value":)" + c.value + "}}}}");
        const RestoredFormulas got = read_sheet_formulas(doc, grid_from_document(doc));
        EXPECT_EQ(got.formulas.size(), c.restored ? 1u : 0u) << c.data << " " << c.cell;
        EXPECT_EQ(got.stale, c.restored ? 0u : 1u) << c.data << " " << c.cell;
    }
}

TEST(SheetCells, FillsAndRulesInsideTheUsedExtentOnly) {
    const Json doc = Json::parse(R"({"sheetCells":{"version":1,"cells":{
        "B2":{"fill":"FFE699"},"A1":{"fill":"##00ff00"},"D4":{"fill":"#abc"},"Z99":{"fill":"#000000"}},
        "conditionalFormats":[{"ranges":["$B$2:$D$9"],"k":1},{"ranges":["B2:E9"]},{"ranges":[]},{"x":1}]}})");
    const RestoredStyles got = read_sheet_styles(doc, 9, 4);
    ASSERT_EQ(got.fills.size(), 2u);
    EXPECT_EQ(got.fills[0], (SheetFill{0, 0, 0, 0xFF, 0}));
    EXPECT_EQ(got.fills[1], (SheetFill{1, 1, 0xFF, 0xE6, 0x99}));
    EXPECT_EQ(dump_compact(got.rules), R"([{"k":1,"ranges":["$B$2:$D$9"]}])");
}

// A cell's number format goes with the chart and comes back inside the
// used extent; one that is not a text, empty or longer than a format code
// is left out.
TEST(SheetCells, NumberFormatsGoAndComeBack) {
    const Json built = build_sheet_cells({}, {{1, 1, 0, 0, 0}}, Json::array(), {}, {{1, 1, "0.0%"}, {2, 0, "d-mmm"}});
    EXPECT_EQ(dump_compact(built),
              R"({"cells":{"A3":{"numberFormat":"d-mmm"},"B2":{"fill":"#000000","numberFormat":"0.0%"}},"version":1})");
    Json doc{{"sheetCells", built}};
    doc["sheetCells"]["cells"]["C1"] = Json{{"numberFormat", std::string(kMaxNumberFormatCode + 1, '0')}};
    doc["sheetCells"]["cells"]["C2"] = Json{{"numberFormat", 7}};
    doc["sheetCells"]["cells"]["A1"] = Json{{"numberFormat", ""}};
    doc["sheetCells"]["cells"]["D1"] = Json{{"numberFormat", "0"}};  // past the extent
    const RestoredStyles got = read_sheet_styles(doc, 3, 3);
    EXPECT_EQ(got.number_formats, (std::vector<SheetNumberFormat>{{1, 1, "0.0%"}, {2, 0, "d-mmm"}}));
}

// A typed error goes with the chart as its text and comes back where the
// chart still holds no value; where it holds one now, the value stands.
TEST(SheetCells, TypedErrorsComeBackWhereTheChartHoldsNoValue) {
    EXPECT_EQ(dump_compact(build_sheet_cells({}, {}, Json::array(), {}, {}, {{1, 2, "#N/A"}})),
              R"({"cells":{"C2":{"error":"#N/A"}},"version":1})");
    const Json doc = Json::parse(R"({"isDataTransposed":false,"seriesData":[["","a","b"],["S",1,null]],
        "sheetCells":{"version":1,"cells":{"C2":{"error":"#N/A"},"B2":{"error":"#DIV/0!"},"D2":{"error":"#N/A"},
        "C1":{"error":"N/A"},"A2":{"error":7}}}})");
    EXPECT_EQ(read_sheet_errors(doc, grid_from_document(doc)), (std::vector<SheetErrorCell>{{1, 2, "#N/A"}}));
}

}  // namespace
}  // namespace kg::sheet::link
