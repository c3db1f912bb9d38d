// PivotTable reports of a 100,000-row list against the DataPilot tables
// LibreOffice Calc made of the same rows (calc_pivot_reference/
// calc_pivot_reference.tsv, made once by make_calc_pivot_reference.py):
// every value cell, subtotal and grand total, keyed by its row and column
// labels, and a calculated field against the ratio of Calc's sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "cmake/kg_test_data_dir.h"
#include "components/engine/cmd/pivot/pivot_report.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet::pivot_calc_reference_test {
namespace {

constexpr std::uint32_t kListRows = 100'000;

// The list the script gave Calc: Region, Product, Date, Amount, Units.
const Workbook& reference_list() {
    static const Workbook wb = [] {
        Workbook book = new_workbook();
        const std::uint32_t date = book.styles.with_number_format(0, "yyyy-mm-dd");
        Sheet& s = *book.sheet_mut(0);
        const char* head[] = {"Region", "Product", "Date", "Amount", "Units"};
        for (std::uint32_t c = 0; c < 5; ++c) set_cell_at(s, 0, c, Cell{Value::text(head[c]), nullptr, 0});
        for (std::uint32_t row = 1; row <= kListRows; ++row) {
            const std::uint64_t i = row;  // the products pass 32 bits
            char product[16];
            std::snprintf(product, sizeof product, "Product %02u", static_cast<unsigned>((i * 7919) % 40));
            set_cell_at(s, row, 0, Cell{Value::text("Region " + std::to_string((i * 7) % 8)), nullptr, 0});
            set_cell_at(s, row, 1, Cell{Value::text(product), nullptr, 0});
            set_cell_at(s, row, 2, Cell{Value::number(44197.0 + static_cast<double>((i * 31) % 1826)), nullptr, date});
            set_cell_at(s, row, 3, Cell{Value::number(static_cast<double>((i * 104729) % 1000)), nullptr, 0});
            set_cell_at(s, row, 4, Cell{Value::number(static_cast<double>((i * 13) % 50 + 1)), nullptr, 0});
        }
        return book;
    }();
    return wb;
}

using Cells = std::map<std::pair<std::string, std::string>, double>;

// case -> (row label, column label) -> value.
std::map<std::string, Cells> calc_answers() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/calc_pivot_reference/calc_pivot_reference.tsv");
    std::map<std::string, Cells> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string name, row, column, value;
        std::getline(fields, name, '\t');
        std::getline(fields, row, '\t');
        std::getline(fields, column, '\t');
        std::getline(fields, value, '\t');
        out[name][{row, column}] = std::stod(value);
    }
    return out;
}

// Calc names the grand totals "Total", quarters "Q1" and days "Jan 05"
// where the report has "Grand Total", "Qtr1" and "5-Jan".
std::string calc_label(const std::string& text) {
    if (text == "Grand Total") return "Total";
    if (text.size() == 4 && text.starts_with("Qtr")) return "Q" + text.substr(3);
    const auto dash = text.find('-');
    if (dash != std::string::npos && dash >= 1 && dash <= 2 && text.size() == dash + 4) {
        const std::string day = text.substr(0, dash);
        return text.substr(dash + 1) + " " + (day.size() == 1 ? "0" + day : day);
    }
    return text;
}

std::string label_text(const Value& v) {
    if (v.is_text()) return calc_label(v.as_text());
    if (v.is_number()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", v.as_number());
        return buf;
    }
    return "";
}

// The value cells of a report by the labels of their row and column: the
// column labels are those of the last header row (none without column
// fields: then the value field at `value_column` is taken), grand totals
// are labelled "Total".
Cells report_cells(const PivotReport& report, bool by_columns, std::size_t value_column = 0) {
    const ReportGrid& grid = report.grid;
    std::size_t head = 0;
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        if (grid.row_roles[r] == kPivotRowHeader) head = r;
    Cells out;
    for (std::size_t r = head + 1; r < grid.rows.size(); ++r) {
        const std::string row = label_text(grid.rows[r][0].value);
        for (std::size_t c = 1; c < grid.rows[r].size(); ++c) {
            const Value& v = grid.rows[r][c].value;
            if (!v.is_number()) continue;
            if (!by_columns && c != value_column + 1) continue;
            out[{row, by_columns ? label_text(grid.rows[head][c].value) : ""}] = v.as_number();
        }
    }
    return out;
}

// The value cells of a tabular report with two row fields and subtotals at
// the bottom, keyed "outer|inner" and "outer|Total" as the script keys
// Calc's rows (the outer label stands on the first line of its group).
Cells two_level_cells(const PivotReport& report) {
    const ReportGrid& grid = report.grid;
    std::size_t head = 0;
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        if (grid.row_roles[r] == kPivotRowHeader) head = r;
    Cells out;
    std::string outer;
    for (std::size_t r = head + 1; r < grid.rows.size(); ++r) {
        if (grid.rows[r].size() < 3 || !grid.rows[r][2].value.is_number()) continue;
        const std::string first = label_text(grid.rows[r][0].value);
        const std::string second = label_text(grid.rows[r][1].value);
        std::string key;
        if (first == "Total") {
            key = "Total";
        } else if (second.empty() && first.ends_with(" Total")) {
            key = first.substr(0, first.size() - 6) + "|Total";
        } else {
            if (!first.empty()) outer = first;
            key = outer + "|" + second;
        }
        out[{key, ""}] = grid.rows[r][2].value.as_number();
    }
    return out;
}

