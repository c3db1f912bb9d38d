// Field lists of insert.pivotTable and the placing rules they go through.
#include <gtest/gtest.h>

#include "base/json.h"
#include "components/engine/cmd/pivot/pivot_fields.h"

namespace kg::sheet {
namespace {

// The two flag lists run parallel to the names. Date is numeric and also a date, Region is
// neither. The tests lean on this: Sales defaults to Sum, Region to Count, and Date is the one
// column that accepts a date group.
PivotSourceFields sales_source() {
    return PivotSourceFields{{"Region", "Date", "Sales", "Units"}, {false, true, true, true}, {false, true, false, false}};
}

// A malformed list records a failure and comes back as a default Json instead of being
// dereferenced. EXPECT is used because gtest's ASSERT macros need a function that returns void.
kg::Json list_of(const char* text) {
    auto parsed = kg::parse_json(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? *parsed : kg::Json();
}

PivotFieldRequest field_request(std::string name, PivotArea area, std::optional<std::uint32_t> position = std::nullopt) {
    PivotFieldRequest r;
    r.name = std::move(name);
    r.area = area;
    r.position = position;
    return r;
}

// Success maps to a fixed text, so a case that should fail but succeeds shows up as "(ok)" against
// the expected message, and `error()` is not read on a good result.
std::string result_text(const kg::Result<bool, CmdError>& r) { return r.ok() ? "(ok)" : r.error().text(); }

// The calls build up one table, so later lists meet fields placed earlier. Region ends up in both
// rows and values, and Units in both values and filters; neither use takes the field out of the
// other area.
TEST(PivotFields, ListsPlaceNamesAndObjects) {
    PivotTable p = new_pivot_table();
    const PivotSourceFields source = sales_source();
    // A plain string is shorthand for an object with just `field`. The lower-case "region" must
    // still find the column.
    ASSERT_TRUE(parse_pivot_table_args(p, source, "rows", list_of(R"(["region", {"field": "Date", "group": "Months"}])")).ok());
    // Covers how a value gets its function and caption. Sales is numeric and gets Sum, Region is
    // text and gets Count, and "AVG" is read as Average. The last entry brings its own name, so no
    // caption is built for it.
    ASSERT_TRUE(parse_pivot_table_args(p, source, "values",
                                       list_of(R"(["Sales", "Region", {"field": "Sales", "func": "AVG"}, "Sales",
                                                   {"field": "Units", "name": "Pieces"}])")).ok());
    ASSERT_TRUE(parse_pivot_table_args(p, source, "filters", list_of(R"(["Units"])")).ok());

    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].source_col, "Region");  // the source's spelling
    EXPECT_EQ(p.rows[0].date_group, PivotDateGroup::None);
    EXPECT_EQ(p.rows[1].date_group, PivotDateGroup::Months);
    std::vector<std::string> captions;
    for (const PivotValue& v : p.values) captions.push_back(v.name);
    // The fourth entry asks for Sum of Sales again. That caption is taken by the first entry, so
    // the suffix 2 is added. The Average entry has a different caption and needs no suffix.
    EXPECT_EQ(captions, (std::vector<std::string>{"Sum of Sales", "Count of Region", "Average of Sales", "Sum of Sales2",
                                                  "Pieces"}));
    ASSERT_EQ(p.filters.size(), 1u);

    // Grouping needs a date column, and "none" changes nothing.
    PivotTable q = new_pivot_table();
    // Asking for years on Sales is not an error: the call succeeds and the group is dropped,
    // because Sales is not flagged as a date.
    ASSERT_TRUE(parse_pivot_table_args(q, source, "columns",
                                       list_of(R"([{"field": "Sales", "group": "years"}, {"field": "Date", "group": "none"}])")).ok());
    EXPECT_EQ(q.columns[0].date_group, PivotDateGroup::None);
    EXPECT_EQ(q.columns[1].date_group, PivotDateGroup::None);
    // A row field moved to the columns keeps its settings.
    ASSERT_TRUE(parse_pivot_table_args(p, source, "columns", list_of(R"(["DATE"])")).ok());
    // The rows held Region and Date. "DATE" matches Date despite the letter case, so Date leaves
    // the rows and Region remains.
    EXPECT_EQ(p.rows.size(), 1u);
    // The list gave no group, so Months can have come only from the former row field. `at` throws
    // if the list is empty, which fails the test instead of reading past the end.
    EXPECT_EQ(p.columns.at(0).date_group, PivotDateGroup::Months);
}

// Each case starts from a fresh table, so nothing placed before a failure can affect the next
// case.
TEST(PivotFields, ListErrors) {
    const PivotSourceFields source = sales_source();
    struct Case {
        const char* area;
        const char* list;
        const char* error;
    };
    // Malformed entries and unknown names are reported as invalid parameters of the command, while
    // broken table rules give a plain sentence. The name "units" is refused because it equals the
    // source column Units apart from letter case. In the last case the valid Region ahead of `x`
    // does not hide the error.
    const Case cases[] = {
        {"rows", R"([{"func": "sum"}])", "invalid parameters for `insert.pivotTable`: a field object needs `field`"},
        {"values", R"([{"field": "Sales", "func": "median"}])", "invalid parameters for `insert.pivotTable`: unknown function `median`"},
        {"rows", R"([42])", "invalid parameters for `insert.pivotTable`: fields are names or {field, func?, name?}"},
        {"rows", R"(["Profit"])", "invalid parameters for `insert.pivotTable`: no field `Profit` in the source data"},
        {"values", R"([{"field": "Sales", "name": "units"}])", "PivotTable field name already exists."},
        {"rows", R"(["Margin"])", "A calculated field can only be placed in the Values area."},
        {"rows", R"(["Region", {"field": "x"}, "Sales"])", "invalid parameters for `insert.pivotTable`: no field `x` in the source data"},
    };
    for (const Case& c : cases) {
        PivotTable p = new_pivot_table();
        // The rows case for Margin needs this field. Without it the name would be unknown and give
        // the "no field" error instead.
        p.calculated_fields.push_back(PivotCalcField{"Margin", "=Sales/Units"});
        EXPECT_EQ(result_text(parse_pivot_table_args(p, source, c.area, list_of(c.list))), c.error) << c.list;
    }
    // A calculated field goes to the values with Sum.
    PivotTable p = new_pivot_table();
    p.calculated_fields.push_back(PivotCalcField{"Margin", "=Sales/Units"});
    // The spaces around Margin are ignored in the lookup and do not reach the caption.
    ASSERT_TRUE(parse_pivot_table_args(p, source, "values", list_of(R"([" Margin "])")).ok());
    EXPECT_EQ(p.values.at(0).name, "Sum of Margin");
}

// The limit of 32 covers rows and columns together, and `values_position` has to follow its
// neighbours when fields are inserted or removed around it.
TEST(PivotFields, AxisLimitAndValuesPosition) {
    // Forty text columns, more than the limit, so that a refusal comes from the limit and not from
    // an unknown name. The three lists must grow together because they are read by the same index.
    PivotSourceFields wide;
    for (int i = 0; i < 40; ++i) {
        wide.names.push_back("F" + std::to_string(i));
        wide.numeric.push_back(false);
        wide.dates.push_back(false);
    }
    PivotTable p = new_pivot_table();
    for (int i = 0; i < 32; ++i) {
        // F0 to F31 fill the limit exactly, and the assert shows that the 32nd field is still
        // accepted.
        ASSERT_TRUE(add_pivot_field("pivot.addField", p, wide, field_request("F" + std::to_string(i), PivotArea::Rows)).ok());
    }
    // F32 would be the 33rd field. It is refused although the columns are still empty, because the
    // row fields count too.
    EXPECT_EQ(result_text(add_pivot_field("pivot.addField", p, wide, field_request("F32", PivotArea::Columns))),
              "A PivotTable can have at most 32 row and column fields.");
    // F3 is one of the 32 already counted. Moving it leaves the total unchanged, so the check must
    // not count it twice.
    EXPECT_TRUE(add_pivot_field("pivot.addField", p, wide, field_request("F3", PivotArea::Columns)).ok());  // a move is allowed

    PivotTable q = new_pivot_table();
    // With the values on rows, `values_position` is an index among the row fields.
    q.values_on_rows = true;
    for (const char* f : {"F0", "F1", "F2"}) ASSERT_TRUE(add_pivot_field("x", q, wide, field_request(f, PivotArea::Rows)).ok());
    q.values_position = 1;  // before F1
    // Inserting at 0 gives F9, F0, F1, F2. The position must go from 1 to 2 to stay in front of
    // F1.
    ASSERT_TRUE(add_pivot_field("x", q, wide, field_request("F9", PivotArea::Rows, 0)).ok());
    EXPECT_EQ(q.values_position, 2u);
    // The same field now leaves index 0 of the rows, which are F0, F1, F2 again, so the position
    // drops back from 2 to 1.
    ASSERT_TRUE(add_pivot_field("x", q, wide, field_request("F9", PivotArea::Filters)).ok());
    EXPECT_EQ(q.values_position, 1u);
    EXPECT_EQ(q.filters.at(0).source_col, "F9");
}

TEST(PivotFields, EntryListsByName) {
    // Three spellings of Region, of which just the second has a selection, plus an unrelated
    // Product to show what must survive.
    std::vector<PivotFilter> filters = {{"Region", std::nullopt}, {"region", std::vector<std::string>{"East"}},
                                        {"Product", std::nullopt}, {"REGION", std::nullopt}};
    EXPECT_TRUE(pivot_name_list_contains_ci(filters, "PRODUCT"));
    // The whole name has to match; a prefix is not enough.
    EXPECT_FALSE(pivot_name_list_contains_ci(filters, "Regio"));
    // The removal edits its list in place, so it works on a copy and leaves all four entries for
    // the second removal below.
    std::vector<PivotFilter> plain = filters;
    // "Region" and "REGION" go, as both have no selection. That leaves two of the four entries, in
    // their former order.
    remove_pivot_entries_named_plain(plain, "Region");  // the one with a selection stays
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].source_col, "region");
    EXPECT_EQ(plain[1].source_col, "Product");
    // This variant ignores selections, so all three spellings go, including the one that keeps
    // "East".
    remove_pivot_entries_named(filters, "region");
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].source_col, "Product");

    PivotTable pivot = new_pivot_table();
    // The column is added before the row on purpose: the Years result below then shows that the
    // area decides, not the order of insertion.
    pivot.columns.push_back(PivotField{"Date", PivotSort::Asc, PivotDateGroup::Months, {}});
    pivot.rows.push_back(PivotField{"date", PivotSort::Asc, PivotDateGroup::Years, {}});
    EXPECT_EQ(field_date_group_by_name(pivot, "DATE"), PivotDateGroup::Years);  // rows before columns
    // An unknown name gives no value at all, which a caller can tell apart from
    // `PivotDateGroup::None`.
    EXPECT_EQ(field_date_group_by_name(pivot, "Region"), std::nullopt);
}

