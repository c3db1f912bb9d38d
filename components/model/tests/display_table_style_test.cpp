/*
 * Checks how table style names turn into colours and how those colours reach single cells. The
 * first two tests call the name parser and the colour lookup directly. The last one builds a
 * workbook with a table and asks for the merged style of cells at zero-based row and column,
 * changing the table's style and flags between questions, so its order of steps matters.
 */
#include <gtest/gtest.h>

#include "components/model/display/table_style.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

Color theme(std::uint8_t i, std::int16_t t) { return Color::from_theme(i, t); }

TEST(TableStyle, ParsesNames) {
    using F = TableStyleFamily;
    struct Case {
        const char* name;
        TableStyleName parsed;
    };
    // A name that cannot be read still yields a style. An unknown or wrongly cased prefix falls
    // back to Medium 2, a missing or overflowing number gives 2 within the family that was read,
    // and 0 is raised to 1.
    const Case cases[] = {
        {"TableStyleMedium9", {F::Medium, 9}}, {"TableStyleLight", {F::Light, 2}}, {"TableStyleDark0", {F::Dark, 1}},
        {"Light3", {F::Light, 3}},             {"PivotStyleLight16", {F::Medium, 2}},
        {"TableStyleLight+4", {F::Light, 4}},  {"TableStyleDark99999999999", {F::Dark, 2}},
        {"TableStyleMedium2x", {F::Medium, 2}}, {"tablestylelight3", {F::Medium, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_table_style_name(c.name), c.parsed) << c.name;
}

TEST(TableStyle, Colours) {
    const TableStyleColors m2 = table_style_colors("TableStyleMedium2");
    EXPECT_EQ(m2.header_fill, theme(4, 0));
    EXPECT_EQ(m2.stripe_fill, theme(4, 800));
    EXPECT_EQ(m2.header_font, theme(0, 0));
    EXPECT_FALSE(m2.header_rule);
    EXPECT_TRUE(m2.header_bold);

    const TableStyleColors m1 = table_style_colors("TableStyleMedium1");
    EXPECT_EQ(m1.header_fill, theme(1, 0));
    EXPECT_EQ(m1.stripe_fill, theme(0, -33));

    TableStyleColors m9 = table_style_colors("TableStyleMedium9");
    EXPECT_EQ(m9.header_rule, theme(4, 400));
    m9.header_rule.reset();
    EXPECT_EQ(m9.header_fill, m2.header_fill);
    EXPECT_EQ(m9.stripe_fill, m2.stripe_fill);
    EXPECT_EQ(m9.total_rule, m2.total_rule);

    // A Dark style fills both kinds of row, the alternate one through alt_stripe_fill; the test
    // below relies on this for row 2.
    const TableStyleColors d3 = table_style_colors("TableStyleDark3");
    EXPECT_EQ(d3.stripe_fill, theme(5, -250));
    EXPECT_EQ(d3.alt_stripe_fill, theme(5, 0));
    EXPECT_EQ(table_style_colors("TableStyleLight9").header_font, Color{}) << "Light 8 and above: automatic";
    EXPECT_EQ(table_style_colors("TableStyleLight2").header_font, theme(4, -250));
}

TEST(TableStyle, CellsOfAFormattedTable) {
    Workbook wb = new_workbook();
    Style own;
    own.fill.pattern = FillPattern::Solid;
    own.fill.fg = Color::from_rgb(0xFF0000);
    Cell red;
    red.style = wb.styles.intern(own);
    // Row 3 is the third data row, where the banding that starts at row 1 comes round again, so
    // the red fill competes with a stripe.
    set_cell_at(*wb.sheet_mut(0), 3, 1, red);
    Table table;
    table.range = RangeRef{{0, 0}, {4, 1}};  // header, four data rows

    const Style header = cell_style_with_table_format(wb, 0, table, 0, 0);
    EXPECT_EQ(header.fill.fg, theme(4, 0));
    EXPECT_TRUE(header.font.bold);
    EXPECT_EQ(header.font.color, theme(0, 0));
    EXPECT_EQ(cell_style_with_table_format(wb, 0, table, 1, 0).fill.fg, theme(4, 800)) << "first data row striped";
    EXPECT_EQ(cell_style_with_table_format(wb, 0, table, 2, 0).fill.pattern, FillPattern::None);
    EXPECT_EQ(cell_style_with_table_format(wb, 0, table, 3, 1).fill.fg, Color::from_rgb(0xFF0000)) << "own fill kept";

    table.style = "TableStyleDark3";
    const Style second = cell_style_with_table_format(wb, 0, table, 2, 0);
    EXPECT_EQ(second.fill.fg, theme(5, 0));
    EXPECT_EQ(second.font.color, theme(0, 0));

    table.style = "TableStyleLight2";
    table.totals_row = false;
    EXPECT_EQ(cell_style_with_table_format(wb, 0, table, 4, 0).borders.bottom.style, BorderStyle::Thin)
        << "a Light table's last row is ruled";
    // The range stays the same, but row 4 now counts as the totals row instead of the last data
    // row, which swaps its thin bottom rule for a double top one.
    table.totals_row = true;
    table.last_col = true;
    const Style total = cell_style_with_table_format(wb, 0, table, 4, 0);
    EXPECT_EQ(total.borders.top.style, BorderStyle::Double);
    EXPECT_TRUE(cell_style_with_table_format(wb, 0, table, 2, 1).font.bold) << "last column";
}

}  // namespace
}  // namespace kg::sheet
