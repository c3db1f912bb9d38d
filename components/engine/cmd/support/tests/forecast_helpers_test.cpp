// The forecast command's argument and range helpers: series labels, numbers
// or dates typed as texts, the number format at a cell and the cells of a
// one-row or one-column history.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/data/data_routines.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Checks the small helpers that prepare a forecast's input, each on its own. Labels, arguments and
// number formats have a fallback: a given default, no value, or "General". Only input that is
// present but cannot be used is an error, and its text names the command and the problem. Cell
// positions are row first and counted from zero.
TEST(ForecastHelpers, SeriesLabelTakesTheCellOnlyWhenLabelsComeFirst) {
    Sheet sheet = new_sheet("Sheet1");
    sheet.cells.set(0, 0, Cell{Value::text("Month"), nullptr, 0});
    sheet.cells.set(0, 1, Cell{Value::number(2.5), nullptr, 0});
    EXPECT_EQ(forecast_series_label(sheet, true, CellRef{0, 0}, "Timeline"), "Month");
    // A number in the label cell is turned into its text.
    EXPECT_EQ(forecast_series_label(sheet, true, CellRef{0, 1}, "Values"), "2.5");
    // An empty cell gives the default label, as a missing position does below.
    EXPECT_EQ(forecast_series_label(sheet, true, CellRef{5, 5}, "Values"), "Values");
    EXPECT_EQ(forecast_series_label(sheet, false, CellRef{0, 0}, "Timeline"), "Timeline");
    EXPECT_EQ(forecast_series_label(sheet, true, std::nullopt, "Timeline"), "Timeline");
}

TEST(ForecastHelpers, NumberOrDateArguments) {
    struct Case {
        const char* args;
        bool date1904;
        std::optional<double> number;
        const char* error;
    };
    // Blank text, null, a missing key and arguments that are not an object all mean "not given",
    // which is a success without a value. The 1904 date system starts 1462 days later, so the same
    // day has the serial 45322 - 1462 = 43860.
    const Case cases[] = {
        {R"({"end":12.5})", false, 12.5, nullptr},
        {R"({"end":"  42 "})", false, 42.0, nullptr},
        {R"({"end":"2024-01-31"})", false, 45322.0, nullptr},
        {R"({"end":"2024-01-31"})", true, 45322.0 - 1462, nullptr},
        {R"({"end":"   "})", false, std::nullopt, nullptr},
        {R"({"end":null})", false, std::nullopt, nullptr},
        {R"({})", false, std::nullopt, nullptr},
        {R"([1])", false, std::nullopt, nullptr},
        {R"({"end":"soon"})", false, std::nullopt,
         "invalid parameters for `data.forecastSheet`: `end` is not a number or a date: `soon`"},
        {R"({"end":true})", false, std::nullopt,
         "invalid parameters for `data.forecastSheet`: `end` is not a number or a date"},
    };
    for (const Case& c : cases) {
        const auto r = arg_number_or_date(kg::Json::parse(c.args), c.date1904, "end");
        if (c.error != nullptr) {
            ASSERT_FALSE(r.ok()) << c.args;
            // A refused text is quoted in the message; a refused value of another type, such as
            // true, is not.
            EXPECT_EQ(r.error().text(), c.error);
            // A failed result holds no value, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(r.ok()) << c.args << ": " << r.error().text();
        EXPECT_EQ(*r, c.number) << c.args;
    }
}

TEST(ForecastHelpers, NumberFormatCodeAtACell) {
    Workbook wb = new_workbook();
    Style dated;
    dated.num_fmt = make_shared_text("yyyy-mm-dd");
    // The cell stores only this id; the format text is found through the workbook's styles.
    const std::uint32_t id = wb.styles.intern(dated);
    wb.sheet_mut(0)->cells.set(1, 1, Cell{Value::number(1), nullptr, id});
    EXPECT_EQ(*cell_number_format_code(wb, 0, CellRef{1, 1}), "yyyy-mm-dd");
    // This cell was never set, and it still yields a format, not a null pointer.
    EXPECT_EQ(*cell_number_format_code(wb, 0, CellRef{0, 0}), "General");
    EXPECT_EQ(*cell_number_format_code(wb, 0, std::nullopt), "General");
}

TEST(ForecastHelpers, LineCellsOfOneRowOrColumn) {
    const auto column = forecast_line_cells(*parse_range_ref("B2:B4"));
    ASSERT_TRUE(column.ok());
    // B2 is row 1, column 1 when counted from zero, and the cells come in order from the top.
    EXPECT_EQ(*column, (std::vector<CellRef>{{1, 1}, {2, 1}, {3, 1}}));
    const auto row = forecast_line_cells(*parse_range_ref("C1:E1"));
    ASSERT_TRUE(row.ok());
    EXPECT_EQ(*row, (std::vector<CellRef>{{0, 2}, {0, 3}, {0, 4}}));
    const auto one = forecast_line_cells(*parse_range_ref("D7"));
    ASSERT_TRUE(one.ok());
    // A single cell counts as a line of one.
    EXPECT_EQ(*one, (std::vector<CellRef>{{6, 3}}));
    // The largest accepted line has 10001 cells, one more than the 10000 rows named in the
    // message; 10002 is refused below.
    EXPECT_TRUE(forecast_line_cells(*parse_range_ref("A1:A10001")).ok());
    // A1:B2 is refused for its shape, being two cells both ways, and A1:A10002 for its length.
    const struct {
        const char* range;
        const char* error;
    } refused[] = {
        {"A1:A10002", "invalid parameters for `data.forecastSheet`: at most 10000 rows of history"},
        {"A1:B2", "invalid parameters for `data.forecastSheet`: the timeline and the values are each one row or one column"},
    };
    for (const auto& c : refused) {
        const auto r = forecast_line_cells(*parse_range_ref(c.range));
        ASSERT_FALSE(r.ok()) << c.range;
        EXPECT_EQ(r.error().text(), c.error);
    }
}

}  // namespace
}  // namespace kg::sheet
