// The records the page renderer draws from: formatted texts, table and rule
// formatting, flat fill colours, and which cells have anything to draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/engine/cmd/print/cell_display.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

// Copies style 0, applies the caller's change and interns the result. The returned index goes into
// the last field of a Cell, so it belongs with cells of the same workbook.
std::uint32_t style_with(Workbook& wb, const std::function<void(Style&)>& change) {
    Style s = wb.styles.get(0);
    change(s);
    return wb.styles.intern(s);
}

// Sheet 0 gets one cell per display case: a formatted number, a date, a line break, a zero, a fill
// and a border without a value, and two numbers on either side of a rule's limit. Rows and columns
// count from 0, so (2, 1) is B3. The tests expect these cells at these addresses.
Workbook print_book() {
    Workbook wb = new_workbook();
    const std::uint32_t money = style_with(wb, [](Style& s) { s.num_fmt = make_format_code("#,##0.00"); });
    const std::uint32_t date = style_with(wb, [](Style& s) { s.num_fmt = make_format_code("yyyy-mm-dd"); });
    // Gray25 lays a quarter of the red over white. Green and blue come out at 255 * 0.75 = 191.25,
    // hence the flat colour 255, 191, 191 expected for A2.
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
    // The rule covers A3:B3 and asks for more than 100, so 150 in A3 takes the bold font and the
    // solid fill, while 50 in B3 keeps its plain style.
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
    // Serial 45292 is 2024-01-01, the line break in C1 drops out of the text, and D1 shows its
    // zero while show_zeros is untouched. A2 has a style but no value, so its text is empty.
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
    // Without a fill the colour is unset, which is different from a white fill.
    EXPECT_FALSE(miss.fill_color.has_value());

    Workbook no_zeros = print_book();
    no_zeros.sheet_mut(0)->show_zeros = false;
    const CellPrintRecord zero = render_cell_display(no_zeros, 0, 0, 3, cache);
    // Hiding zeros empties the text only; the cell holding the zero still counts as drawable.
    EXPECT_EQ(zero.text, "");
    EXPECT_TRUE(cell_display_is_drawable(zero));
}

