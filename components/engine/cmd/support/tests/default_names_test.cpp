// Default names of new objects: the first free name of each pattern.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/names/default_names.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/protection.h"

namespace kg::sheet {
namespace {

// Fills small workbooks with taken names and checks which default name comes out next. The seeded
// names often differ in letter case from the expected pattern, and they still count as taken, so a
// new name never repeats one by case alone. The exception is the list of already chosen report
// names, which is compared letter for letter. The last test drives the numbered search by itself,
// with its own name maker and its own free-name check.
Workbook book_with_sheets(std::initializer_list<const char*> names) {
    Workbook wb;
    for (const char* name : names) wb.push_sheet(new_sheet(name));
    return wb;
}

TEST(DefaultNames, CopiedSheetNames) {
    // The cut to 27 leaves room for the four characters of " (2)", so the name stays within the 31
    // a sheet name may have.
    const std::string long_name = "Quarterly results for the  year";  // 31 characters
    struct Case {
        std::initializer_list<const char*> sheets;
        std::string source;
        std::string name;
    };
    // Length is counted in characters, not bytes: four times "Ärger " is 24, and "Ärg" makes 27,
    // although each "Ä" takes two bytes.
    const Case cases[] = {
        {{"Budget"}, "Budget", "Budget (2)"},
        {{"Budget", "budget (2)"}, "Budget", "Budget (3)"},
        {{"x"}, long_name, "Quarterly results for the (2)"},  // cut to 27, trailing blank dropped
        {{"x"}, "\xC3\x84rger \xC3\x84rger \xC3\x84rger \xC3\x84rger \xC3\x84rger \xC3\x84rger", "\xC3\x84rger \xC3\x84rger \xC3\x84rger \xC3\x84rger \xC3\x84rg (2)"},
    };
    for (const Case& c : cases) {
        // In the long-name cases the workbook holds only "x": numbering starts at 2 even when no
        // sheet has the source name.
        const std::string name = copied_sheet_name(book_with_sheets(c.sheets), c.source);
        EXPECT_EQ(name, c.name) << c.source;
    }
}

TEST(DefaultNames, TablesPivotsFieldsRanges) {
    Workbook wb = book_with_sheets({"One", "Two"});
    Table first;
    first.name = "TABLE1";
    Table third;
    third.name = "Table3";
    wb.sheet_mut(0)->tables.push_back(first);
    wb.sheet_mut(1)->tables.push_back(third);
    // Tables of both sheets are looked at together: 1 is taken on the first and 3 on the second,
    // so the gap at 2 is filled.
    EXPECT_EQ(next_table_name(wb), "Table2");

    EXPECT_EQ(next_pivot_table_name(wb), "PivotTable1");
    PivotTable pivot;
    pivot.name = "pivottable1";
    wb.sheet_mut(1)->pivots.push_back(pivot);
    EXPECT_EQ(next_pivot_table_name(wb), "PivotTable2");

    PivotCalcField field;
    field.name = "FIELD1";
    // The workbook got its own copy of the pivot above, so this field exists only in the local
    // one, which is the one asked.
    pivot.calculated_fields.push_back(field);
    EXPECT_EQ(next_calc_field_name(pivot), "Field2");

    Sheet sheet = new_sheet("S");
    EXPECT_EQ(next_edit_range_title(sheet), "Range1");
    sheet.edit_ranges.push_back(EditRange{"range1", {}, std::nullopt, std::nullopt});
    EXPECT_EQ(next_edit_range_title(sheet), "Range2");
}

TEST(DefaultNames, ScenarioSummaryAndReports) {
    EXPECT_EQ(scenario_summary_sheet_name(book_with_sheets({"Data"})), "Scenario Summary");
    // The first summary carries no number, and the second gets a plain 2 without brackets.
    EXPECT_EQ(scenario_summary_sheet_name(book_with_sheets({"Data", "scenario summary"})), "Scenario Summary 2");

    const Workbook wb = book_with_sheets({"Answer Report 1", "answer report 2"});
    EXPECT_EQ(first_free_report_name(wb, "Answer", {}), "Answer Report 3");
    EXPECT_EQ(first_free_report_name(wb, "Limits", {}), "Limits Report 1");
    const std::vector<std::string> chosen = {"Answer Report 3"};
    EXPECT_EQ(first_free_report_name(wb, "Answer", chosen), "Answer Report 4");
    const std::vector<std::string> other_case = {"ANSWER REPORT 3"};
    EXPECT_EQ(report_sheet_name(wb, "Answer", 3, other_case), "Answer Report 3");  // exact comparison
    // The caller fixes the number here, so a taken one gives no name instead of moving on to the
    // next.
    EXPECT_EQ(report_sheet_name(wb, "Answer", 2, {}), std::nullopt);
}

TEST(DefaultNames, SeriesCounterStopsAtItsLast) {
    std::uint64_t n = 1;
    const auto make = [](std::uint64_t k) { return "N" + std::to_string(k); };
    EXPECT_EQ(first_free_numbered_name(n, 3, make, [](std::string_view s) { return s != "N2"; }), "N2");
    // The counter stays on the number that was used, so a caller can read it back.
    EXPECT_EQ(n, 2u);
    n = 1;
    EXPECT_EQ(first_free_numbered_name(n, 3, make, [](std::string_view) { return true; }), std::nullopt);
    // After 1, 2 and 3 are all refused the counter stands one past the last, at 4.
    EXPECT_EQ(n, 4u);
}

}  // namespace
}  // namespace kg::sheet
