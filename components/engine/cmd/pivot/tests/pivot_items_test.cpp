// Items, their order, the summaries of value cells and the report grid's limits.
#include <gtest/gtest.h>

#include <cmath>

#include "components/core/date_serial.h"
#include "components/engine/cmd/pivot/pivot_items.h"
#include "components/engine/cmd/pivot/pivot_source.h"

namespace kg::sheet {
namespace {

// Interns the values, sorts indices into the item table and reads the labels back in that order.
// Equal values share one item, so the result can be shorter than the input.
std::vector<std::string> ordered_labels(const std::vector<Value>& values, PivotSort sort,
                                        PivotDateGroup group = PivotDateGroup::None) {
    const Workbook wb = new_workbook();
    PivotItemTable table;
    for (std::size_t i = 0; i < values.size(); ++i) intern_pivot_item(table, wb, values[i], group, "General", i);
    std::vector<std::uint32_t> order(table.items.size());
    // The indices start in first-seen order, which is what `PivotSort::None` must leave untouched.
    // Only this list is permuted; the items keep their places, so indices held elsewhere stay
    // valid.
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    sort_pivot_item_indices(order, table, sort);
    std::vector<std::string> labels;
    for (std::uint32_t i : order) labels.push_back(table.items[i].label_text);
    return labels;
}

using Labels = std::vector<std::string>;

TEST(PivotItems, SourceColumnFormats) {
    const std::vector<std::string> formats = {"0.00", "", "General"};
    EXPECT_EQ(source_column_format(0, formats), "0.00");
    EXPECT_EQ(source_column_format(1, formats), "General");
    EXPECT_EQ(source_column_format(2, formats), "General");
    // Index 3 is past the end of the list and falls back to General.
    EXPECT_EQ(source_column_format(3, formats), "General");
}

TEST(PivotItems, MixedValuesInEachOrder) {
    // Seven values make six items: "Apple" joins "apple", and the spelling seen first becomes the
    // label.
    const std::vector<Value> values = {Value::number(3),  Value::text("apple"), Value::boolean(true),
                                       Value::error(CellError::NA), Value(), Value::text("Apple"), Value::number(1)};
    // Ascending order ranks by kind first: numbers, texts, booleans, errors, then blanks. Within
    // the numbers 1 comes before 3, although 3 was seen first.
    EXPECT_EQ(ordered_labels(values, PivotSort::Asc), (Labels{"1", "3", "apple", "TRUE", "#N/A", "(blank)"}));
    // Descending is the exact reverse, so blanks come first here; they are not pinned to the end.
    EXPECT_EQ(ordered_labels(values, PivotSort::Desc), (Labels{"(blank)", "#N/A", "TRUE", "apple", "3", "1"}));
    EXPECT_EQ(ordered_labels(values, PivotSort::None), (Labels{"3", "apple", "TRUE", "#N/A", "(blank)", "1"}));
}

TEST(PivotItems, IntegerLabelsAndEmptyAccumulators) {
    // Labels are plain digits without a thousands separator, as a year label needs.
    EXPECT_EQ(int_label(2024), "2024");
    EXPECT_EQ(int_label(-12), "-12");
    EXPECT_EQ(int_label(0), "0");
    const std::vector<PivotAccumulator> fresh = new_group_accumulator(3);
    ASSERT_EQ(fresh.size(), 3u);
    // The last element is checked to show that the starting state reaches the end of the vector.
    // Note that `first_error` starts at 255, not at 0 like `count`.
    EXPECT_EQ(fresh[2].count, 0u);
    EXPECT_EQ(fresh[2].first_error, 255);
}

TEST(PivotItems, DateGroupsAndNumberIdentity) {
    const double feb15 = *checked_date_serial(DateSystem::D1900, 2023, 2, 15);
    const double mar3 = *checked_date_serial(DateSystem::D1900, 2024, 3, 3);
    // The later date is put first, so an ascending result has to come from sorting and not from
    // input order.
    const std::vector<Value> dates = {Value::number(mar3), Value::number(feb15)};
    // The dates are in different years but both in the first quarter. The group ignores the year,
    // so they become one item.
    EXPECT_EQ(ordered_labels(dates, PivotSort::Asc, PivotDateGroup::Quarters), (Labels{"Qtr1"}));
    EXPECT_EQ(ordered_labels(dates, PivotSort::Asc, PivotDateGroup::Years), (Labels{"2023", "2024"}));
    EXPECT_EQ(ordered_labels(dates, PivotSort::Asc, PivotDateGroup::Months), (Labels{"Feb", "Mar"}));
    // Day labels leave out the year as well: 15 February 2023 shows as 15-Feb.
    EXPECT_EQ(ordered_labels(dates, PivotSort::Asc, PivotDateGroup::Days), (Labels{"15-Feb", "3-Mar"}));
    // A text stays a text after the groups; a negative number is a plain number among them.
    EXPECT_EQ(ordered_labels({Value::text("n/a"), Value::number(feb15), Value::number(-5)}, PivotSort::Asc,
                             PivotDateGroup::Years),
              (Labels{"-5", "2023", "n/a"}));
    // 1 and 1.0 are one item; 0 and -0 are two, -0 first.
    EXPECT_EQ(ordered_labels({Value::number(1), Value::number(1.0), Value::number(0.0), Value::number(-0.0)},
                             PivotSort::Asc)
                  .size(),
              3u);
}

TEST(PivotItems, FieldItemsAreAscendingAndLimited) {
    Workbook wb = new_workbook();
    PivotSource source;
    source.names = {"Name"};
    source.formats = {"General"};
    // Four records hold three items, because "A" joins "a". With a limit of 2, "c" is left out.
    for (const char* t : {"b", "a", "c", "A"}) source.records.push_back({Value::text(t)});
    EXPECT_EQ(pivot_field_items(wb, source, 0, PivotDateGroup::None, 2), (Labels{"a", "b"}));
    // Each record has one value, so field 5 must give an empty list rather than read past the
    // record.
    EXPECT_TRUE(pivot_field_items(wb, source, 5, PivotDateGroup::None, 10).empty());  // no record reaches it
}

// The function is passed just to the final step, so the accumulator has to gather enough for
// whichever summary is asked for.
Value summary(const std::vector<Value>& values, PivotFunc func) {
    PivotAccumulator acc;
    for (const Value& v : values) accumulate_value(acc, v);
    return finish_aggregate(acc, func);
}

// The sign is taken from the sign bit and the digits from the absolute value, so -0 shows as
// "-0.000000" and differs from 0. `std::to_string` writes six decimals, which the expected texts
// follow.
std::string shown(const Value& v) {
    if (v.is_error()) return std::string(cell_error_text(v.as_error()));
    if (v.is_number()) return (std::signbit(v.as_number()) ? "-" : "") + std::to_string(std::fabs(v.as_number()));
    return "?";
}

TEST(PivotItems, Summaries) {
    const std::vector<Value> texts = {Value::text("a"), Value::text("b")};
    const std::vector<Value> with_error = {Value::number(1), Value::error(CellError::NA), Value::number(2)};
    const std::vector<Value> one = {Value::number(4)};
    const std::vector<Value> spread = {Value::number(2), Value::number(4), Value::number(4), Value::number(4),
                                       Value::number(5), Value::number(5), Value::number(7), Value::number(9)};
    // Average of no numbers divides by zero, while Sum, Product, Max and Min give 0. An error
    // spoils Sum, but Count includes it (3) and CountNumbers skips it (2). StdDev of one value
    // divides by 1 - 1. For `spread` the sum is 40, so the mean is 5; the squared distances add up
    // to 32, so VarP is 32 / 8 = 4 and StdDevP is 2.
    const struct {
        const std::vector<Value>* values;
        PivotFunc func;
        const char* expected;
    } cases[] = {
        {&texts, PivotFunc::Average, "#DIV/0!"},
        {&texts, PivotFunc::Sum, "0.000000"},
        {&texts, PivotFunc::Count, "2.000000"},
        {&texts, PivotFunc::CountNumbers, "0.000000"},
        {&texts, PivotFunc::Product, "0.000000"},
        {&texts, PivotFunc::Max, "0.000000"},
        {&texts, PivotFunc::Min, "0.000000"},
        {&with_error, PivotFunc::Sum, "#N/A"},
        {&with_error, PivotFunc::Count, "3.000000"},
        {&with_error, PivotFunc::CountNumbers, "2.000000"},
        {&one, PivotFunc::StdDev, "#DIV/0!"},
        {&one, PivotFunc::StdDevP, "0.000000"},
        {&spread, PivotFunc::StdDevP, "2.000000"},
        {&spread, PivotFunc::VarP, "4.000000"},
        {&spread, PivotFunc::Average, "5.000000"},
        {&spread, PivotFunc::Max, "9.000000"},
        {&spread, PivotFunc::Min, "2.000000"},
        {&spread, PivotFunc::Product, "201600.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(summary(*c.values, c.func)), c.expected) << static_cast<int>(c.func);
    }
    // Each value fits in a double but their sum overflows to infinity, which has to become an
    // error and not a number.
    EXPECT_EQ(shown(summary({Value::number(1e308), Value::number(1e308)}, PivotFunc::Sum)), "#NUM!");
    EXPECT_EQ(shown(summary({Value::number(-0.0)}, PivotFunc::Sum)), "0.000000");  // never -0
}

TEST(PivotItems, GridLimits) {
    ReportGrid tall;
    // `rows` and `row_roles` are resized together because they hold one entry per row each. The
    // grid is then as tall as a sheet, and one more row is refused.
    tall.rows.resize(kSheetRows);
    tall.row_roles.resize(kSheetRows);
    EXPECT_FALSE(push_report_row(tall, 0).ok());
    ReportGrid wide;
    // The second limit depends on the width: 2000 rows of 1000 cells make 2,000,000 cells and are
    // accepted, and the next row is refused far below the height of a sheet.
    wide.width = 1000;
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(push_report_row(wide, 0).ok());
    auto refused = push_report_row(wide, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "The PivotTable report is too large.");
    // A refused push leaves the grid as it was.
    EXPECT_EQ(wide.rows.size(), 2000u);
    // Row 5000 does not exist in a grid of 2000 rows. The write reports nothing and must not grow
    // the grid.
    set_report_cell(wide, 5000, 0, Value::number(1), std::nullopt, 0, 0);  // dropped
    // Column 999 is the last one at width 1000, so this checks the edge that is still inside.
    set_report_cell(wide, 1, 999, Value::number(1), "0.0", 2, 1);
    EXPECT_EQ(wide.rows[1][999].role, 2);
}

}  // namespace
}  // namespace kg::sheet
