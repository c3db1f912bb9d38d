/*
 * Tests the way from a grid of spreadsheet cells to a chart document. A grid is checked for shape,
 * squared or transposed, and read in rows or columns as series; applying it to a document then
 * writes data, colours, number formats and the link. Applying also stores a fingerprint in the
 * link passed in, so the order of calls on one link and document matters in the tests for changes.
 * The grids are small enough to trace by hand.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/excel-link/range_mapping.h"

namespace kg::addin::excel {
namespace {

GridCell T(const char* s) { return GridCell::of_text(s); }
GridCell N(double v) { return GridCell::of_number(v); }

// Q1, Q2 along the top, North, South, East down the side.
RangeGrid regions() {
    return grid_from_values({{GridCell{}, T("Q1"), T("Q2")},
                             {T("North"), N(1), N(2)},
                             {T("South"), N(3), N(4)},
                             {T("East"), N(5), N(6)}});
}

TEST(RangeMapping, ShapeChecks) {
    // A single row is refused however many columns it has.
    EXPECT_EQ(check_range_shape(grid_from_values({{N(1), N(2), N(3), N(4), N(5)}})),
              "Select at least two rows and two columns: names along one edge and numbers next to them.");
    // Two by two is the smallest shape accepted, and it needs no texts as names.
    EXPECT_FALSE(check_range_shape(grid_from_values({{N(1), N(2)}, {N(3), N(4)}})));
    // The cells are empty, so it is the dimensions that count here, not the content: 201 rows are
    // one too many, while 200 by 200 below still passes.
    RangeGrid tall = grid_from_values(std::vector<std::vector<GridCell>>(201, std::vector<GridCell>(3)));
    EXPECT_EQ(check_range_shape(tall), "The range is 201 \u00d7 3 cells; a chart takes at most 200 \u00d7 200.");
    EXPECT_FALSE(check_range_shape(grid_from_values(std::vector<std::vector<GridCell>>(200, std::vector<GridCell>(200)))));
}

// Rows become columns with their formats and colours; a short row's missing
// cells come over empty, in the General format; the range's size turns too.
TEST(RangeMapping, TransposeTurnsValuesFormatsColoursAndTheRangeSize) {
    RangeGrid grid;
    grid.values = {{T("a"), T("b"), T("c")}, {T("d")}};
    grid.number_formats = {{"0.0", "General", "0%"}, {"@"}};
    grid.colours = {{"#ff0000", std::nullopt, "#00ff00"}, {"#0000ff"}};
    // The size of the whole range, kept apart from the cells held: here 2 by 300, though the
    // longest row has three cells.
    grid.range_size = std::pair<std::uint64_t, std::uint64_t>{2, 300};
    const RangeGrid t = transpose_grid(grid);
    ASSERT_EQ(t.values.size(), 3u);
    std::string texts;
    // Writes a dot for an empty cell and a bar after a row. The second source row has one cell, so
    // d joins a in the first row, and b and c get empty neighbours.
    for (const auto& row : t.values) {
        for (const GridCell& c : row) texts += c.kind == GridCell::Kind::Empty ? "." : c.text;
        texts += '|';
    }
    EXPECT_EQ(texts, "ad|b.|c.|");
    EXPECT_EQ(t.number_formats, (std::vector<std::vector<std::string>>{{"0.0", "@"}, {"General", "General"}, {"0%", "General"}}));
    EXPECT_EQ(t.colours, (std::vector<std::vector<std::optional<std::string>>>{
                             {"#ff0000", "#0000ff"}, {std::nullopt, std::nullopt}, {"#00ff00", std::nullopt}}));
    EXPECT_EQ(t.range_size, (std::pair<std::uint64_t, std::uint64_t>{300, 2}));
    // The message reports 300 rows from range_size, not the three rows of values, so a range read
    // in part is still refused.
    EXPECT_EQ(check_range_shape(t), "The range is 300 \u00d7 2 cells; a chart takes at most 200 \u00d7 200.");
}

TEST(RangeMapping, OrientationDecidesTheSeries) {
    // Columns makes a series of each data column, named by the top row; Rows makes one of each
    // data row, named by the first column.
    EXPECT_EQ(orientation_summary(regions(), LinkOrientation::Columns), "2 series: Q1, Q2");
    EXPECT_EQ(orientation_summary(regions(), LinkOrientation::Rows), "3 series: North, South, East");
    const RangeGrid wide = grid_from_values({{GridCell{}, T("A"), T("B"), T("C"), T("D")},
                                             {T("X"), N(1), N(2), N(3), N(4)},
                                             {T("Y"), N(1), N(2), N(3), N(4)}});
    EXPECT_EQ(orientation_summary(wide, LinkOrientation::Rows), "2 series: X, Y");
    // Three names are spelled out and the rest counted, so four series end in "and 1 more".
    EXPECT_EQ(orientation_summary(wide, LinkOrientation::Columns), "4 series: A, B, C and 1 more");
    const Json doc = Json::object();
    // The result has one series per line in both orientations, below a line of category names. In
    // columns the grid is therefore turned: Q1 collects 1, 3, 5 from three source rows.
    EXPECT_EQ(dump_compact(series_data_for_grid(doc, regions(), LinkOrientation::Columns)),
              R"([["","North","South","East"],["Q1",1,3,5],["Q2",2,4,6]])");
    EXPECT_EQ(dump_compact(series_data_for_grid(doc, regions(), LinkOrientation::Rows)),
              R"([["","Q1","Q2"],["North",1,2],["South",3,4],["East",5,6]])");
}

TEST(RangeMapping, NormalisesCells) {
    using K = kg::sheet::link::DataCell::Kind;
    EXPECT_EQ(normalise_cell(GridCell::of_bool(true)).text, "TRUE");
    EXPECT_EQ(normalise_cell(GridCell::of_bool(false)).text, "FALSE");
    EXPECT_EQ(normalise_cell(GridCell::error()).kind, K::Empty);
    // A text of blanks alone counts as empty, but a text with content keeps its outer blanks, as
    // the next check shows.
    EXPECT_EQ(normalise_cell(T(" \t ")).kind, K::Empty);
    EXPECT_EQ(normalise_cell(T(" 12 ")).text, " 12 ");
    // JSON has no way to write infinity, so such a number becomes an empty cell.
    EXPECT_EQ(normalise_cell(N(std::numeric_limits<double>::infinity())).kind, K::Empty);
}

TEST(RangeMapping, TakesColoursAndFormatsOver) {
    RangeGrid grid = regions();
    // The white of the name must not become the series colour; the legend below takes the blue of
    // the value.
    grid.colours[0][1] = "#FFFFFF";  // Q1's name white, its first value blue
    grid.colours[1][1] = "#0000ff";
    for (auto& row : grid.number_formats)
        for (auto& f : row) f = "#,##0.0";
    // Only the axis with the id primaryRange may get the format. The entry 3 is not an object and
    // has to be passed over without an error.
    Json doc = Json::parse(R"({"legend":{"colors":["#111111"]},
        "axes":{"a":{"id":"primaryRange"},"b":{"id":"other"},"c":3}})");
    ExcelLink link = new_excel_link("kgx_1", "", "C:\\x.xlsx", "S", "$A$1:$C$4", LinkOrientation::Columns);
    const RangeMapping m = apply_range_to_document(doc, grid, link, "2025-01-02T03:04:05Z");
    EXPECT_EQ(m.coloured_series, 1);
    EXPECT_EQ(m.applied_format, "#,##0.0");
    EXPECT_TRUE(m.changed);
    EXPECT_EQ(doc["legend"]["colors"], Json::parse(R"(["#0000ff"])"));
    EXPECT_EQ(doc["seriesDataColors"][1], Json::parse(R"([null,"#0000ff",null,null])"));
    EXPECT_EQ(doc["annotations"]["dataLabels"]["numberFormat"]["customFormat"]["decimalPlaces"], 1);
    EXPECT_EQ(doc["annotations"]["totals"]["numberFormat"], doc["annotations"]["dataLabels"]["numberFormat"]);
    EXPECT_EQ(doc["axes"]["a"]["labels"]["numberFormat"], doc["annotations"]["dataLabels"]["numberFormat"]);
    EXPECT_FALSE(doc["axes"]["b"].contains("labels"));
    EXPECT_EQ(doc["origin"]["lastUpdated"], "2025-01-02T03:04:05Z");
    // The fingerprint is the same in the returned mapping and in the link stored in the document.
    EXPECT_EQ(read_excel_link(doc)->fingerprint, m.fingerprint);

    // The third series alone coloured: the list grows with a null between.
    RangeGrid third = grid_from_values({{GridCell{}, T("a"), T("b"), T("c")}, {T("x"), N(1), N(2), N(3)}});
    // The fill is on the name cell and no value has one, so here the name does give the series its
    // colour.
    third.colours[0][3] = "#00ff00";
    Json doc2 = Json::parse(R"({"legend":{"colors":["#111111"]},"seriesDataColors":[]})");
    ExcelLink link2 = new_excel_link("kgx_2", "", "", "", "", LinkOrientation::Columns);
    apply_range_to_document(doc2, third, link2, std::nullopt);
    // The first entry was there before and stays, since series a brings no colour of its own.
    EXPECT_EQ(doc2["legend"]["colors"], Json::parse(R"(["#111111",null,"#00ff00"])"));
    // No fill anywhere: the colours go.
    Json doc3 = Json::parse(R"({"seriesDataColors":[[1]]})");
    apply_range_to_document(doc3, regions(), link2, std::nullopt);
    EXPECT_FALSE(doc3.contains("seriesDataColors"));
    EXPECT_FALSE(doc3.contains("annotations"));  // General applies no format
}

TEST(RangeMapping, FingerprintTellsWhatChanged) {
    Json doc = Json::object();
    ExcelLink link = new_excel_link("kgx_1", "", "", "", "", LinkOrientation::Rows);
    const RangeGrid grid = regions();
    // The first call fills an empty document; the second meets its own result and must report no
    // change.
    EXPECT_TRUE(apply_range_to_document(doc, grid, link, std::nullopt).changed);
    EXPECT_FALSE(apply_range_to_document(doc, grid, link, std::nullopt).changed);
    // Applying has put the fingerprint into link, so computing it anew from the same grid must
    // give the same text.
    EXPECT_EQ(range_fingerprint(doc, grid, LinkOrientation::Rows).current, link.fingerprint);

    RangeGrid edited = grid;
    edited.values[1][1] = N(99);
    EXPECT_FALSE(range_fingerprint(doc, edited, LinkOrientation::Rows).matches(link.fingerprint));
    RangeGrid percent = grid;
    // The value stays the same here; a different format on a number is enough to alter the
    // fingerprint.
    percent.number_formats[1][1] = "0%";
    EXPECT_FALSE(range_fingerprint(doc, percent, LinkOrientation::Rows).matches(link.fingerprint));

    // The grid still matches the link's fingerprint, so the report of a change cannot rest on that
    // alone: the document's data has to be compared as well.
    doc["seriesData"] = Json::parse("[[1]]");  // changed by hand, range the same
    EXPECT_TRUE(apply_range_to_document(doc, grid, link, std::nullopt).changed);
    // Texts only: no format in the fingerprint, none applied.
    Json texts = Json::object();
    ExcelLink l2 = new_excel_link("k", "", "", "", "", LinkOrientation::Rows);
    EXPECT_FALSE(apply_range_to_document(texts, grid_from_values({{T("a"), T("b")}, {T("c"), T("d")}}), l2, std::nullopt)
                     .applied_format);
}

// The colours follow the data cell by cell, whichever way the series run:
// an empty row inside the range and an empty column at its end, which the
// data leaves out in columns (in rows the empty row is an empty series, the
// column is left out), take their fills with them.
TEST(RangeMapping, ColoursSitBesideTheirValues) {
    RangeGrid grid = grid_from_values({{GridCell{}, T("A"), T("B"), GridCell{}},
                                       {T("X"), N(1), N(2), GridCell{}},
                                       {GridCell{}, GridCell{}, GridCell{}, GridCell{}},
                                       {T("Y"), N(3), N(4), GridCell{}}});
    // The value 4 occurs once in the grid, so the loop below can find its place by value. In
    // columns it sits at [2][2], in rows at [3][2], as the empty row counts as a series there.
    grid.colours[3][2] = "#0000ff";  // the 4
    grid.colours[2][1] = "#ff0000";  // in the empty row
    grid.colours[1][3] = "#00ff00";  // in the empty column
    for (const auto orientation : {LinkOrientation::Columns, LinkOrientation::Rows}) {
        SCOPED_TRACE(std::string(orientation_word(orientation)));
        Json doc = Json::object();
        ExcelLink link = new_excel_link("k", "", "", "", "", orientation);
        apply_range_to_document(doc, grid, link, std::nullopt);
        const Json& data = doc["seriesData"];
        const Json& colours = doc["seriesDataColors"];
        // Sizes are asserted before the indexing, so a mismatch ends the test instead of reading
        // past an array.
        ASSERT_EQ(colours.size(), data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            ASSERT_EQ(colours[i].size(), data[i].size()) << i;
            for (std::size_t j = 0; j < data[i].size(); ++j) {
                // In rows the empty series keeps its fill, at its value of A.
                const bool red = orientation == LinkOrientation::Rows && i == 2 && j == 1;
                const Json expected = data[i][j] == 4 ? Json("#0000ff") : red ? Json("#ff0000") : Json(nullptr);
                EXPECT_EQ(colours[i][j], expected) << i << "," << j;
            }
        }
    }
}

TEST(RangeMapping, SquaresAndColourTexts) {
    RangeGrid g;
    // Ragged on purpose: rows of 3, 1 and 2 cells, with a single format row of 5. The widest value
    // row sets the width, so the formats are cut to 3 and the missing rows are filled with
    // General.
    g.values = {std::vector<GridCell>(3), std::vector<GridCell>(1), std::vector<GridCell>(2)};
    g.number_formats = {std::vector<std::string>(5, "0")};
    g = square_grid(std::move(g));
    ASSERT_EQ(g.number_formats.size(), 3u);
    EXPECT_EQ(g.number_formats[0], std::vector<std::string>(3, "0"));
    EXPECT_EQ(g.number_formats[2], std::vector<std::string>(3, "General"));
    EXPECT_EQ(g.values[1].size(), 3u);
    EXPECT_EQ(g.colours.size(), 3u);
    // Red is in the low byte of the number: 255 is 0x0000FF and gives red, 16711680 is 0xFF0000
    // and gives blue.
    EXPECT_EQ(excel_color_text(255), "#ff0000");
    EXPECT_EQ(excel_color_text(16711680), "#0000ff");
}

}  // namespace
}  // namespace kg::addin::excel
