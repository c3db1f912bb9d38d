// Pivot tables, comments and hyperlinks in the JSON workbook: defaults of
// absent keys, the A1 keys of the cell maps, and the readers' faults.
#include <gtest/gtest.h>

#include "components/engine/tests/io_sheet_fixture.h"

namespace kg::sheet::io {
namespace {

using testing::expect_read;
using testing::read_sheet_with;

// Feeds small JSON fragments through the whole workbook reader and checks either the objects that
// come out or the error text. A fragment goes in as the value of one sheet key: read_sheet_with
// returns the first sheet of a document that has to read, and expect_read compares the outcome of
// one that has to fail. Both tests make their successful reads first and then run a table of
// rejected fragments.
TEST(IoPivotsComments, PivotDefaults) {
    // Five records, checked by index below: an empty object, a short array filled by position (id,
    // then name), an object with an explicit null, an empty array, and an object with nested
    // fields. Whatever a record leaves out takes its default, so [7, "Sales"] still gets the
    // default style.
    Sheet a = read_sheet_with("pivots", R"([{}, [7, "Sales"], {"grand_totals_rows": false, "values_position": null}, [], {"layout": {"Tabular": null}, "values_position": 18446744073709551615, "rows": [{}], "values": [{"func": "Average"}], "filters": [{"selected": null}, {"selected": []}], "last_range": [[0, 0], [3, 3]], "anchor": [2, 4]}])");
    ASSERT_EQ(a.pivots.size(), 5u);
    const PivotTable& d = a.pivots[0];
    EXPECT_EQ(d.id, 0u);
    EXPECT_EQ(d.name, "PivotTable1");
    EXPECT_EQ(d.style, "PivotStyleLight16");
    EXPECT_EQ(d.layout, PivotLayout::Compact);
    EXPECT_TRUE(d.grand_totals_rows && d.grand_totals_cols && d.subtotals && d.subtotals_top && d.show_headers);
    EXPECT_FALSE(d.values_on_rows);
    EXPECT_EQ(d.anchor, (CellRef{0, 0}));
    EXPECT_TRUE(d.rows.empty() && d.columns.empty() && d.values.empty() && d.filters.empty() &&
                d.calculated_fields.empty());
    EXPECT_EQ(d.last_range, std::nullopt);
    EXPECT_EQ(d.values_position, std::nullopt);
    EXPECT_EQ(a.pivots[1].id, 7u);
    EXPECT_EQ(a.pivots[1].name, "Sales");
    EXPECT_EQ(a.pivots[1].style, "PivotStyleLight16");
    EXPECT_FALSE(a.pivots[2].grand_totals_rows);
    EXPECT_TRUE(a.pivots[2].grand_totals_cols && a.pivots[2].subtotals && a.pivots[2].subtotals_top);
    EXPECT_EQ(a.pivots[3].name, "PivotTable1");
    const PivotTable& e = a.pivots[4];
    EXPECT_EQ(e.layout, PivotLayout::Tabular);
    // This is 2^64 - 1, which neither a signed 64-bit integer nor a double holds exactly, so the
    // value has to be read as unsigned.
    EXPECT_EQ(e.values_position, 18446744073709551615u);
    ASSERT_EQ(e.rows.size(), 1u);
    EXPECT_EQ(e.rows[0].source_col, "");
    EXPECT_EQ(e.rows[0].sort, PivotSort::Asc);
    EXPECT_EQ(e.rows[0].date_group, PivotDateGroup::None);
    EXPECT_EQ(e.values.at(0).func, PivotFunc::Average);
    // A null selection and an empty one stay apart: null reads as no value, [] as a list without
    // entries.
    EXPECT_EQ(e.filters.at(0).selected, std::nullopt);
    EXPECT_EQ(e.filters.at(1).selected, std::vector<std::string>{});
    EXPECT_EQ(e.last_range, (RangeRef{{0, 0}, {3, 3}}));
    EXPECT_EQ(e.anchor, (CellRef{2, 4}));

    struct Case { std::string value; std::string want; };
    // None of these expected texts holds " at line ", so expect_read compares the message alone.
    // An id has to fit 32 bits, and 4294967296 (2^32) is the first value too large. Null is
    // accepted for values_position above but not for rows, which has to be absent or a list.
    const Case cases[] = {
        {R"([{"id": -1}])", "invalid value: integer `-1`, expected u32"},
        {R"([{"id": 4294967296}])", "invalid value: integer `4294967296`, expected u32"},
        {R"([{"values_position": -2}])", "invalid value: integer `-2`, expected usize"},
        {R"([{"values": [{"func": "Median"}]}])",
         "unknown variant `Median`, expected one of `Sum`, `Count`, `Average`, `Max`, `Min`, `Product`, "
         "`CountNumbers`, `StdDev`, `StdDevP`, `Var`, `VarP`"},
        {R"([{"layout": "Grid"}])", "unknown variant `Grid`, expected one of `Compact`, `Outline`, `Tabular`"},
        {R"([{"name": "a", "name": "b"}])", "duplicate field `name`"},
        {R"([{"rows": null}])", "invalid type: null, expected a sequence"},
        {R"([{"rows": [7]}])", "invalid type: integer `7`, expected struct PivotField"},
        {R"(["x"])", "invalid type: string \"x\", expected struct PivotTable"},
    };
    for (const Case& c : cases) expect_read("pivots", c.value, c.want);
}

TEST(IoPivotsComments, CommentsAndHyperlinks) {
    const char* note = R"({"author": "Ann", "text": "Check", "replies": [], "threaded": false, "resolved": false, "visible": true})";
    // Four keys name three cells, since cell references count from zero: b3 and B3 are {2, 1},
    // $C$2 is {1, 2} and A10 is {9, 0}. The array form goes by position, with dates as its seventh
    // element.
    Sheet a = read_sheet_with("comments", std::string(R"({"b3": )") + note + R"(, "$C$2": ["Bo", "Thread", [["Cy", "Yes"]], true, false, false, ["2024-01-02T03:04:05", "2024-01-03T00:00:00"]], "B3": )" + note + R"(, "A10": )" + note + "}");
    ASSERT_EQ(a.comments.size(), 3u);
    // "B3" and "b3" name one cell: the key that sorts last ("b3") wins.
    EXPECT_EQ(a.comments.at(CellRef{2, 1}).author, "Ann");
    EXPECT_TRUE(a.comments.at(CellRef{2, 1}).dates.empty());
    const Comment& t = a.comments.at(CellRef{1, 2});
    EXPECT_TRUE(t.threaded);
    ASSERT_EQ(t.replies.size(), 1u);
    EXPECT_EQ(t.replies[0], (std::pair<std::string, std::string>{"Cy", "Yes"}));
    EXPECT_EQ(t.dates.size(), 2u);
    EXPECT_TRUE(a.comments.count(CellRef{9, 0}));

    // XFD1048576 is the last cell of a sheet, {1048575, 16383}. An object may leave out tooltip
    // and external; an array may stop after the tooltip but not before it, as the one-element case
    // below shows.
    Sheet h = read_sheet_with("hyperlinks", R"({"A1": {"target": "https://example.com"}, "XFD1048576": ["Sheet2!A1", null], "D4": ["x", "tip", true]})");
    ASSERT_EQ(h.hyperlinks.size(), 3u);
    EXPECT_EQ(h.hyperlinks.at(CellRef{0, 0}).tooltip, std::nullopt);
    EXPECT_FALSE(h.hyperlinks.at(CellRef{0, 0}).external);
    EXPECT_EQ(h.hyperlinks.at(CellRef{1048575, 16383}).target, "Sheet2!A1");
    EXPECT_TRUE(h.hyperlinks.at(CellRef{3, 3}).external);

    struct Case { std::string key; std::string value; std::string want; };
    // The two cell reference cases with a position point at the closing brace of the map, not at
    // the bad key: in the first fragment, 20 characters long, that is column 20. XFE1 and A1048577
    // lie one column and one row past the limits.
    const Case cases[] = {
        {"comments", R"({"B3": {"author": "a", "text": "", "replies": [], "threaded": false, "resolved": false}})",
         "missing field `visible`"},
        {"comments", R"({"B3": ["a", "", [["a"]], false, false, false]})", "invalid length 1, expected a tuple of size 2"},
        {"comments", R"({"B3": ["a", "", [{"author": "a", "text": "b"}], false, false, false]})",
         "invalid type: map, expected a tuple of size 2"},
        {"comments", R"({"B3": ["a", "", [["a", "b", "c"]], false, false, false]})", "trailing characters"},
        {"comments", R"({"B3": ["a", "", [], false, false]})", "invalid length 5, expected struct Comment with 10 elements"},
        {"hyperlinks", R"({"B3": {"tooltip": "x"}})", "missing field `target`"},
        {"hyperlinks", R"({"B3": ["Sheet2!A1"]})", "invalid length 1, expected struct Hyperlink with 4 elements"},
        {"hyperlinks", R"({"B7x": ["x", null]})", "invalid cell reference `B7x` at line 1 column 20"},
        {"hyperlinks", R"({"A1": ["x", null], "7B": ["x", null]})", "invalid cell reference `7B` at line 1 column 38"},
        {"hyperlinks", R"({"Sheet1!B3": ["x", null]})", "invalid cell reference `Sheet1!B3`"},
        {"hyperlinks", R"({"B3:C4": ["x", null]})", "invalid cell reference `B3:C4`"},
        {"hyperlinks", R"({"A0": ["x", null]})", "invalid cell reference `A0`"},
        {"hyperlinks", R"({"XFE1": ["x", null]})", "invalid cell reference `XFE1`"},
        {"hyperlinks", R"({"A1048577": ["x", null]})", "invalid cell reference `A1048577`"},
        {"hyperlinks", R"({" B3": ["x", null]})", "invalid cell reference ` B3`"},
        {"hyperlinks", R"({"": ["x", null]})", "invalid cell reference ``"},
        {"hyperlinks", R"([])", "invalid type: sequence, expected a map"},
    };
    for (const Case& c : cases) expect_read(c.key, c.value, c.want);
}

}  // namespace
}  // namespace kg::sheet::io
