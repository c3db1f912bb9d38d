// Finding and reading a PivotTable's source.
#include <gtest/gtest.h>

#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// `a1` is parsed without a check, so it must be a valid literal. A range counts by its top-left
// cell alone, and `sheet` is the zero-based index.
void put(Workbook& wb, std::size_t sheet, const char* a1, Value v, std::uint32_t style = 0) {
    const CellRef at = parse_range_ref(a1)->start;
    set_cell_at(*wb.sheet_mut(sheet), at.row, at.col, Cell{std::move(v), nullptr, style});
}

// Sheet1 A1:C4 with a header row; a second sheet named My Sheet and a third Bob's.
Workbook sales_book() {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("My Sheet"));
    wb.push_sheet(new_sheet("Bob's"));
    put(wb, 0, "A1", Value::text("Region"));
    put(wb, 0, "B1", Value::text("Sales"));
    put(wb, 0, "C1", Value::text("When"));
    // Only the dates in column C carry this style. The `dates` and `formats` checks of
    // ReadsFieldsRecordsAndKinds rest on it, since the stored values are plain numbers (45000 to
    // 45002).
    const std::uint32_t date_style = wb.styles.with_number_format(0, "m/d/yyyy");
    const char* regions[] = {"East", "West", "East"};
    for (int i = 0; i < 3; ++i) {
        const std::string row = std::to_string(i + 2);
        put(wb, 0, ("A" + row).c_str(), Value::text(regions[i]));
        put(wb, 0, ("B" + row).c_str(), Value::number(10.0 * (i + 1)));
        put(wb, 0, ("C" + row).c_str(), Value::number(45000 + i), date_style);
    }
    return wb;
}

// Success and failure both become one string, so a single table of cases can expect either: A1:C4
// on the first sheet gives "0!A1:C4", a failure gives its message.
std::string range_text(const kg::Result<std::pair<std::uint32_t, RangeRef>, std::string>& r) {
    if (!r.ok()) return r.error();
    return std::to_string(r->first) + "!" + range_ref_to_a1(r->second);
}

TEST(PivotSource, ResolvesReferenceForms) {
    Workbook wb = sales_book();
    // These two cells set the used box of My Sheet to B2:F10. Whole columns A:C are cut to B2:C10
    // by it and whole rows 3:4 to B3:F4.
    put(wb, 1, "B2", Value::number(1));
    put(wb, 1, "F10", Value::number(1));
    // The chain mixes definitions with and without a leading "=", so both spellings have to
    // resolve on the way to Sheet1!A1:B3.
    wb.names.push_back(DefinedName{"SrcA", std::nullopt, "=SrcB", "", false});
    wb.names.push_back(DefinedName{"SrcB", std::nullopt, "SrcC", "", false});
    wb.names.push_back(DefinedName{"SrcC", std::nullopt, "SrcD", "", false});
    wb.names.push_back(DefinedName{"SrcD", std::nullopt, "Sheet1!A1:B3", "", false});
    wb.names.push_back(DefinedName{"SrcZ", std::nullopt, "SrcA", "", false});
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"=Sheet1!A1:C4", "0!A1:C4"},
        {"  Sheet1!A1:C4  ", "0!A1:C4"},
        {"==Sheet1!A1:C4", "0!A1:C4"},
        {"A1:C4", "2!A1:C4"},  // the default sheet
        {"'My Sheet'!A1:B3", "1!A1:B3"},
        {"'Bob''s'!A1:B3", "2!A1:B3"},
        {"'My Sheet'!A:C", "1!B2:C10"},
        {"'My Sheet'!3:4", "1!B3:F4"},
        {"Sheet1!A:C", "0!A1:C4"},
        {"SrcA", "0!A1:B3"},  // four names in a chain
        {"SrcZ", "The reference isn't valid."},  // five
        {"'Bob''s'!A:C", "The reference isn't valid."},  // empty sheet
        {"Nowhere!A1:B2", "The reference isn't valid."},
        {"", "The reference isn't valid."},
        {"=", "The reference isn't valid."},
        {"no_such_name", "The reference isn't valid."},
    };
    // The default sheet (index 2) is the empty Bob's. A bounded range there still comes back as
    // written, while whole columns fail because no used cells are left to cut them to.
    for (const auto& c : cases) {
        EXPECT_EQ(range_text(resolve_pivot_source_range(wb, c.source, 2)), c.expected) << c.source;
    }
}

