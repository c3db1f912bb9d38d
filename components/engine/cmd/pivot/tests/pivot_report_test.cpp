// Report builds: the grid a definition gives over a small sales list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "components/engine/cmd/pivot/pivot_report.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// The remaining settings keep their defaults; the default sort lists items in ascending order, so
// Aue comes before Bonn.
PivotField report_field(const char* name) {
    PivotField f;
    f.source_col = name;
    return f;
}

// Sheet1 A1:D6: Region, City, Year, Sales.
Workbook report_book() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const char* head[] = {"Region", "City", "Year", "Sales"};
    for (std::uint32_t c = 0; c < 4; ++c) set_cell_at(s, 0, c, Cell{Value::text(head[c]), nullptr, 0});
    const struct {
        const char* region;
        const char* city;
        double year, sales;
    } rows[] = {{"East", "Bonn", 2023, 10}, {"West", "Kiel", 2023, 5}, {"EAST", "Aue", 2024, 20},
                {"East", "Bonn", 2024, 30}, {"West", "Kiel", 2024, 15}};
    std::uint32_t r = 1;
    // The sums behind the expected grids are East 10 + 20 + 30 = 60, with "EAST" counted in, West
    // 5 + 15 = 20, and 80 in all. By year they are 15 for 2023 and 65 for 2024.
    for (const auto& row : rows) {
        set_cell_at(s, r, 0, Cell{Value::text(row.region), nullptr, 0});
        set_cell_at(s, r, 1, Cell{Value::text(row.city), nullptr, 0});
        set_cell_at(s, r, 2, Cell{Value::number(row.year), nullptr, 0});
        set_cell_at(s, r, 3, Cell{Value::number(row.sales), nullptr, 0});
        ++r;
    }
    return wb;
}

PivotTable definition() {
    // The definition has no fields yet, and its default name is the one seen in the placeholder
    // text.
    PivotTable p = new_pivot_table();
    p.source = "Sheet1!A1:D6";
    return p;
}

PivotValue value_field(const char* field, PivotFunc func, const char* caption) {
    PivotValue v;
    v.source_col = field;
    v.func = func;
    v.name = caption;
    return v;
}

// %g keeps six significant digits, so 120 / 6071 reads as 0.0197661. Values other than text, error
// or number give an empty text, which is how blank cells appear in the grids.
std::string cell_text(const ReportCell& c) {
    const Value& v = c.value;
    if (v.is_text()) return v.as_text();
    if (v.is_error()) return std::string(cell_error_text(v.as_error()));
    if (v.is_number()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v.as_number());
        return buf;
    }
    return "";
}

