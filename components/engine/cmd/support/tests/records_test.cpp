// The JSON records of the read-only commands, built from a small workbook.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "components/engine/cmd/support/records/command_records.h"
#include "base/json.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Sheet1 (active) with A1 = 5 and B2 = "=A1*2" showing 10; "My Data" with B2 = "east".
Workbook book_with_my_data() {
    // The pushed sheet takes index 1 after the default sheet at 0. The tests below depend on this:
    // they reach "My Data" by index 1 and use 7 and 9 as indices that no sheet has.
    Workbook wb = new_workbook();
    Sheet data;
    data.name = "My Data";
    wb.push_sheet(std::move(data));
    const auto value_cell = [](Value v) {
        Cell c;
        c.value = std::move(v);
        return c;
    };
    Sheet& first = *wb.sheet_mut(0);
    set_cell_at(first, 0, 0, value_cell(Value::number(5)));
    // The result 10 is stored beside the formula, so one cell can supply both the value and the
    // formula text of a record.
    Cell with_formula = value_cell(Value::number(10));
    Formula f;
    f.set_text("A1*2");
    with_formula.formula = make_formula(std::move(f));
    set_cell_at(first, 1, 1, std::move(with_formula));
    set_cell_at(*wb.sheet_mut(1), 1, 1, value_cell(Value::text("east")));
    return wb;
}

TEST(CommandRecords, SelectionStatsWriteNonFiniteAndMissingAsNull) {
    // Cells are counted but none is numeric: the average has no value and becomes null, while sum,
    // min and max keep their zero defaults and are written as 0.0.
    SelectionStats none;
    none.count = 3;
    EXPECT_EQ(serialize_selection_stats(none).dump(),
              R"({"average":null,"count":3,"max":0.0,"min":0.0,"numeric":0,"sum":0.0})");
    SelectionStats huge;
    huge.count = huge.numeric_count = 2;
    // JSON has no way to write infinity, so an infinite sum or average becomes null. The maximum
    // 1e308 is still finite and stays a number.
    huge.sum = std::numeric_limits<double>::infinity();
    huge.min = 1;
    huge.max = 1e308;
    huge.average = std::numeric_limits<double>::infinity();
    EXPECT_EQ(serialize_selection_stats(huge).dump(),
              R"({"average":null,"count":2,"max":1e+308,"min":1.0,"numeric":2,"sum":null})");
}

TEST(CommandRecords, WatchEntriesFallBackToTheActiveSheetAndA1) {
    const Workbook wb = book_with_my_data();
    // In order: a plain cell on the active sheet; a quoted name in another case with $ signs; an
    // unknown sheet, which reads B2 of the active sheet; an unreadable cell, which reads A1 and so
    // gives 5; and an empty cell, whose value is "" rather than null.
    const std::vector<std::string> refs = {"B2", "'my data'!$B$2", "Nowhere!B2", "Sheet1!zz", "Sheet1!C3"};
    const kg::Json got = watch_entries_json(wb, refs);
    ASSERT_EQ(got.size(), refs.size());
    struct Want {
        const char* value;
        kg::Json formula;
    };
    const Want want[] = {{"10", "=A1*2"}, {"east", nullptr}, {"10", "=A1*2"}, {"5", nullptr}, {"", nullptr}};
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // The reference is echoed exactly as it was given, even where the value came from a
        // fallback cell.
        EXPECT_EQ(got[i]["cell"], refs[i]);
        EXPECT_EQ(got[i]["value"], want[i].value) << refs[i];
        EXPECT_EQ(got[i]["formula"], want[i].formula) << refs[i];
    }
}

TEST(CommandRecords, TracesAndErrorTextsNameSheetsByIndex) {
    const Workbook wb = book_with_my_data();
    // Positions are zero-based with the row first, so {0, 0} to {4, 2} is A1:C5. An index without
    // a sheet keeps its entry and its range, with null as the sheet.
    const std::vector<Area> areas = {Area::of(1, RangeRef{{0, 0}, {4, 2}}), Area::of(7, RangeRef::cell({6, 1}))};
    EXPECT_EQ(precedent_ranges_json(wb, areas).dump(),
              R"([{"range":"A1:C5","sheet":"My Data"},{"range":"B7","sheet":null}])");
    const std::vector<CellKey> cells = {CellKey{1, 6, 1}, CellKey{9, 0, 0}};
    EXPECT_EQ(dependent_cells_json(wb, cells).dump(), R"([{"cell":"B7","sheet":"My Data"},{"cell":"A1","sheet":null}])");
    // In these texts a missing sheet leaves an empty name before the "!", and a name with a space
    // gets no quotes.
    EXPECT_EQ(error_cell_texts(wb, cells).dump(), R"(["My Data!B7","!A1"])");
    const std::vector<FoundCell> found = {FoundCell{1, {1, 1}, "east"}};
    EXPECT_EQ(find_results_json(wb, found).dump(), R"([{"cell":"B2","sheet":"My Data","value":"east"}])");
}

TEST(CommandRecords, ThemeColoursAreUpperCaseSixDigitHex) {
    Theme theme;
    // The small value shows the padding to six digits.
    theme.colors[0] = 0x00000A;
    theme.colors[1] = 0xC0FFEE;
    const kg::Json got = theme_color_texts(theme);
    ASSERT_EQ(got.size(), 12u);
    EXPECT_EQ(got[0], "#00000A");
    EXPECT_EQ(got[1], "#C0FFEE");
    EXPECT_EQ(got[11], "#000000");
}

TEST(CommandRecords, ImportedRowsTakeValuesInHeaderOrder) {
    const std::vector<std::string> keys = {"b", "a"};
    EXPECT_EQ(kg::Json(getdata_header_json(keys)).dump(), R"(["b","a"])");
    // The row lacks "b", which gives null, and its "c" is not in the header and is dropped. The
    // nested array passes through whole.
    const kg::Json row = *kg::parse_json(R"({"a":[1,2],"c":3})");
    EXPECT_EQ(kg::Json(getdata_row_values(row, keys)).dump(), R"([null,[1,2]])");
    // A row that is not an object still gives one null per key, so it keeps the header's width.
    EXPECT_EQ(kg::Json(getdata_row_values(kg::Json(4), keys)).dump(), "[null,null]");
}

TEST(CommandRecords, CellPreviews) {
    EXPECT_EQ(cell_preview_json(Value()), kg::Json(nullptr));
    EXPECT_EQ(cell_preview_json(Value::number(2.5)), kg::Json(2.5));
    EXPECT_EQ(cell_preview_json(Value::number(std::nan(""))), kg::Json(nullptr));
    EXPECT_EQ(cell_preview_json(Value::boolean(true)), kg::Json(true));
    EXPECT_EQ(cell_preview_json(Value::text("x")), kg::Json("x"));
    EXPECT_EQ(cell_preview_json(Value::error(CellError::Div0)), kg::Json("#DIV/0!"));
}

}  // namespace
}  // namespace kg::sheet