// Both parsers accept aliases in varying letter case, such as "countA" for Count and the singular
// "Quarter" for Quarters. An unknown word gives nullopt and no default.
TEST(PivotFields, NamesOfFunctionsGroupsAndCaptions) {
    EXPECT_EQ(parse_pivot_func("Count Numbers"), PivotFunc::CountNumbers);
    EXPECT_EQ(parse_pivot_func("countA"), PivotFunc::Count);
    EXPECT_EQ(parse_pivot_func("median"), std::nullopt);
    EXPECT_EQ(parse_date_group("Quarter"), PivotDateGroup::Quarters);
    EXPECT_EQ(parse_date_group("ungroup"), PivotDateGroup::None);
    EXPECT_EQ(parse_date_group("week"), std::nullopt);
    // The caption has its own spelling, "StdDevp" with a small p, so it cannot be built from the
    // enumerator's name.
    EXPECT_EQ(default_value_caption(PivotFunc::StdDevP, "Sales"), "StdDevp of Sales");
    EXPECT_EQ(default_value_caption(PivotFunc::CountNumbers, "Units"), "Count Numbers of Units");
}

// The arguments after the base name are the first suffix to try, the end of the suffix range, the
// existing values and an optional index to leave out of the comparison.
TEST(PivotFields, FreeValueFieldNames) {
    std::vector<PivotValue> values(3);
    values[0].name = "Sum of Sales";
    values[1].name = "sum of sales2";  // taken whatever the letter case
    values[2].name = "Sum of Sales3";
    // Suffixes 2 and 3 are taken, 2 by a name in other letter case, so the search stops at 4.
    EXPECT_EQ(unique_value_field_name("Sum of Sales", 2, 10000, values, std::nullopt),
              std::optional<std::string>("Sum of Sales4"));
    // The field being renamed does not count against itself.
    EXPECT_EQ(unique_value_field_name("Sum of Sales", 2, 10000, values, 1), std::optional<std::string>("Sum of Sales2"));
    // Suffix 4 is free, yet the answer is nullopt: the end of the range is itself not tried, so 4
    // allows just 2 and 3.
    EXPECT_EQ(unique_value_field_name("Sum of Sales", 2, 4, values, std::nullopt), std::nullopt);
    PivotTable pivot;
    pivot.values = values;
    // The bare caption clashes with "Sum of Sales" regardless of case, then 2 and 3 are taken, so
    // 4 is used. The result keeps the caller's letter case.
    EXPECT_EQ(unique_value_caption(pivot, "SUM OF SALES"), "SUM OF SALES4");
    // A caption nobody uses comes back without a suffix.
    EXPECT_EQ(unique_value_caption(pivot, "Count of Sales"), "Count of Sales");
}

}  // namespace
}  // namespace kg::sheet