TEST(PivotSource, TablesKeepHeaderAndDropTotals) {
    Workbook wb = sales_book();
    Table t;
    t.name = "Sales";
    t.range = *parse_range_ref("A1:C11");
    t.totals_row = true;
    // Both copies are taken after `totals_row` is set, so each starts with a totals row. This one
    // clears it, as its single row is the header.
    Table header_only = t;
    header_only.name = "Header";
    header_only.range = *parse_range_ref("E1:F1");
    header_only.totals_row = false;
    Table headless = t;
    headless.name = "Headless";
    headless.header_row = false;
    headless.range = *parse_range_ref("H1:H3");
    Sheet& s = *wb.sheet_mut(1);
    s.tables = {t, header_only, headless};
    put(wb, 1, "E1", Value::text("a"));
    put(wb, 1, "F1", Value::text("b"));
    // The name matches whatever its case, and the table's own sheet (1) wins over the default
    // sheet 0. The totals row 11 is dropped from A1:C11, which leaves A1:C10.
    EXPECT_EQ(range_text(resolve_pivot_source_range(wb, "sales", 0)), "1!A1:C10");
    EXPECT_EQ(range_text(resolve_pivot_source_range(wb, "Headless", 0)),
              "The table needs a header row to be used as a PivotTable source.");
    auto read = read_pivot_source(wb, "Header", 0);
    ASSERT_TRUE(read.ok()) << read.error();
    // A table with nothing under its header reads as a success with no records, and each column's
    // format falls back to General.
    EXPECT_TRUE(read->records.empty());
    EXPECT_EQ(read->formats, (std::vector<std::string>{"General", "General"}));
}

TEST(PivotSource, ReadsFieldsRecordsAndKinds) {
    Workbook wb = sales_book();
    // One number and one text in a column are enough to make it not numeric.
    put(wb, 0, "D1", Value::text("Mixed"));
    put(wb, 0, "D2", Value::number(1));
    put(wb, 0, "D3", Value::text("x"));
    put(wb, 0, "E1", Value::text("  Empty  "));
    put(wb, 0, "A6", Value::number(7));  // a blank row 5 in between; a row with one value
    auto read = read_pivot_source(wb, "Sheet1!A1:E6", 0);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->names, (std::vector<std::string>{"Region", "Sales", "When", "Mixed", "Empty"}));
    // The records are rows 2, 3, 4 and 6: the blank row 5 is skipped, so index 3 below is row 6
    // with its lone 7 in the first field.
    EXPECT_EQ(read->records.size(), 4u);
    EXPECT_TRUE(read->records[3][0].is_number());
    // Sales and When stay numeric although row 6 leaves them blank. Region is text but for the 7,
    // and the Empty column, with no values at all, doesn't count as numeric.
    EXPECT_EQ(read->numeric, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(read->dates, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(read->formats[2], "m/d/yyyy");
}

TEST(PivotSource, HeaderFailuresAndSize) {
    Workbook wb = sales_book();
    // A header of spaces alone counts as missing, so one such column fails the whole source.
    put(wb, 0, "D1", Value::text("   "));
    EXPECT_EQ(read_pivot_source(wb, "A1:D4", 0).error(),
              "The PivotTable field name is not valid. To create a PivotTable, you must use data that is organized "
              "as a list with labeled columns.");
    // 3,163 x 3,162 cells is past the limit; nothing is read before the check.
    EXPECT_EQ(read_pivot_source(wb, "A1:DQP3163", 0).error(), "The source range is too large for a PivotTable.");
}

TEST(PivotSource, UniqueNames) {
    // Names are compared without regard to case, but a renamed field keeps its own letters: the
    // third, SALES, becomes SALES3.
    EXPECT_EQ(unique_pivot_field_names({"Sales", "sales", "SALES", "Sales"}),
              (std::vector<std::string>{"Sales", "sales2", "SALES3", "Sales4"}));
    // The repeated Sales would become Sales2, which is already taken, so the number moves on to 3.
    EXPECT_EQ(unique_pivot_field_names({"Sales2", "Sales", "Sales"}),
              (std::vector<std::string>{"Sales2", "Sales", "Sales3"}));
}

}  // namespace
}  // namespace kg::sheet