PivotTable definition(const char* row, const char* column, PivotDateGroup group, const char* field, PivotFunc func) {
    PivotTable p = new_pivot_table();
    p.source = "Sheet1!A1:E100001";
    p.rows.push_back(PivotField{row, PivotSort::Asc, PivotDateGroup::None, {}});
    if (column) p.columns.push_back(PivotField{column, PivotSort::Asc, group, {}});
    p.values.push_back(PivotValue{field, func, "Value", PivotShowAs::Normal, std::nullopt});
    return p;
}

PivotReport built(const PivotTable& definition) {
    auto report = build_pivot_report(reference_list(), definition, 0);
    EXPECT_TRUE(report.ok()) << (report.ok() ? "" : report.error());
    return report.ok() ? std::move(*report) : PivotReport{};
}

void expect_same(const Cells& ours, const Cells& calc, const std::string& name) {
    ASSERT_FALSE(calc.empty()) << name << ": no answers of Calc";
    EXPECT_EQ(ours.size(), calc.size()) << name;
    for (const auto& [key, value] : calc) {
        const auto it = ours.find(key);
        ASSERT_NE(it, ours.end()) << name << ": no cell " << key.first << " / " << key.second;
        EXPECT_NEAR(it->second, value, std::fabs(value) * 1e-12) << name << ": " << key.first << " / " << key.second;
    }
}

// One report per layout, each value field against its own table of Calc.
TEST(PivotCalcReference, ReportsMatchCalcsDataPilot) {
    const auto calc = calc_answers();
    const auto answers = [&](const char* name) {
        const auto it = calc.find(name);
        return it == calc.end() ? Cells{} : it->second;
    };
    // Region on rows: three value fields, and a calculated field that Calc's DataPilot cannot
    // make, checked against the ratio of Calc's two sums.
    PivotTable by_region = definition("Region", nullptr, PivotDateGroup::None, "Amount", PivotFunc::Sum);
    by_region.values.push_back(PivotValue{"Amount", PivotFunc::Average, "Average", PivotShowAs::Normal, std::nullopt});
    by_region.values.push_back(PivotValue{"Units", PivotFunc::Sum, "Units", PivotShowAs::Normal, std::nullopt});
    by_region.calculated_fields.push_back(PivotCalcField{"PerUnit", "=Amount/Units"});
    by_region.values.push_back(PivotValue{"PerUnit", PivotFunc::Sum, "Sum of PerUnit", PivotShowAs::Normal, std::nullopt});
    const PivotReport region = built(by_region);
    expect_same(report_cells(region, false, 0), answers("sum_amount_by_region"), "sum_amount_by_region");
    expect_same(report_cells(region, false, 1), answers("average_amount_by_region"), "average_amount_by_region");
    expect_same(report_cells(region, false, 2), answers("sum_units_by_region"), "sum_units_by_region");
    Cells per_unit;
    for (const auto& [key, amount] : answers("sum_amount_by_region")) per_unit[key] = amount / answers("sum_units_by_region").at(key);
    expect_same(report_cells(region, false, 3), per_unit, "PerUnit");

    expect_same(report_cells(built(definition("Product", nullptr, PivotDateGroup::None, "Amount", PivotFunc::Count)), false),
                answers("count_amount_by_product"), "count_amount_by_product");
    // Grand totals of both axes; dates grouped by years.
    expect_same(report_cells(built(definition("Region", "Date", PivotDateGroup::Years, "Amount", PivotFunc::Sum)), true),
                answers("sum_amount_by_region_and_year"), "sum_amount_by_region_and_year");
    // Quarters, months and days merge the same period of every year, as Calc's
    // groups below years do.
    PivotTable by_quarter = definition("Date", nullptr, PivotDateGroup::None, "Amount", PivotFunc::Sum);
    by_quarter.rows[0].date_group = PivotDateGroup::Quarters;
    expect_same(report_cells(built(by_quarter), false), answers("sum_amount_by_quarter"), "sum_amount_by_quarter");
    PivotTable by_day = definition("Date", nullptr, PivotDateGroup::None, "Units", PivotFunc::Count);
    by_day.rows[0].date_group = PivotDateGroup::Days;
    expect_same(report_cells(built(by_day), false), answers("count_units_by_day"), "count_units_by_day");
    expect_same(report_cells(built(definition("Region", "Date", PivotDateGroup::Months, "Units", PivotFunc::Average)), true),
                answers("average_units_by_region_and_month"), "average_units_by_region_and_month");
    // Two row fields: the outer one's subtotals below its items.
    const auto two_rows = [](const char* inner, PivotDateGroup group, const char* field) {
        PivotTable p = definition("Region", nullptr, PivotDateGroup::None, field, PivotFunc::Sum);
        p.rows.push_back(PivotField{inner, PivotSort::Asc, group, {}});
        p.layout = PivotLayout::Tabular;
        p.subtotals_top = false;
        return p;
    };
    expect_same(two_level_cells(built(two_rows("Product", PivotDateGroup::None, "Amount"))),
                answers("sum_amount_by_region_and_product"), "sum_amount_by_region_and_product");
    expect_same(two_level_cells(built(two_rows("Date", PivotDateGroup::Quarters, "Units"))),
                answers("sum_units_by_region_and_quarter"), "sum_units_by_region_and_quarter");
    // Most products meet one region only: the empty cells stay empty.
    expect_same(report_cells(built(definition("Product", "Region", PivotDateGroup::None, "Units", PivotFunc::Max)), true),
                answers("max_units_by_product_and_region"), "max_units_by_product_and_region");
}

}  // namespace
}  // namespace kg::sheet::pivot_calc_reference_test
