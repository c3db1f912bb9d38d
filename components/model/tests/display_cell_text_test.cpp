#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "components/model/display/cell_text.h"
#include "components/model/display/clipboard_text.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

std::uint32_t style_with(Workbook& wb, const char* code, bool hidden = false) {
    Style st;
    st.num_fmt = make_format_code(code);
    st.protection.hidden = hidden;
    return wb.styles.intern(st);
}

void put(Workbook& wb, std::uint32_t row, std::uint32_t col, Value v, std::uint32_t style = 0) {
    Cell cell;
    cell.value = std::move(v);
    cell.style = style;
    set_cell_at(*wb.sheet_mut(0), row, col, std::move(cell));
}

void put_formula(Workbook& wb, std::uint32_t row, std::uint32_t col, const char* text, Value result,
                 std::uint32_t style = 0) {
    Cell cell = cell_from_formula(parse_formula_input(text));
    cell.value = std::move(result);
    cell.style = style;
    set_cell_at(*wb.sheet_mut(0), row, col, std::move(cell));
}

TEST(CellText, FillsBecomeOneSpace) {
    const Workbook wb = new_workbook();
    EXPECT_EQ(formatted_value_text(wb, Value::number(5), "#,##0.00*-"), "5.00 ");
    EXPECT_EQ(formatted_value_text(wb, Value::number(1234), "* #,##0"), " 1,234");
    EXPECT_EQ(formatted_value_text(wb, Value::text("x"), "General"), "x");
}

