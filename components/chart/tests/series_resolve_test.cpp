// Series resolution on small workbooks: names, values, unions, categories,
// colours, kinds, x values, number formats and kept text fonts.
#include <gtest/gtest.h>

#include <cmath>

#include "components/chart/series_resolve.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::chart {
namespace {

// Sheet1: A1:A4 "Jan".."Apr", B1:B4 10 20 30 40, C1 "North", C2 empty,
// C3 2024, D1:D3 0.1 0.25 0.5 in a percent format; Sheet2 "Data": A1:A3 1 2 3.
Workbook book() {
    // The expected values of the tests below are read off this book, so a changed cell must be
    // followed through all of them. Sheet1 has index 0 and Data gets index 1.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const char* months[] = {"Jan", "Feb", "Mar", "Apr"};
    for (std::uint32_t r = 0; r < 4; ++r) {
        set_cell_at(s, r, 0, Cell{Value::text(months[r]), nullptr, 0});
        // Row indices start at 0, so r = 0 writes 10 into B1 and r = 3 writes 40 into B4.
        set_cell_at(s, r, 1, Cell{Value::number(10.0 * (r + 1)), nullptr, 0});
    }
    set_cell_at(s, 0, 2, Cell{Value::text("North"), nullptr, 0});
    set_cell_at(s, 2, 2, Cell{Value::number(2024), nullptr, 0});
    // Adds a percent format on top of style 0 and returns the index of the new style. Only D1:D3
    // use it; the other cells keep style 0, which resolves to General.
    const std::uint32_t percent = wb.styles.with_number_format(0, "0%");
    const double shares[] = {0.1, 0.25, 0.5};
    for (std::uint32_t r = 0; r < 3; ++r) set_cell_at(s, r, 3, Cell{Value::number(shares[r]), nullptr, percent});
    Sheet data = new_sheet("Data");
    for (std::uint32_t r = 0; r < 3; ++r) set_cell_at(data, r, 0, Cell{Value::number(r + 1.0), nullptr, 0});
    wb.push_sheet(std::move(data));
    return wb;
}

// A name or category reference left out stays nullopt, which differs from a blank text. To give
// categories without a name, pass std::nullopt in between.
Series series(std::string values, std::optional<std::string> name = std::nullopt,
              std::optional<std::string> categories = std::nullopt) {
    Series s;
    s.values = std::move(values);
    s.name = std::move(name);
    s.categories = std::move(categories);
    return s;
}

// Quoted names lose their outer quotes and doubled quotes become single ones. A leading = or a
// sheet prefix makes the text a reference, whose filled cells are joined with a space. A missing
// or blank name becomes Series plus the position counted from 1, so the sixth entry is Series6.
TEST(ResolveChartSeries, NamesFromQuotesReferencesAndPositions) {
    const Workbook wb = book();
    Chart chart;
    chart.series = {series("B1:B4", "\"Say \"\"hi\"\"\""), series("B1:B4", "C1"), series("B1:B4"),
                    series("B1:B4", "=C1:C3"), series("B1:B4", "Sheet1!C1"), series("B1:B4", "  ")};
    const PlotData plot = resolve_chart_series(wb, 0, chart);
    // Must be an ASSERT, as the lines below index the series directly.
    ASSERT_EQ(plot.series.size(), 6u);
    EXPECT_EQ(plot.series[0].name, "Say \"hi\"");
    EXPECT_EQ(plot.series[1].name, "C1");          // a bare address is literal text
    EXPECT_EQ(plot.series[2].name, "Series3");
    EXPECT_EQ(plot.series[3].name, "North 2024");  // the empty cell skipped
    EXPECT_EQ(plot.series[4].name, "North");
    EXPECT_EQ(plot.series[5].name, "Series6");
}

// A union in parentheses is split at its commas, nested ones too, and the values follow in written
// order, across sheets if need be: B1:B3 and Data!A1:A2 give 10, 20, 30, 1, 2.
TEST(ResolveChartSeries, ValuesUnionsAndNumberFormats) {
    const Workbook wb = book();
    Chart chart;
    chart.series = {series("Sheet1!$B$1:$B$4"), series("(B1:B3,Data!A1:A2)"), series("((B1,B2),(B3,(B4)))"),
                    series("(B1:B2))(,B3"), series("D1:D3"), series("A1:A4")};
    const PlotData plot = resolve_chart_series(wb, 0, chart);
    EXPECT_EQ(plot.series[0].values, (std::vector<std::optional<double>>{10, 20, 30, 40}));
    EXPECT_EQ(plot.series[1].values, (std::vector<std::optional<double>>{10, 20, 30, 1, 2}));
    EXPECT_EQ(plot.series[2].values, (std::vector<std::optional<double>>{10, 20, 30, 40}));
    // A closing parenthesis before its opening one: not split, one formula (an error).
    EXPECT_EQ(plot.series[3].values, (std::vector<std::optional<double>>{std::nullopt}));
    // The number format comes from the cells of each series, so the percent column does not affect
    // its neighbours.
    EXPECT_EQ(plot.series[4].number_format, "0%");
    EXPECT_EQ(plot.series[0].number_format, "General");
    // Cells without a number keep their place as empty entries, so four texts give four gaps and
    // not an empty list.
    EXPECT_EQ(plot.series[5].values, std::vector<std::optional<double>>(4, std::nullopt));  // texts
    // No series names categories here, so they are numbered, up to the longest series: the second
    // has five values. The point colours follow the same count.
    EXPECT_EQ(plot.categories, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(plot.point_colors.size(), 5u);
}

// The first series has no categories and is passed over, the second supplies them, and those of
// the third are ignored. The texts go through the cell format, so 0.1 in D1 reads 10%.
TEST(ResolveChartSeries, CategoriesComeFromTheFirstSeriesThatHasThemFormattedByTheirCells) {
    const Workbook wb = book();
    Chart chart;
    chart.series = {series("B1:B3"), series("B1:B3", std::nullopt, "D1:D3"), series("B1:B3", std::nullopt, "A1:A3")};
    const PlotData plot = resolve_chart_series(wb, 0, chart);
    EXPECT_EQ(plot.categories, (std::vector<std::string>{"10%", "25%", "50%"}));
}

TEST(ResolveChartSeries, KindsColoursAndScatterXValues) {
    Workbook wb = book();
    Chart chart;
    chart.kind = ChartKind::Combo;
    chart.series = {series("B1:B4"), series("B1:B4"), series("B1:B4")};
    // In a combo chart a series without a kind becomes a column if it is the first and a line if
    // it is the second. A kind set on the series itself wins over that.
    chart.series[2].kind = ChartKind::AreaStacked;
    chart.series[1].color = Color::from_rgb(0x112233);
    PlotData plot = resolve_chart_series(wb, 0, chart);
    EXPECT_EQ(plot.series[0].kind, ChartKind::ColumnClustered);
    EXPECT_EQ(plot.series[1].kind, ChartKind::Line);
    EXPECT_EQ(plot.series[2].kind, ChartKind::AreaStacked);
    // A colour set on the series is used as it is, while a series without one takes the palette
    // entry of its position, derived from the workbook's theme.
    EXPECT_EQ(plot.series[1].color, rgb(0x112233));
    EXPECT_EQ(plot.series[0].color, series_palette_color(wb.theme, 0));

    chart.kind = ChartKind::Scatter;
    // For a scatter chart each series reads x values from its own categories. One text among them
    // is enough to leave x_values unset for that series, whereas Data!A1:A3 gives 1, 2, 3. The
    // shared category texts still come from the first series.
    chart.series = {series("B1:B3", std::nullopt, "A1:A3"), series("B1:B3", std::nullopt, "Data!A1:A3")};
    plot = resolve_chart_series(wb, 0, chart);
    EXPECT_FALSE(plot.series[0].x_values);  // a text among the categories
    ASSERT_TRUE(plot.series[1].x_values);
    EXPECT_EQ(*plot.series[1].x_values, (std::vector<std::optional<double>>{1, 2, 3}));
    EXPECT_EQ(plot.categories, (std::vector<std::string>{"Jan", "Feb", "Mar"}));
}

TEST(ResolveChartSeries, KeptFontsWithColoursResolvedAgainstTheTheme) {
    Workbook wb = book();
    // Has to be set before resolving, because the title's theme colour is looked up in this slot
    // and ends up as a plain RGB value.
    wb.theme.colors[4] = 0x123456;  // accent 1 of this workbook
    Chart chart;
    chart.series = {series("B1:B4")};
    chart.fonts.title = ChartFont{"Georgia", 20.0f, true, false, Color::from_theme(4)};
    chart.fonts.legend = ChartFont{"", 1000.0f, std::nullopt, std::nullopt, Color::automatic()};
    // A size that is not a number counts as no size. As nothing else is set for the x axis, the
    // result equals an untouched font.
    chart.fonts.x_axis.size = NAN;
    chart.fonts.y_axis.color = Color::from_rgb(0xC00000);
    const KeptTextFonts kept = resolve_chart_series(wb, 0, chart).text_fonts;
    const auto of = [&](ChartText which) { return kept[static_cast<std::size_t>(which)]; };
    EXPECT_EQ(of(ChartText::Title), (KeptTextFont{"Georgia", 20.0f, true, false, rgb(0x123456)}));
    // An empty face and an automatic colour are the drawing's own; sizes held to 200.
    EXPECT_EQ(of(ChartText::Legend), (KeptTextFont{std::nullopt, 200.0f, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(of(ChartText::XAxis), KeptTextFont{});
    EXPECT_EQ(of(ChartText::YAxis).color, rgb(0xC00000));
    EXPECT_EQ(of(ChartText::DataLabels), KeptTextFont{});
}

TEST(ResolveChartSeries, CapsSeriesAndPointColours) {
    const Workbook wb = book();
    Chart chart;
    // Only 255 of the 300 series are kept.
    chart.series.assign(300, series("Data!A1:A3"));
    const PlotData plot = resolve_chart_series(wb, 0, chart);
    EXPECT_EQ(plot.series.size(), 255u);
    EXPECT_EQ(plot.series[36].color, plot.series[0].color);  // the palette repeats every 36
    // Index 6 is a tint of the first accent, see AccentsThenTintsInTurn, so it must differ from
    // index 0.
    EXPECT_NE(plot.series[6].color, plot.series[0].color);
    // A chart without series gives empty lists throughout, with no numbered categories made up for
    // it.
    const PlotData none = resolve_chart_series(wb, 0, Chart{});
    EXPECT_TRUE(none.categories.empty() && none.series.empty() && none.point_colors.empty());
}

TEST(SeriesPalette, AccentsThenTintsInTurn) {
    const Theme theme = default_theme();
    const std::uint32_t accent1 = theme.colors[4];
    EXPECT_EQ(series_palette_color(theme, 0), rgb(accent1));
    // Splits the 0xRRGGBB number into bytes: shifting by 16 leaves red, and the casts drop the
    // higher bits for green and blue. 0x4472C4 would give 44, 72 and C4. Indices 0 to 5 are the
    // accents themselves, so index 6 is accent 1 again, lightened by 0.4.
    const Rgb8 light = apply_tint({static_cast<std::uint8_t>(accent1 >> 16), static_cast<std::uint8_t>(accent1 >> 8),
                                   static_cast<std::uint8_t>(accent1)},
                                  0.4);
    EXPECT_EQ(series_palette_color(theme, 6), rgb((light.r << 16) | (light.g << 8) | light.b));
}

TEST(LocateSeriesReference, QuotedSheetsAndFailures) {
    Workbook wb = book();
    // An apostrophe in a sheet name forces quotes around the name in the reference and is doubled
    // inside them, so the text 'It''s' has to match the name It's.
    wb.sheet_mut(1)->name = "It's";
    const auto located = locate_series_reference(wb, 0, "='It''s'!$A$1:$A$3");
    ASSERT_TRUE(located);
    EXPECT_EQ(located->first, 1u);
    // Rows are counted from 0, so the end at A3 is row 2.
    EXPECT_EQ(located->second.end.row, 2u);
    EXPECT_FALSE(locate_series_reference(wb, 0, "Nowhere!A1"));
    // A formula that computes something is not a plain reference, so no range comes back, just as
    // for an unknown sheet. An address without a sheet is taken on the sheet passed in, here index
    // 0.
    EXPECT_FALSE(locate_series_reference(wb, 0, "SUM(A1)"));
    EXPECT_EQ(locate_series_reference(wb, 0, "B2")->first, 0u);
}

TEST(ValuePlainText, EveryKind) {
    EXPECT_EQ(value_plain_text(Value()), "");
    EXPECT_EQ(value_plain_text(Value::number(2.5)), "2.5");
    EXPECT_EQ(value_plain_text(Value::boolean(true)), "TRUE");
    EXPECT_EQ(value_plain_text(Value::error(CellError::NA)), "#N/A");
    // An array is shown by its first element only, and an empty array gives an empty text.
    EXPECT_EQ(value_plain_text(Value::array(Array{1, 2, {Value::text("a"), Value::number(1)}})), "a");
    EXPECT_EQ(value_plain_text(Value::array(Array{})), "");
}

}  // namespace
}  // namespace kg::sheet::chart