TEST(PrintCells, OnlyCellsWithSomethingToDrawAreKept) {
    const Workbook wb = print_book();
    // These are B2, F6, A1, A2 and C2. F6 and C2 were never set, so they drop out, and the rest
    // stay in the order of this list, not in sheet order.
    const std::vector<CellRef> cells{{1, 1}, {5, 5}, {0, 0}, {1, 0}, {1, 2}};
    const auto kept = rendered_cells(wb, 0, cells, {});
    std::vector<std::string> where;
    for (const CellPrintRecord& r : kept) where.push_back(cell_ref_to_a1(r.at));
    EXPECT_EQ(where, (std::vector<std::string>{"B2", "A1", "A2"}));

    CfStatsCache cache;
    // F6 is empty and gets no record by itself. Naming it in the extra list forces a record, which
    // is also why the count below rises from 3 to 4.
    EXPECT_FALSE(page_cell_display(wb, 0, CellRef{5, 5}, {}, cache).has_value());
    EXPECT_TRUE(page_cell_display(wb, 0, CellRef{5, 5}, {CellRef{5, 5}}, cache).has_value());
    EXPECT_EQ(rendered_cells(wb, 0, cells, {CellRef{5, 5}}).size(), 4u);
    // The book has no sheet at index 7, and the answer is an empty list, not a failure.
    EXPECT_TRUE(rendered_cells(wb, 7, cells, {}).empty());
}

}  // namespace
// A page's box cutting through a table and a rule: every cell of the page,
// and a merge's top-left cell above it, renders as it does with the
// lookups of tables and rules made for every cell.
TEST(PrintCells, CellsNoTableOrRuleReachesRenderAsWithTheLookups) {
    Workbook wb = print_book();
    const std::uint32_t boxed = style_with(wb, [](Style& s) {
        s.borders.left.style = BorderStyle::Medium;
        s.fill.pattern = FillPattern::Solid;
        s.fill.fg = Color::from_rgb(0xDDEEFF);
    });
    Sheet& s = *wb.sheet_mut(0);
    // Overwrites the cells of print_book with r * 6 + c, so D4 holds 21 and D7 holds 39. Each cell
    // has a value and none is left out as empty. Row 7 also has its own border and fill, which
    // table and rule formatting must combine with.
    for (std::uint32_t r = 0; r < 12; ++r)
        for (std::uint32_t c = 0; c < 6; ++c) s.cells.set(r, c, Cell{Value::number(r * 6 + c), nullptr, r == 6 ? boxed : 0});
    Table table;
    table.id = 1;
    table.name = "Cut";
    table.range = RangeRef{{2, 1}, {7, 2}};  // B3:C8
    table.columns.resize(2);
    table.columns[0].name = "B";
    table.columns[1].name = "C";
    s.tables.push_back(table);
    CondFormat over;
    // Two separate ranges leave F2:F10 untouched between them, which gives the page cells that
    // neither the rule nor the table covers.
    over.ranges = {RangeRef{{1, 3}, {8, 4}}, RangeRef{{10, 5}, {11, 5}}};  // D2:E9, F11:F12
    over.rule.kind = CfRuleKind::CellIs;
    over.rule.op = CfOperator::Greater;
    over.rule.a = "20";
    over.rule.style.font.italic = true;
    over.rule.style.fill.pattern = FillPattern::Solid;
    over.rule.style.fill.fg = Color::from_rgb(0xFFC7CE);
    s.cond_formats.push_back(over);
    s.merges.push_back(RangeRef{{3, 3}, {5, 3}});  // D4:D6, its top-left in the rule

    const RangeRef box{{5, 1}, {11, 5}};  // B6:F12
    std::vector<CellRef> cells{CellRef{3, 3}};
    for (std::uint32_t r = box.start.row; r <= box.end.row; ++r)
        for (std::uint32_t c = box.start.col; c <= box.end.col; ++c) cells.push_back({r, c});
    // Built after the table, the rule and the merge are in place, since it answers for the sheet
    // as it stands.
    const ReachedCells reached(s, box);
    EXPECT_FALSE(reached.reaches(CellRef{5, 5}));  // F6
    EXPECT_TRUE(reached.reaches(CellRef{7, 2}));   // C8, the table's last row
    // Outside the box nothing is marked, so the answer is yes and the lookups are made. D4 needs
    // that: its 21 is over the rule's 20.
    EXPECT_TRUE(reached.reaches(CellRef{3, 3}));   // outside the box

    // The only difference between the two calls is the passed marks, so a cell wrongly marked as
    // out of reach shows up as a differing record.
    const std::vector<CellPrintRecord> fast = rendered_cells(wb, 0, cells, {}, nullptr, &reached);
    const std::vector<CellPrintRecord> full = rendered_cells(wb, 0, cells, {});
    // The loop indexes both lists by the same position, so unequal lengths must stop the test
    // here.
    ASSERT_EQ(fast.size(), full.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
        const CellPrintRecord &a = fast[i], &b = full[i];
        SCOPED_TRACE(cell_ref_to_a1(b.at));
        EXPECT_EQ(a.at, b.at);
        EXPECT_TRUE(a.style == b.style);
        EXPECT_EQ(a.fill_color, b.fill_color);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.rule_font_color, b.rule_font_color);
        EXPECT_EQ(a.data_bar.has_value(), b.data_bar.has_value());
        EXPECT_EQ(a.icon.has_value(), b.icon.has_value());
    }
    // The rule and the table show on their cells of the page.
    const auto record_at = [&](CellRef at) {
        // The result is dereferenced unchecked, so ask only for cells that are in the list above
        // and have a record.
        return *std::find_if(full.begin(), full.end(), [&](const CellPrintRecord& r) { return r.at == at; });
    };
    EXPECT_TRUE(record_at(CellRef{3, 3}).style.font.italic);     // D4
    EXPECT_TRUE(record_at(CellRef{6, 3}).style.font.italic);     // D7
    // F7 holds 41, over the limit, but lies outside both ranges of the rule.
    EXPECT_FALSE(record_at(CellRef{6, 5}).style.font.italic);    // F7
    // Both cells were set with style 0, so the difference comes from the table.
    EXPECT_FALSE(record_at(CellRef{5, 2}).style == record_at(CellRef{5, 5}).style);  // C6 in the table

    // A box too large to mark cell by cell keeps every lookup.
    EXPECT_TRUE(ReachedCells(s, RangeRef{{0, 0}, {kLastRow, kLastCol}}).reaches(CellRef{500000, 9000}));
    // With no table or rule on the sheet there is nothing to reach, and even a box of this size
    // answers no. The temporary sheet lives until the end of the whole expression.
    EXPECT_FALSE(ReachedCells(new_sheet("E"), RangeRef{{0, 0}, {kLastRow, kLastCol}}).reaches(CellRef{5, 5}));
}

}  // namespace kg::sheet
