// The forecast sheet: the new sheet's table, formulas and chart for a
// history, the horizon rules, and the argument and data refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;

// A1:B1 "Month", "Sales"; rows 2..(n+1): timeline 1..n and a seasonal series.
Engine history(int n) {
    Engine engine = cmdtest::engine_with_new_book();
    kg::Json rows = kg::Json::array({kg::Json::array({"Month", "Sales"})});
    // A rising line with a sine wave on it. Point i lands in row i + 1, below the headers.
    for (int i = 1; i <= n; ++i) rows.push_back(kg::Json::array({i, 100 + 2 * i + 10 * std::sin(i * 0.5)}));
    EXPECT_TRUE(execute_command(engine, "range.setValues", kg::Json{{"range", "A1"}, {"values", rows}}).ok());
    return engine;
}

// Gives an empty string both for an unstored cell and for one without a formula. Positions are
// 0-based, so (24, 2) is C25, and the text comes back without its leading "=".
std::string formula_at(const Sheet& s, std::uint32_t row, std::uint32_t col) {
    const Cell* cell = s.cells.get(row, col);
    return cell == nullptr || !cell->formula ? "" : cell->formula->text();
}

TEST(ForecastSheet, BuildsTheSheetTableFormulasAndChart) {
    Engine engine = history(24);
    const CmdResult r = run(engine, "data.forecastSheet", R"({"range":"A1:B25"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // The chart id is copied from the result, so this comparison doesn't fix its value. The 8
    // periods are the default third of 24 rows, rounded up.
    EXPECT_EQ(*r, (kg::Json{{"chart", (*r)["chart"]}, {"fitted", 24}, {"history", 24}, {"periods", 8},
                            {"sheet", "Sheet2"}, {"table", "Table1"}}));
    const Workbook& wb = *engine.active_document()->workbook;
    ASSERT_EQ(wb.sheet_count(), 2u);
    EXPECT_EQ(wb.active_sheet, 0u);  // inserted before the active sheet, and made active
    const Sheet& s = wb.sheet(0);
    EXPECT_EQ(s.name, "Sheet2");
    EXPECT_EQ(value_display_text(cell_value_at(s, 0, 2)), "Forecast(Sales)");
    EXPECT_EQ(value_display_text(cell_value_at(s, 0, 4)), "Upper Confidence Bound(Sales)");
    // Row 25 is the last fitted row, where the forecast column repeats the value; the first real
    // forecast is one row lower.
    EXPECT_EQ(formula_at(s, 24, 2), "B25");
    EXPECT_EQ(formula_at(s, 25, 2), "FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,1)");
    EXPECT_EQ(formula_at(s, 25, 3), "C26-FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.95,1,1)");
    // The last future row: the timeline ends at 24 and 8 steps lead to 32, in row 33.
    EXPECT_EQ(cell_value_at(s, 32, 0).as_number(), 32.0);
    // A number here shows that the formulas were calculated as part of the command, not just
    // stored.
    EXPECT_TRUE(cell_value_at(s, 25, 2).is_number()) << value_display_text(cell_value_at(s, 25, 2));
    ASSERT_EQ(s.tables.size(), 1u);
    EXPECT_EQ(range_ref_to_a1(s.tables[0].range), "A1:E33");
    ASSERT_EQ(s.charts.size(), 1u);
    // Five table columns and one blank one put the chart in the column with index 6.
    EXPECT_EQ(s.charts[0].anchor.cell, (CellRef{1, 6}));
    // The value, the forecast and the two bounds; the timeline isn't a series.
    EXPECT_EQ(s.charts[0].series.size(), 4u);
}

TEST(ForecastSheet, HorizonHindcastAndStatistics) {
    Engine engine = history(24);
    const CmdResult r = run(engine, "data.forecastSheet",
                            R"({"timeline":"A1:A25","values":"B1:B25","end":27.5,"forecastStart":3,"statistics":true,"confidence":"90%","chart":"COLUMN"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // The end lies 3.5 steps after 24, which rounds up to 4.
    EXPECT_EQ((*r)["periods"], 4);
    // The start is the third point, so only the two before it are fitted, the fewest allowed.
    EXPECT_EQ((*r)["fitted"], 2);
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    EXPECT_EQ(formula_at(s, 2, 2), "B3");
    EXPECT_EQ(formula_at(s, 3, 2), "FORECAST.ETS(A4,$B$2:$B$3,$A$2:$A$3,1,1)");
    EXPECT_EQ(value_display_text(cell_value_at(s, 0, 6)), "Statistic");
    // The first 1 after the ranges picks the statistic; the other two are the seasonality and the
    // fill rule.
    EXPECT_EQ(formula_at(s, 1, 7), "FORECAST.ETS.STAT($B$2:$B$3,$A$2:$A$3,1,1,1)");
    // The statistics take columns 6 and 7, and after a blank one the chart starts at 9.
    EXPECT_EQ(s.charts[0].anchor.cell, (CellRef{1, 9}));
    // The argument was given in capitals, so this also checks that keywords ignore case.
    EXPECT_EQ(s.charts[0].kind, ChartKind::ColumnClustered);
}

TEST(ForecastSheet, Refusals) {
    Engine engine = history(24);
    // Each text is compared in full. The message about "Linear" quotes it in lower case because
    // the word is lowered before it is checked, and a confidence of 100 fails because it scales to
    // exactly 1.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"range":"A1:B25","seasonality":2.5})", "invalid parameters for `data.forecastSheet`: `seasonality` is \"auto\", 0 (none) or a season length from 2 to 8,760"},
        {R"({"range":"A1:B25","seasonality":true})", "invalid parameters for `data.forecastSheet`: `seasonality` is not a number"},
        {R"({"range":"A1:B25","fillMissing":"Linear"})", "invalid parameters for `data.forecastSheet`: `fillMissing` is interpolate or zeros, not `linear`"},
        {R"({"range":"A1:B25","aggregate":"mean"})", "invalid parameters for `data.forecastSheet`: unknown `aggregate`: `mean`"},
        {R"({"range":"A1:B25","confidence":100})", "invalid parameters for `data.forecastSheet`: `confidence` is between 0 and 1 (or 0 and 100%)"},
        {R"({"range":"A1:B25","chart":"pie"})", "invalid parameters for `data.forecastSheet`: `chart` is line or column, not `pie`"},
        {R"({"timeline":"A1:A25"})", "invalid parameters for `data.forecastSheet`: give both `timeline` and `values`, or neither"},
        {R"({"range":"A1:A25"})", "Select a timeline column and a values column for the forecast."},
        {R"({"timeline":"A1:A25","values":"B1:B24"})", "invalid parameters for `data.forecastSheet`: the timeline and the values need the same number of cells"},
        {R"({"range":"A1:B25","periods":0})", "invalid parameters for `data.forecastSheet`: `periods` is from 1 to 10000 for 24 rows of history"},
        {R"({"range":"A1:B25","end":24})", "The forecast end must be after the last point of the timeline."},
        {R"({"range":"A1:B25","forecastStart":2.5})", "invalid parameters for `data.forecastSheet`: `forecastStart` is not on the timeline (it is a point of the history, before its last point)"},
    };
    // Kept so that the end of the loop can check that none of the refusals replaced the workbook.
    const SharedWorkbook before = engine.active_document()->workbook;
    for (const auto& [args, text] : cases) EXPECT_EQ(error_text(run(engine, "data.forecastSheet", args)), text) << args;
    EXPECT_EQ(engine.active_document()->workbook, before);
    // Text in the middle of the timeline, since text in the first row would be taken for a header.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A7","input":"x"})").ok());
    EXPECT_EQ(error_text(run(engine, "data.forecastSheet", R"({"range":"A1:B25"})")),
              "The timeline must hold numbers or dates (A7 isn't one).");
}

}  // namespace
}  // namespace kg::sheet

