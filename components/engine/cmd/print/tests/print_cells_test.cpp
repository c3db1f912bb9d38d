// The records the page renderer draws from: formatted texts, table and rule
// formatting, flat fill colours, and which cells have anything to draw.
#include <gtest/gtest.h>

#include "components/engine/cmd/print/cell_display.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

std::uint32_t style_with(Workbook& wb, const std::function<void(Style&)>& change) {
    Style s = wb.styles.get(0);
    change(s);
    return wb.styles.intern(s);
}

Workbook print_book() {
    Workbook wb = new_workbook();
    const std::uint32_t money = style_with(wb, [](Style& s) { s.num_fmt = make_format_code("#,##0.00"); });
    const std::uint32_t date = style_with(wb, [](Style& s) { s.num_fmt = make_format_code("yyyy-mm-dd"); });
    const std::uint32_t pattern = style_with(wb, [](Style& s) {
        s.fill.pattern = FillPattern::Gray25;
        s.fill.fg = Color::from_rgb(0xFF0000);
    });
    const std::uint32_t boxed = style_with(wb, [](Style& s) { s.borders.bottom.style = BorderStyle::Thin; });
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::number(1234.5), nullptr, money});          // A1
    s.cells.set(0, 1, Cell{Value::number(45292), nullptr, date});            // B1
    s.cells.set(0, 2, Cell{Value::text("two\nlines"), nullptr, 0});          // C1
    s.cells.set(0, 3, Cell{Value::number(0), nullptr, 0});                   // D1
    s.cells.set(1, 0, Cell{Value(), nullptr, pattern});                      // A2
    s.cells.set(1, 1, Cell{Value(), nullptr, boxed});                        // B2
    s.cells.set(2, 0, Cell{Value::number(150), nullptr, 0});                 // A3
    s.cells.set(2, 1, Cell{Value::number(50), nullptr, 0});                  // B3
    CondFormat big;
    big.ranges = {RangeRef{{2, 0}, {2, 1}}};
    big.rule.kind = CfRuleKind::CellIs;
    big.rule.op = CfOperator::Greater;
    big.rule.a = "100";
    big.rule.style.font.bold = true;
    big.rule.style.fill.pattern = FillPattern::Solid;
    big.rule.style.fill.fg = Color::from_rgb(0x00B050);
    s.cond_formats.push_back(big);
    return wb;
}

TEST(PrintCells, TextsFillsAndRules) {
    const Workbook wb = print_book();
    CfStatsCache cache;
    struct Case {
        CellRef at;
        const char* text;
    };
    const Case cases[] = {{{0, 0}, "1,234.50"}, {{0, 1}, "2024-01-01"}, {{0, 2}, "twolines"}, {{0, 3}, "0"},
                          {{1, 0}, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(render_cell_display(wb, 0, c.at.row, c.at.col, cache).text, c.text) << cell_ref_to_a1(c.at);
    }
    // A patterned red fill without a background prints as one flat colour.
    EXPECT_EQ(render_cell_display(wb, 0, 1, 0, cache).fill_color, (Rgb8{255, 191, 191}));
    const CellPrintRecord hit = render_cell_display(wb, 0, 2, 0, cache);
    EXPECT_TRUE(hit.style.font.bold);
    EXPECT_EQ(hit.fill_color, (Rgb8{0x00, 0xB0, 0x50}));
    const CellPrintRecord miss = render_cell_display(wb, 0, 2, 1, cache);
    EXPECT_FALSE(miss.style.font.bold);
    EXPECT_FALSE(miss.fill_color.has_value());

    Workbook no_zeros = print_book();
    no_zeros.sheet_mut(0)->show_zeros = false;
    const CellPrintRecord zero = render_cell_display(no_zeros, 0, 0, 3, cache);
    EXPECT_EQ(zero.text, "");
    EXPECT_TRUE(cell_display_is_drawable(zero));
}

TEST(PrintCells, OnlyCellsWithSomethingToDrawAreKept) {
    const Workbook wb = print_book();
    const std::vector<CellRef> cells{{1, 1}, {5, 5}, {0, 0}, {1, 0}, {1, 2}};
    const auto kept = rendered_cells(wb, 0, cells, {});
    std::vector<std::string> where;
    for (const CellPrintRecord& r : kept) where.push_back(cell_ref_to_a1(r.at));
    EXPECT_EQ(where, (std::vector<std::string>{"B2", "A1", "A2"}));

    CfStatsCache cache;
    EXPECT_FALSE(page_cell_display(wb, 0, CellRef{5, 5}, {}, cache).has_value());
    EXPECT_TRUE(page_cell_display(wb, 0, CellRef{5, 5}, {CellRef{5, 5}}, cache).has_value());
    EXPECT_EQ(rendered_cells(wb, 0, cells, {CellRef{5, 5}}).size(), 4u);
    EXPECT_TRUE(rendered_cells(wb, 7, cells, {}).empty());
}

}  // namespace
}  // namespace kg::sheet