// One text per grid row: the row role, then the cells separated by "|".
std::vector<std::string> dump(const PivotReport& report) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < report.grid.rows.size(); ++r) {
        // In the expected grids the role in front is 0 for an item row, 1 for an outer item in
        // compact layout, 2 for a filter, 3 for the blank row after the filters, 4 for a header, 6
        // for a subtotal, 7 for the grand total and 8 for the placeholder.
        std::string s = std::to_string(report.grid.row_roles[r]) + ":";
        for (std::size_t c = 0; c < report.grid.rows[r].size(); ++c) s += (c ? "|" : "") + cell_text(report.grid.rows[r][c]);
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> built(const PivotTable& p) {
    const Workbook wb = report_book();
    auto report = build_pivot_report(wb, p, 0);
    // A failed build becomes a grid of one line holding the message, so tests compare errors and
    // grids in the same way.
    if (!report.ok()) return {report.error()};
    return dump(*report);
}

using Grid = std::vector<std::string>;


TEST(PivotValueFieldFormat, PercentRankCountAndSourceColumnRules) {
    // The list holds one format per source column, and the column index in each case points into
    // it.
    const std::vector<std::string> formats = {"General", "#,##0.00", ""};
    const auto field = [](PivotFunc func, PivotShowAs show_as, std::optional<std::string> own) {
        PivotValue v;
        v.func = func;
        v.show_as = show_as;
        v.number_format = std::move(own);
        return v;
    };
    struct Case {
        PivotValue value;
        std::optional<std::size_t> column;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {field(PivotFunc::Sum, PivotShowAs::PercentOfRowTotal, std::nullopt), 1, "0.00%"},
        {field(PivotFunc::Sum, PivotShowAs::PercentOfGrandTotal, "0%"), 1, "0%"},
        {field(PivotFunc::Sum, PivotShowAs::Rank, std::nullopt), 1, std::nullopt},
        {field(PivotFunc::Count, PivotShowAs::Normal, std::nullopt), 1, std::nullopt},
        {field(PivotFunc::Sum, PivotShowAs::Normal, std::nullopt), 1, "#,##0.00"},
        {field(PivotFunc::Average, PivotShowAs::Normal, "0.0"), 1, "0.0"},
        {field(PivotFunc::Sum, PivotShowAs::Normal, std::nullopt), 0, std::nullopt},             // General
        {field(PivotFunc::Sum, PivotShowAs::Normal, std::nullopt), 2, std::nullopt},             // no format
        {field(PivotFunc::Sum, PivotShowAs::Normal, std::nullopt), std::nullopt, std::nullopt},  // calculated
        {field(PivotFunc::Sum, PivotShowAs::Normal, std::nullopt), 7, std::nullopt},             // past the list
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A format set on the value field itself wins, even over the percent default. Without one,
        // percent modes give 0.00%, while ranks and counts give nothing, since the source column's
        // format would not suit them. Other values take the column's format, unless it is General,
        // empty or out of range.
        EXPECT_EQ(value_field_format(cases[i].value, cases[i].column, formats), cases[i].want) << "case " << i;
    }
}

TEST(PivotReport, PlaceholderAndLoneValue) {
    PivotTable p = definition();
    EXPECT_EQ(built(p), (Grid{"8:PivotTable1 \u2014 choose fields"}));
    p.values = {value_field("Sales", PivotFunc::Sum, "Sum of Sales")};
    EXPECT_EQ(built(p), (Grid{"4:Sum of Sales", "0:80"}));
    // The selection matches West in spite of its case and is shown as given. Only 5 + 15 = 20
    // passes. Every row is padded to the width of the widest, hence the trailing separators.
    p.filters = {PivotFilter{"Region", std::vector<std::string>{"west"}}};
    EXPECT_EQ(built(p), (Grid{"2:Region|west", "3:|", "4:Sum of Sales|", "0:20|"}));
    p.values.clear();
    EXPECT_EQ(built(p), (Grid{"2:Region|west", "3:|", "8:PivotTable1 \u2014 choose fields|"}));
}

TEST(PivotReport, RowsInEachLayout) {
    PivotTable p = definition();
    p.rows = {report_field("region"), report_field("City")};
    p.values = {value_field("Sales", PivotFunc::Sum, "Sum of Sales")};
    // Texts differing in case are one item, labelled as first met (East).
    EXPECT_EQ(built(p), (Grid{"4:Row Labels|Sum of Sales", "1:East|60", "0:Aue|20", "0:Bonn|40", "1:West|20",
                              "0:Kiel|20", "7:Grand Total|80"}));
    // Compact puts both fields in one column with each sum on the outer item's row. Tabular gives
    // each field a column headed with the name as the definition spells it, shows the outer item
    // once and puts its subtotal below.
    p.layout = PivotLayout::Tabular;
    p.rows[0].sort = PivotSort::Desc;
    EXPECT_EQ(built(p), (Grid{"4:region|City|Sum of Sales", "0:West|Kiel|20", "6:West Total||20", "0:East|Aue|20",
                              "0:|Bonn|40", "6:East Total||60", "7:Grand Total||80"}));
}

// A field's own settings: its name in the headers and the filter rows, its
// items in a manual order (items it does not list after them), and its
// subtotals switched off while the table's are on.
TEST(PivotReport, FieldsNamesManualOrderAndOwnSubtotals) {
    PivotTable p = definition();
    p.layout = PivotLayout::Tabular;
    p.rows = {report_field("Region"), report_field("City")};
    // With sorting off, item_order decides. It is matched without regard to case, and East, which
    // it does not list, comes after West.
    p.rows[0].sort = PivotSort::None;
    p.rows[0].name = "Area";
    p.rows[0].item_order = {"west"};
    p.rows[0].subtotals = false;
    p.rows[1].sort = PivotSort::None;
    p.rows[1].item_order = {"Kiel", "Bonn", "Aue"};
    p.values = {value_field("Sales", PivotFunc::Sum, "Sum of Sales")};
    p.filters = {PivotFilter{"Year", std::nullopt, "When"}};
    EXPECT_EQ(built(p), (Grid{"2:When|(All)|", "3:||", "4:Area|City|Sum of Sales", "0:West|Kiel|20", "0:East|Bonn|40",
                              "0:|Aue|20", "7:Grand Total||80"}));
    // Once reset, the field would follow the table's setting, which is off on the next line.
    p.rows[0].subtotals.reset();
    p.subtotals = false;
    p.rows[0].subtotal_funcs = {PivotFunc::Count};  // its own functions: it has subtotals
    const Grid with = built(p);
    EXPECT_NE(std::find(with.begin(), with.end(), "6:West Total||20"), with.end());
}

TEST(PivotReport, ColumnsWithSubtotalsAndGrandTotals) {
    PivotTable p = definition();
    // Each column field adds a header row, and a region's subtotal column follows its cities. Aue
    // has no sale in 2023, so that cell is blank rather than 0.
    p.rows = {report_field("Year")};
    p.columns = {report_field("Region"), report_field("City")};
    p.values = {value_field("Sales", PivotFunc::Sum, "Sum of Sales")};
    // A subtotal column is labelled on its item's own level; the grand total on the first.
    EXPECT_EQ(built(p), (Grid{"4:Sum of Sales|Column Labels|||||", "4:|East||East Total|West|West Total|Grand Total",
                              "4:Row Labels|Aue|Bonn||Kiel||",
                              "0:2023||10|10|5|5|15", "0:2024|20|30|50|15|15|65",
                              "7:Grand Total|20|40|60|20|20|80"}));
    // Two values add a level of their own under each region, and the grand total is repeated for
    // each value. For 2024, East shows 20 + 30 = 50 from 2 records.
    p.values.push_back(value_field("Sales", PivotFunc::Count, "Count of Sales"));
    p.columns.pop_back();
    p.subtotals = false;
    EXPECT_EQ(built(p), (Grid{"4:|Column Labels|||||", "4:|East||West||Total Sum of Sales|Total Count of Sales",
                              "4:Row Labels|Sum of Sales|Count of Sales|Sum of Sales|Count of Sales||",
                              "0:2023|10|1|5|1|15|2", "0:2024|50|2|15|1|65|3", "7:Grand Total|60|3|20|2|80|5"}));
}

TEST(PivotReport, ShowAsModes) {
    PivotTable p = definition();
    p.rows = {report_field("Region")};
    p.columns = {report_field("Year")};
    p.values = {value_field("Sales", PivotFunc::Sum, "Share")};
    p.values[0].show_as = PivotShowAs::PercentOfRowTotal;
    const Grid row_share = built(p);
    // 2023 has 15 of 80, which is 0.1875, and 2024 has 65 of 80, which is 0.8125.
    EXPECT_EQ(row_share.back(), "7:Grand Total|0.1875|0.8125|1");  // the grand total column divides by itself
    p.values[0].show_as = PivotShowAs::Rank;
    // The largest value ranks first: East beats West by 10 to 5, 50 to 15 and 60 to 20.
    EXPECT_EQ(built(p)[2], "0:East|1|1|1");
    EXPECT_EQ(built(p).back(), "7:Grand Total|||");  // no rank without a row path
    p.values[0].show_as = PivotShowAs::RunningTotal;
    // The total runs down the rows within each column: 10 + 5 = 15, 50 + 15 = 65 and 60 + 20 = 80.
    EXPECT_EQ(built(p)[3], "0:West|15|65|80");
}

TEST(PivotReport, CalculatedFieldsOnEachCellsSums) {
    PivotTable p = definition();
    p.rows = {report_field("Region")};
    // PerYear uses Double, so one calculated field may build on another. The cell reference in the
    // third formula does not compile.
    p.calculated_fields = {{"Double", "=Sales*2"}, {"PerYear", "=Double/Year"}, {"Broken", "=A1"}};
    p.values = {value_field("Sales", PivotFunc::Count, "Count of Sales"),
                value_field("double", PivotFunc::Average, "Sum of Double"),
                value_field("PerYear", PivotFunc::Sum, "Sum of PerYear"),
                value_field("Broken", PivotFunc::Sum, "Sum of Broken")};
    // 120 / (2023 + 2024 + 2024): the formula sees Sums whatever the value field's own function; one that does not compile shows #NAME?.
    EXPECT_EQ(built(p), (Grid{"4:Row Labels|Count of Sales|Sum of Double|Sum of PerYear|Sum of Broken",
                              "0:East|3|120|0.0197661|#NAME?", "0:West|2|40|0.00988386|#NAME?",
                              "7:Grand Total|5|160|0.0158134|#NAME?"}));
    // Past the 256th, a calculated field is not found and its value field is left out.
    p.calculated_fields.resize(256, PivotCalcField{"Spare", "=1"});
    // The resize keeps the three formulas above and adds 253 spares, so this is entry 257. Double,
    // near the front, is still found.
    p.calculated_fields.push_back({"Late", "=Sales"});
    p.values = {value_field("Late", PivotFunc::Sum, "Sum of Late"), value_field("Double", PivotFunc::Sum, "Sum of Double")};
    EXPECT_EQ(built(p), (Grid{"4:Row Labels|Sum of Double", "0:East|120", "0:West|40", "7:Grand Total|160"}));
}

TEST(PivotReport, DroppedFieldsAndLimits) {
    PivotTable p = definition();
    // A field the source lacks is dropped without an error, from rows and values alike, which
    // leaves only the largest sale, 30.
    p.rows = {report_field("Gone")};
    p.values = {value_field("Gone", PivotFunc::Sum, "Sum of Gone"), value_field("Sales", PivotFunc::Max, "Max")};
    EXPECT_EQ(built(p), (Grid{"4:Max", "0:30"}));
    // The same field repeated counts each time. Thirty-two rows pass, and the column field added
    // below makes 33.
    p.rows.assign(32, report_field("City"));
    EXPECT_NE(built(p)[0], "A PivotTable can have at most 32 row and column fields.");
    p.columns = {report_field("Year")};
    EXPECT_EQ(built(p), (Grid{"A PivotTable can have at most 32 row and column fields."}));
    // The 33 fields are still in place, so this also shows that the source is checked before the
    // field limit.
    p.source = "Nowhere!A1";
    EXPECT_EQ(built(p), (Grid{"The reference isn't valid."}));
}

TEST(PivotReport, EmptySelectionLetsNothingThrough) {
    PivotTable p = definition();
    p.rows = {report_field("Region")};
    p.values = {value_field("Sales", PivotFunc::Sum, "Sum of Sales")};
    // An empty list is not the same as no list: without one the filter lets everything through and
    // reads (All), while an empty one matches no record. The grand total row stays, with a blank
    // value.
    p.filters = {PivotFilter{"City", std::vector<std::string>{}}};
    EXPECT_EQ(built(p), (Grid{"2:City|(Multiple Items)", "3:|", "4:Row Labels|Sum of Sales", "7:Grand Total|"}));
}

}  // namespace
}  // namespace kg::sheet
