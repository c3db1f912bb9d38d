// Tables, auto-filters with their criteria, and slicers in the JSON workbook:
// the forms a reader accepts, what absent keys become, and its faults.
#include <gtest/gtest.h>

#include "components/engine/tests/io_sheet_fixture.h"

namespace kg::sheet::io {
namespace {

using testing::expect_read;
using testing::read_sheet_with;

// A table's twelve required keys; `extra` goes before the closing brace.
std::string table_object(const std::string& extra = "", const std::string& columns = R"([{"name": "Region", "totals": "None"}])") {
    // The two arguments are spliced in as raw text with no checking, so extra must bring its own
    // leading comma, as in , "filter": null. A key repeated through extra stays in the text twice,
    // which is how the duplicate columns fault is made.
    return R"({"id": 1, "name": "Sales", "range": [[0, 0], [9, 1]], "header_row": true, "totals_row": false, "columns": )" +
           columns +
           R"(, "style": "TableStyleMedium2", "banded_rows": true, "banded_cols": false, "first_col": false, "last_col": false, "filter_button": true)" +
           extra + "}";
}

// Elements follow the key order of table_object, since position alone tells the reader which field
// a value belongs to. The inner column is an array too, with null holding the places of
// totals_label and xml.
const char* const kTableArray12 =
    R"([1, "Sales", [[0, 0], [9, 1]], true, false, [["Region", "None", null, null]], "TableStyleMedium2", true, false, false, false, true])";

TEST(IoTablesFilters, TableDefaultsAndForms) {
    Sheet a = read_sheet_with("tables", "[" + table_object() + "]");
    ASSERT_EQ(a.tables.size(), 1u);
    const Table& t = a.tables[0];
    EXPECT_EQ(t.name, "Sales");
    EXPECT_EQ(t.range, (RangeRef{{0, 0}, {9, 1}}));
    // An absent filter key becomes an empty list, not an optional without a value. A written null
    // is a different matter: TableFaults expects it to be refused.
    EXPECT_TRUE(t.filter.empty());
    EXPECT_EQ(t.table_type, std::nullopt);
    EXPECT_EQ(t.connection_id, std::nullopt);
    // ASSERT rather than EXPECT, because the lines below index the first column and must not run
    // when the list is empty.
    ASSERT_EQ(t.columns.size(), 1u);
    EXPECT_EQ(t.columns[0].totals_label, std::nullopt);
    EXPECT_EQ(t.columns[0].xml, std::nullopt);
    // The same table as a 12-element array.
    Sheet b = read_sheet_with("tables", std::string("[") + kTableArray12 + "]");
    ASSERT_EQ(b.tables.size(), 1u);
    EXPECT_EQ(b.tables[0].name, "Sales");
    EXPECT_EQ(b.tables[0].columns[0].name, "Region");
    EXPECT_TRUE(b.tables[0].filter.empty());

    // A null table_type counts as absent, and the unknown comment key is skipped together with its
    // nested value. The column text needs the J delimiter: "=SUM(x)" contains a closing
    // parenthesis followed by a quote, which would end a plain raw string early.
    Sheet c = read_sheet_with("tables", "[" + table_object(R"(, "table_type": null, "connection_id": 7, "comment": {"a": [1, 2]})",
                                                           R"J([{"name": "Q", "totals": {"Sum": null}, "xml": {"map_id": 2, "xpath": "/r/q", "data_type": "string", "denormalized": true}}, {"name": "R", "totals": "Custom", "totals_label": "=SUM(x)"}])J") + "]");
    ASSERT_EQ(c.tables.size(), 1u);
    const Table& u = c.tables[0];
    EXPECT_EQ(u.connection_id, 7u);
    // The column spells its function as {"Sum": null}, a map from the variant name to a unit
    // value. It must read the same as the bare string "Sum".
    EXPECT_EQ(u.columns[0].totals, TotalsFunction::Sum);
    ASSERT_TRUE(u.columns[0].xml.has_value());
    EXPECT_EQ(u.columns[0].xml->xpath, "/r/q");
    EXPECT_TRUE(u.columns[0].xml->denormalized);
    EXPECT_EQ(u.columns[1].totals, TotalsFunction::Custom);
    // The label is kept as text, leading equals sign included.
    EXPECT_EQ(u.columns[1].totals_label, "=SUM(x)");
    // Empty columns: read unchanged although the range has two.
    EXPECT_TRUE(read_sheet_with("tables", "[" + table_object("", "[]") + "]").tables[0].columns.empty());
}

// The format a spreadsheet file gives a column's data cells comes back from
// the JSON workbook, for the next package saved; a column without one
// writes no key.
TEST(IoTablesFilters, ColumnDataFormatComesBack) {
    // The table is built in memory instead of being parsed, so this test covers the writer and the
    // reader as a round trip.
    Workbook wb = new_workbook();
    Table table;
    table.id = 1;
    table.name = "Sales";
    table.range = RangeRef{{0, 0}, {9, 1}};
    Style money = default_style();
    money.num_fmt = make_format_code("#,##0.00");
    // Both columns start with default fields. Only the second gets a data_format below, so the
    // text should hold that key once.
    table.columns.resize(2);
    table.columns[0].name = "Region";
    table.columns[1].name = "Amount";
    table.columns[1].data_format = money;
    wb.sheet_mut(0)->tables = {table};
    auto text = write_workbook_json(wb);
    ASSERT_TRUE(text.ok());
    // The first and last positions agree when the key occurs once, but also when it does not occur
    // at all. The has_value check on the second column, further down, rules out the latter.
    EXPECT_EQ(text->find("data_format"), text->rfind("data_format"));
    auto back = read_workbook_json(*text);
    ASSERT_TRUE(back.ok()) << back.error().text();
    const Table& t = back->sheet(0).tables.at(0);
    EXPECT_EQ(t.columns.at(0).data_format, std::nullopt);
    ASSERT_TRUE(t.columns.at(1).data_format.has_value());
    EXPECT_TRUE(*t.columns[1].data_format == money);
}

TEST(IoTablesFilters, TableFaults) {
    // Shared by the two unknown-variant rows. Names match by exact case: "sum" is refused although
    // "Sum" is in the list.
    const std::string totals_list =
        "one of `None`, `Average`, `Count`, `CountNums`, `Max`, `Min`, `Sum`, `StdDev`, `Var`, `Custom`";
    struct Case { std::string value; std::string want; };
    // The array form takes 12 to 15 elements: 11 is too short, and a 16th leaves trailing
    // characters. The length message names the full 15, not the minimum, and column 80 is the
    // bracket that closes the inner array. 4294967296 is 2^32, one more than a u32 can hold. A
    // totals map must have exactly one key with a null value, so {}, {"Sum": 1} and a map with
    // both Sum and Max all fail.
    const Case cases[] = {
        {R"([[1, "Sales", [[0, 0], [9, 1]], true, false, [], "T", true, false, false, false]])",
         "invalid length 11, expected struct Table with 15 elements at line 1 column 80"},
        {R"([[1, "Sales", [[0, 0], [9, 1]], true, false, [], "T", true, false, false, false, true, [], null, null, 5]])",
         "trailing characters"},
        {"[" + table_object(R"(, "filter": null)") + "]", "invalid type: null, expected a sequence"},
        {"[" + table_object(R"(, "columns": [])") + "]", "duplicate field `columns`"},
        {R"([{"name": "T", "style": "x"}])", "missing field `id`"},
        {"[" + table_object(R"(, "connection_id": -1)") + "]", "invalid value: integer `-1`, expected u32"},
        {"[" + table_object(R"(, "connection_id": 4294967296)") + "]",
         "invalid value: integer `4294967296`, expected u32"},
        {"[7]", "invalid type: integer `7`, expected struct Table"},
        {"[" + table_object("", R"([["Region", "None"]])") + "]",
         "invalid length 2, expected struct TableColumn with 7 elements"},
        {"[" + table_object("", R"([["Region", "None", null, null]])") + "]", ""},
        {"[" + table_object("", R"([{"name": "R", "totals": "sum"}])") + "]", "unknown variant `sum`, expected " + totals_list},
        {"[" + table_object("", R"([{"name": "R", "totals": "Total"}])") + "]",
         "unknown variant `Total`, expected " + totals_list},
        {"[" + table_object("", R"([{"name": "R", "totals": {"Sum": 1}}])") + "]",
         "invalid type: integer `1`, expected unit"},
        {"[" + table_object("", R"([{"name": "R", "totals": {"Sum": null, "Max": null}}])") + "]", "expected value"},
        {"[" + table_object("", R"([{"name": "R", "totals": 6}])") + "]", "expected value"},
        {"[" + table_object("", R"([{"name": "R", "totals": {}}])") + "]", "expected value"},
        {"[" + table_object("", R"([{"name": "R", "totals": "None", "xml": null}])") + "]", ""},
        {"[" + table_object("", R"([{"name": "R", "totals": "None", "xml": {"map_id": 1, "xpath": "", "data_type": ""}}])") + "]",
         "missing field `denormalized`"},
    };
    for (const Case& c : cases) expect_read("tables", c.value, c.want);
}

// A criterion list with one entry for column 0.
std::string one_criterion_list(const std::string& criterion) { return "[[0, " + criterion + "]]"; }

TEST(IoTablesFilters, AutoFilterAndCriteria) {
    // Rows 0 to 19 and columns 0 to 3, so column 999 in the list below lies well outside.
    const std::string r = "[[0, 0], [19, 3]]";
    Sheet none = read_sheet_with("autofilter", "null");
    EXPECT_FALSE(none.autofilter.has_value());

    // One entry for each of six criteria, mixing map payloads with the array payload of Top10 and
    // the bare boolean of AboveAverage. Custom leaves out b and Icon leaves out id, to show that
    // both are optional in map form.
    Sheet a = read_sheet_with("autofilter", R"({"range": )" + r + R"(, "criteria": [[0, {"Values": {"values": ["East", "West"], "blanks": false}}], [2, {"Custom": {"a": [">=", "10"], "and": true}}], [2, {"AboveAverage": false}], [999, {"Icon": {"set": "3TrafficLights1"}}], [1, {"FillColor": {"Theme": [4, -250]}}], [1, {"Top10": [true, true, 5]}]]})");
    ASSERT_TRUE(a.autofilter.has_value());
    const auto& c = a.autofilter->criteria;
    // The count also proves that nothing was merged or dropped, as columns 2 and 1 each appear
    // twice. The indexes below rely on the entries staying in written order, with 999 ahead of 1.
    ASSERT_EQ(c.size(), 6u);
    // std::get throws when the variant holds another alternative, so each of these lines checks
    // the kind of criterion as well as its content.
    EXPECT_EQ(std::get<FilterValues>(c[0].second).values, (std::vector<std::string>{"East", "West"}));
    const auto& custom = std::get<FilterCustom>(c[1].second);
    EXPECT_EQ(c[1].first, 2u);
    EXPECT_EQ(custom.a, (FilterCondition{">=", "10"}));
    EXPECT_FALSE(custom.b.has_value());
    EXPECT_TRUE(custom.and_);
    EXPECT_EQ(c[2].first, 2u);  // a second entry for the same column is kept, in order
    EXPECT_FALSE(std::get<FilterAboveAverage>(c[2].second).above);
    EXPECT_EQ(c[3].first, 999u);  // outside the range, read as written
    EXPECT_EQ(std::get<FilterIcon>(c[3].second).id, std::nullopt);
    EXPECT_EQ(std::get<FilterFillColor>(c[4].second).color, Color::from_theme(4, -250));
    // The array [true, true, 5] fills bottom, percent and count in that order.
    EXPECT_EQ(std::get<FilterTop10>(c[5].second).count, 5u);

    // The array forms of the record and of a variant read alike.
    Sheet b = read_sheet_with("autofilter", "[" + r + R"(, [[0, {"Values": [["East", "West"], false]}]]])");
    EXPECT_EQ(std::get<FilterValues>(b.autofilter->criteria[0].second).values,
              (std::vector<std::string>{"East", "West"}));
    // In array form b cannot be left out: null keeps its place between a and the and flag. Without
    // it, true would be read as b, which CriterionFaults shows to be an error.
    Sheet d = read_sheet_with("autofilter", "[" + r + R"(, [[0, {"Custom": [[">=", "10"], null, true]}]]])");
    EXPECT_FALSE(std::get<FilterCustom>(d.autofilter->criteria[0].second).b.has_value());
}

TEST(IoTablesFilters, CriterionFaults) {
    const std::string r = "[[0, 0], [19, 3]]";
    // Puts list in unquoted as the criteria value, so a row can pass null or a badly shaped list
    // as easily as a good one.
    auto with = [&](const std::string& list) { return R"({"range": )" + r + R"(, "criteria": )" + list + "}"; };
    const std::string variants =
        "unknown variant `Below`, expected one of `Values`, `Custom`, `Top10`, `AboveAverage`, `FillColor`, `FontColor`, `Icon`, `Dynamic`";
    struct Case { std::string value; std::string want; };
    // Columns 28 and 19 in the first two rows are the closing brace and bracket, the point where
    // the reader knows that criteria is absent. A criterion is a map with exactly one variant name
    // as its key, so {}, two variants, or a variant plus "x" all give "expected value". A bare
    // string is first looked up as a name: "Below" fails there, while "Values" and "AboveAverage"
    // are known but lack their data, and the message tells a struct variant from a newtype one.
    const Case cases[] = {
        {R"({"range": [[0, 0], [19, 3]]})", "missing field `criteria` at line 1 column 28"},
        {"[" + r + "]", "invalid length 1, expected struct AutoFilter with 2 elements at line 1 column 19"},
        {"[" + r + ", []]", ""},
        {with("null"), "invalid type: null, expected a sequence"},
        {with("[[0]]"), "invalid length 1, expected a tuple of size 2"},
        {with(R"([[0, {"AboveAverage": true}, 1]])"), "trailing characters"},
        {with(R"([{"column": 0}])"), "invalid type: map, expected a tuple of size 2"},
        {with(one_criterion_list(R"({"Custom": [[">=", "10"]]})")),
         "invalid length 1, expected struct variant FilterCriterion::Custom with 3 elements"},
        {with(one_criterion_list(R"({"Custom": [[">=", "10"], true]})")), "invalid type: boolean `true`, expected a tuple of size 2"},
        {with(one_criterion_list(R"({"Custom": {"a": ">=", "and": true}})")),
         "invalid type: string \">=\", expected a tuple of size 2"},
        {with(one_criterion_list(R"({"Custom": {"a": ["between", "1"], "and": false}})")), ""},
        {with(one_criterion_list(R"({"Top10": {"bottom": false, "percent": true}})")), "missing field `count`"},
        {with(one_criterion_list(R"({"Top10": {"bottom": false, "percent": true, "count": 4294967296}})")),
         "invalid value: integer `4294967296`, expected u32"},
        {with(one_criterion_list(R"({"Icon": ["3TrafficLights1"]})")),
         "invalid length 1, expected struct variant FilterCriterion::Icon with 2 elements"},
        {with(one_criterion_list(R"("AboveAverage")")), "invalid type: unit variant, expected newtype variant"},
        {with(one_criterion_list(R"("Values")")), "invalid type: unit variant, expected struct variant"},
        {with(one_criterion_list(R"("Below")")), variants},
        {with(one_criterion_list(R"({"values": {"values": [], "blanks": true}})")),
         "unknown variant `values`, expected one of `Values`, `Custom`, `Top10`, `AboveAverage`, `FillColor`, `FontColor`, `Icon`, `Dynamic`"},
        {with(one_criterion_list(R"({"Top10": [true, false, 5], "Icon": ["x", null]})")), "expected value"},
        {with(one_criterion_list(R"({"Values": {"values": [], "blanks": true, "blanks": false}})")), "duplicate field `blanks`"},
        {with(one_criterion_list(R"({"FontColor": "Auto"})")), ""},
        {with(one_criterion_list(R"({"FillColor": {"Rgb": 255}, "x": 1})")), "expected value"},
        {with(one_criterion_list("{}")), "expected value"},
        {with(one_criterion_list("7")), "expected value"},
        {with(one_criterion_list(R"({"Values": {"values": [], "blanks": true, "note": [1, {"a": 2}]}})")), ""},
    };
    for (const Case& c : cases) expect_read("autofilter", c.value, c.want);
}

// Carries no comma of its own, so it can stand as the value of a key or as an element of an array.
const char* const kAnchorText = R"({"cell": [2, 3], "dx": 0, "dy": 0, "width": 120, "height": 180})";

TEST(IoTablesFilters, Slicers) {
    // The selected text goes between anchor and columns and must begin with a comma. It may hold
    // any key, not just selected, and is read before the final "columns": 1.
    auto slicer = [](const std::string& selected) {
        return std::string(R"({"id": 4, "table": "Sales", "column": "Region", "caption": "Region", "anchor": )") +
               kAnchorText + selected + R"(, "columns": 1})";
    };
    // Four slicers that differ only in selected: absent, null, an empty list and one name. The
    // first two must read alike, and the third must stay distinct from them.
    Sheet a = read_sheet_with("slicers", "[" + slicer("") + ", " + slicer(R"(, "selected": null)") + ", " +
                                             slicer(R"(, "selected": [])") + ", " + slicer(R"(, "selected": ["East"])") + "]");
    ASSERT_EQ(a.slicers.size(), 4u);
    EXPECT_EQ(a.slicers[0].selected, std::nullopt);
    EXPECT_EQ(a.slicers[1].selected, std::nullopt);
    EXPECT_EQ(a.slicers[2].selected, std::vector<std::string>{});  // an empty list, not none
    EXPECT_EQ(a.slicers[3].selected, std::vector<std::string>{"East"});
    EXPECT_EQ(a.slicers[0].anchor.cell, (CellRef{2, 3}));
    // 120 has an exact float value, so plain equality is enough here.
    EXPECT_EQ(a.slicers[0].anchor.width, 120.0f);

    // All seven elements are required in array form, so null stands in for selected ahead of the
    // final column count. That count is 0 here and is still read.
    std::string array7 = std::string(R"([4, "Sales", "Region", "Region", )") + kAnchorText + ", null, 0]";
    EXPECT_EQ(read_sheet_with("slicers", "[" + array7 + "]").slicers.at(0).selected, std::nullopt);

    struct Case { std::string value; std::string want; };
    // The rows with a bad "columns" carry that key twice, but the first value fails before the
    // second is reached, so the error is about the number and not a duplicate. -1 is an invalid
    // value, being an integer out of range, while 1.5 is an invalid type. A null selected still
    // counts as seen, so a second one is a duplicate. Keys match by case: "Caption" does not
    // supply caption.
    const Case cases[] = {
        {std::string(R"([[4, "Sales", "Region", "Region", )") + kAnchorText + ", null]]",
         "invalid length 6, expected struct Slicer with 7 elements"},
        {"[" + slicer(R"(, "selected": ["East", 3])") + "]", "invalid type: integer `3`, expected a string"},
        {"[" + slicer(R"(, "columns": -1)") + "]", "invalid value: integer `-1`, expected u32"},
        {"[" + slicer(R"(, "columns": 1.5)") + "]", "invalid type: floating point `1.5`, expected u32"},
        {"[" + slicer(R"(, "selected": null, "selected": [])") + "]", "duplicate field `selected`"},
        {R"([{"id": 1, "table": "T", "column": "C", "Caption": "x", "anchor": )" + std::string(kAnchorText) +
             R"(, "columns": 1}])",
         "missing field `caption`"},
        {R"([{"table": "T"}])", "missing field `id`"},
        {"[null]", "invalid type: null, expected struct Slicer"},
    };
    for (const Case& c : cases) expect_read("slicers", c.value, c.want);
}

}  // namespace
}  // namespace kg::sheet::io