#include "components/engine/cmd/forecast/forecast_commands.h"

namespace kg::sheet {
namespace {

TEST(ForecastRows, FormulasOfOneRow) {
    Sheet sheet = new_sheet("F");
    const ForecastRowFormulas plain{"$B$2:$B$9", "$A$2:$A$9", "1,1", std::nullopt, 0};
    write_forecast_row_formulas(plain, sheet, 12);
    ASSERT_NE(sheet.cells.get(11, 2), nullptr);
    EXPECT_EQ(sheet.cells.get(11, 2)->formula->text(), "FORECAST.ETS(A12,$B$2:$B$9,$A$2:$A$9,1,1)");
    // Without a confidence level the bound columns aren't even stored, so the lookup finds no
    // cell.
    EXPECT_EQ(sheet.cells.get(11, 3), nullptr);
    ForecastRowFormulas bounds = plain;
    bounds.confidence = "0.95";
    // A different row from the plain case, so the cells checked next can only come from this call.
    write_forecast_row_formulas(bounds, sheet, 13);
    EXPECT_EQ(sheet.cells.get(12, 3)->formula->text(), "C13-FORECAST.ETS.CONFINT(A13,$B$2:$B$9,$A$2:$A$9,0.95,1,1)");
    EXPECT_EQ(sheet.cells.get(12, 4)->formula->text(), "C13+FORECAST.ETS.CONFINT(A13,$B$2:$B$9,$A$2:$A$9,0.95,1,1)");
    EXPECT_EQ(forecast_timeline_error().text(), "The timeline needs at least two points a constant step apart.");
}

}  // namespace
}  // namespace kg::sheet