TEST(CellText, FormatColours) {
    // The named colours in any case, and [ColorN] through the default
    // indexed palette from its ninth entry on.
    const struct {
        const char* code;
        std::uint32_t rgb;
    } cases[] = {
        {"[Black]0", 0x000000}, {"[BLUE]0", 0x0000FF},  {"[cyan]0", 0x00FFFF},   {"[Green]0", 0x008000},
        {"[MaGenta]0", 0xFF00FF}, {"[red]0", 0xFF0000}, {"[White]0", 0xFFFFFF},  {"[YELLOW]0", 0xFFFF00},
        {"[Color1]0", 0x000000}, {"[Color3]0", 0xFF0000}, {"[color10]0", 0x008000}, {"[Color 17]0", 0x9999FF},
        {"[Color46]0", 0xFF6600}, {"[Color56]0", 0x333333},
    };
    const Workbook wb = new_workbook();
    for (const auto& c : cases) {
        const FormattedText f = format_cell_value(Value::number(1), c.code, wb);
        ASSERT_TRUE(f.color) << c.code;
        const Rgb8 rgb = format_color_rgb(*f.color);
        EXPECT_EQ((std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b, c.rgb) << c.code;
    }
}

TEST(CellText, ShownFormulasAndProtection) {
    Workbook wb = new_workbook();
    const std::uint32_t hidden = style_with(wb, "0.0", true);
    put_formula(wb, 3, 0, "=SUM(A1:A3)", Value::number(6), hidden);
    // C1 spills C1:C2; the anchor's style hides its formula.
    put_formula(wb, 0, 2, "=SEQUENCE(2)", Value::number(1), hidden);
    wb.sheet_mut(0)->spill_anchors[CellRef{0, 2}] = RangeRef{{0, 2}, {1, 2}};
    wb.sheet_mut(0)->spilled[CellRef{1, 2}] = Value::number(2);
    wb.sheet_mut(0)->show_formulas = true;

    EXPECT_EQ(cell_display_text(wb, 0, 3, 0), "=SUM(A1:A3)") << "unprotected: the hidden flag has no effect";
    EXPECT_FALSE(formula_hidden_at(wb, 0, 1, 2));
    wb.sheet_mut(0)->protection = SheetProtection{};
    EXPECT_EQ(cell_display_text(wb, 0, 3, 0), "6.0");
    EXPECT_TRUE(formula_hidden_at(wb, 0, 1, 2)) << "a spilled cell takes the anchor's flag";
    EXPECT_EQ(cell_display_text(wb, 0, 1, 2), "2");
    EXPECT_EQ(cell_display_text(wb, 5, 0, 0), "") << "no such sheet";
}

TEST(CellText, EditTextOfDateFormattedNumbers) {
    Workbook wb = new_workbook();
    struct Case {
        double x;
        const char* code;
        const char* edit;
    };
    const Case cases[] = {
        {0.5, "h:mm", "12:00"},                       // the display text reads back
        {45658, "mmmm", "2025-01-01"},                // "January" does not
        {45658.75, "d-mmm", "2025-01-01 18:00:00"},
        {0.75, "mmmm", "18:00:00"},
        {45658, "0.00", "45658"},                     // not a date format: the input text
    };
    for (const Case& c : cases) {
        put(wb, 0, 0, Value::number(c.x), style_with(wb, c.code));
        EXPECT_EQ(cell_edit_text(wb, 0, 0, 0), c.edit) << c.x << " " << c.code;
    }
    put_formula(wb, 1, 0, "=A1", Value::number(45658), style_with(wb, "mmmm"));
    EXPECT_EQ(cell_edit_text(wb, 0, 1, 0), "=A1");
}

TEST(CellText, EditTextReadsBack) {
    const Workbook wb = new_workbook();
    struct Case { const char* text; double number; bool holds; };
    const Case cases[] = {
        {"2024-03-15", 45366, true},   {"2024-03-15 12:00:00", 45366.5, true}, {"hello", 45366, false},
        {"45366.5", 45366, false},     {"45366", 45366 + 0.5e-9, true},        {"45366", std::nan(""), false},
    };
    for (const Case& c : cases) EXPECT_EQ(edit_text_reads_back(wb, c.number, c.text), c.holds) << c.text;
}

// A wrapped turned text is fitted by its lines as they come out, not by
// the length they were allowed: words break a line well before that length,
// so a block whose lone line stands out of the room fits once wrapped
// shorter. An upright text's lines take the height whatever the width.
TEST(CellText, AWrappedTurnedTextFitsByItsLinesAsLaidOut) {
    constexpr double kSpace = 4, kLine = 14;
    struct Case {
        double height, width;
        int rotation;
        std::vector<double> words;
    };
    for (const Case& c : {Case{92.8, 64.8, 45, {10, 30, 15, 20}}, Case{92.8, 64.8, -45, {10, 30, 15, 20}},
                          Case{120, 70, 30, {25, 25, 25, 25, 25}}, Case{80, 10, 90, {30, 30, 30}}}) {
        TurnedBlock last;
        const auto lay_out = [&](double length) {
            // Words a line at a time, each line as long as the words that fit.
            double longest = 0, line = 0;
            int lines = 1;
            for (const double word : c.words) {
                if (line > 0 && line + kSpace + word > length) ++lines, line = 0;
                line += (line > 0 ? kSpace : 0) + word;
                longest = std::max(longest, line);
            }
            return last = turned_box(longest, lines * kLine, c.rotation);
        };
        const double length = fitted_turned_line_length(c.height, c.width, c.rotation, 4, lay_out);
        EXPECT_LE(last.tall, c.height + 1e-9) << c.rotation;
        if (c.rotation == 90) EXPECT_DOUBLE_EQ(length, c.height);
        else EXPECT_LE(last.wide, c.width + 1e-9) << c.rotation;
        EXPECT_GT(last.depth, kLine) << c.rotation << ": wrapped";
    }
}

TEST(ClipboardText, QuotesTabsAndHiddenRows) {
    Workbook wb = new_workbook();
    put(wb, 0, 0, Value::number(1));
    put(wb, 0, 1, Value::text("a\tb"));
    put(wb, 1, 0, Value::text("say \"hi\""));
    put(wb, 2, 0, Value::text("cr\ronly"));
    const RangeRef a1b3{{0, 0}, {2, 1}};
    EXPECT_EQ(range_to_clipboard_text(wb, 0, a1b3), "1\t\"a\tb\"\n\"say \"\"hi\"\"\"\t\ncr\ronly\t\n");
    wb.sheet_mut(0)->rows[1].hidden = true;
    EXPECT_EQ(range_to_clipboard_text(wb, 0, a1b3), "1\t\"a\tb\"\ncr\ronly\t\n");
    EXPECT_EQ(range_to_clipboard_text(wb, 3, a1b3), "");
}

// A block with gaps: rows with no cell, hidden rows (the block's first and
// last among them) with cells and without, cells either side of the block,
// spilled values (one over a styled empty cell), a styled empty cell, a
// formatted number, a formula shown and not, quoting; and a block at the
// sheet's last row and column. The texts are those the walk over every
// cell of the block gave.
TEST(ClipboardText, ABlockWithGapsAndHiddenRowsKeepsEveryTabAndLine) {
    Workbook wb = new_workbook();
    Style two_places = default_style();
    two_places.num_fmt = make_format_code("0.00");
    const std::uint32_t fixed = wb.styles.intern(two_places);
    Style filled = default_style();
    filled.fill.pattern = FillPattern::Solid;
    const std::uint32_t plain_fill = wb.styles.intern(filled);
    Sheet& s = *wb.sheet_mut(0);
    put(wb, 1, 2, Value::text("hidden"));                 // C2, its row hidden
    put(wb, 2, 2, Value::number(2.5), fixed);              // C3
    put(wb, 2, 5, Value::text("end"));                     // F3
    put(wb, 4, 1, Value(), plain_fill);                    // B5: styled, empty
    s.spilled[CellRef{4, 3}] = Value::number(7);           // D5: spilled, nothing stored
    put(wb, 4, 4, Value(), fixed);                         // E5: styled, a spill over it
    s.spilled[CellRef{4, 4}] = Value::number(8);
    s.spill_anchors[CellRef{4, 3}] = RangeRef{{4, 3}, {4, 4}};
    put(wb, 6, 0, Value::text("left"));                    // A7, left of the block
    put(wb, 6, 3, Value::text("a \"b\"\tc"));              // D7
    put(wb, 6, 6, Value::text("right"));                   // G7, right of it
    put_formula(wb, 7, 1, "=1+1", Value::number(2));       // B8
    put(wb, 8, 4, Value::text("last hidden"));             // E9
    put(wb, 9, 2, Value::text("below"));                   // C10, below the block
    for (const std::uint32_t row : {1u, 5u, 8u}) s.rows[row].hidden = true;
    put(wb, kLastRow, kLastCol, Value::text("corner"));
    put(wb, kLastRow - 1, kLastCol - 2, Value::number(0));

    struct Case {
        RangeRef range;
        bool formulas;
        const char* text;
    };
    const Case cases[] = {
        {{{1, 1}, {8, 5}}, false, "\t2.50\t\t\tend\n\t\t\t\t\n\t\t7\t8.00\t\n\t\t\"a \"\"b\"\"\tc\"\t\t\n2\t\t\t\t\n"},
        {{{1, 1}, {8, 5}}, true, "\t2.50\t\t\tend\n\t\t\t\t\n\t\t7\t8.00\t\n\t\t\"a \"\"b\"\"\tc\"\t\t\n=1+1\t\t\t\t\n"},
        {{{0, 0}, {9, 6}}, false, "\t\t\t\t\t\t\n\t\t2.50\t\t\tend\t\n\t\t\t\t\t\t\n\t\t\t7\t8.00\t\t\nleft\t\t\t\"a \"\"b\"\"\tc\"\t\t\tright\n"
             "\t2\t\t\t\t\t\n\t\tbelow\t\t\t\t\n"},
        {{{kLastRow - 2, kLastCol - 3}, {kLastRow, kLastCol}}, false, "\t\t\t\n\t0\t\t\n\t\t\tcorner\n"},
        {{{3, 3}, {5, 3}}, false, "\n7\n"},
    };
    for (const Case& c : cases) {
        s.show_formulas = c.formulas;
        EXPECT_EQ(range_to_clipboard_text(wb, 0, c.range), c.text) << range_ref_to_a1(c.range);
    }
}

TEST(ClipboardText, LargeRangesAreClamped) {
    struct Case {
        RangeRef in;
        RangeRef out;
    };
    const Case cases[] = {
        {{{0, 0}, {99999, 25}}, {{0, 0}, {1999, 25}}},        // A1:Z100000
        {{{0, 0}, {199, 16383}}, {{0, 0}, {199, 999}}},       // A1:XFD200
        {{{0, 0}, {1999, 999}}, {{0, 0}, {1999, 999}}},       // 2,000,000 cells stay
        {{{1048000, 0}, {1048575, 16383}}, {{1048000, 0}, {1048575, 999}}},
    };
    for (const Case& c : cases) EXPECT_EQ(clamp_range_cells(c.in), c.out);
}

TEST(SelectionStatistics, CountsEachVisiblePositionOnce) {
    Workbook wb = new_workbook();
    put(wb, 0, 0, Value::number(1));
    put(wb, 1, 0, Value::number(2));
    put(wb, 2, 0, Value::text("x"));
    const std::vector<RangeRef> ranges{{{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}};
    SelectionStats s = selection_statistics(wb.sheet(0), ranges);
    EXPECT_EQ(s.count, 3u);
    EXPECT_EQ(s.numeric_count, 2u);
    EXPECT_EQ(s.sum, 3);
    ASSERT_TRUE(s.average);
    EXPECT_EQ(*s.average, 1.5);
    EXPECT_EQ(s.min, 1);
    EXPECT_EQ(s.max, 2);

    wb.sheet_mut(0)->spilled[CellRef{3, 0}] = Value::number(-4);
    wb.sheet_mut(0)->spill_anchors[CellRef{2, 0}] = RangeRef{{2, 0}, {3, 0}};
    wb.sheet_mut(0)->rows[0].hidden = true;
    s = selection_statistics(wb.sheet(0), ranges);
    EXPECT_EQ(s.count, 3u) << "a hidden row is left out; a spilled value counts";
    EXPECT_EQ(s.sum, -2);
    EXPECT_EQ(s.min, -4);

    const SelectionStats none = selection_statistics(new_sheet("E"), ranges);
    EXPECT_EQ(none.count, 0u);
    EXPECT_FALSE(none.average);
    EXPECT_EQ(none.min, 0);
    EXPECT_EQ(none.max, 0);
}

// Areas that do not overlap are walked without a record of the positions
// seen: they must count what the same areas count beside an overlapping one
// (which keeps the record), spilled values and a stored cell under a spill
// alike.
TEST(SelectionStatistics, SeparateAreasCountAsOverlappingOnesDo) {
    Workbook wb = new_workbook();
    put(wb, 0, 0, Value::number(1));
    put(wb, 1, 0, Value::number(2));
    put(wb, 2, 2, Value::text("x"));
    put(wb, 1, 2, Value(), 1);  // a styled empty cell a spill covers
    wb.sheet_mut(0)->spill_anchors[CellRef{0, 2}] = RangeRef{{0, 2}, {1, 2}};
    wb.sheet_mut(0)->spilled[CellRef{0, 2}] = Value::number(5);
    wb.sheet_mut(0)->spilled[CellRef{1, 2}] = Value::number(7);
    const RangeRef a{{0, 0}, {2, 0}}, c{{0, 2}, {2, 2}};
    const std::vector<RangeRef> separate{a, c};
    const std::vector<RangeRef> with_overlap{a, c, RangeRef{{0, 0}, {1, 2}}};
    const SelectionStats s = selection_statistics(wb.sheet(0), separate);
    const SelectionStats o = selection_statistics(wb.sheet(0), with_overlap);
    EXPECT_EQ(o.count, 4u) << "1, 2, the spilled 5 and x; the spill under the stored cell is not counted";
    EXPECT_EQ(o.sum, 8);
    EXPECT_EQ(s.count, o.count);
    EXPECT_EQ(s.numeric_count, o.numeric_count);
    EXPECT_EQ(s.sum, o.sum);
    EXPECT_EQ(s.min, o.min);
    EXPECT_EQ(s.max, o.max);
    EXPECT_EQ(selection_statistics(wb.sheet(0), std::vector<RangeRef>{c}).count, 2u);
}

}  // namespace
}  // namespace kg::sheet
