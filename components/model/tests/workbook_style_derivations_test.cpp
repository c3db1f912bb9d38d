/*
 * Exercises the functions that take a style table and the id of a starting style, and return the
 * id of a style with one aspect changed. Results go through the same table, so a derivation that
 * lands on a style already present yields its existing id, which is why many checks compare ids
 * instead of fields. Tests build their own table, where id 0 is the default style, and often feed
 * one derived id into the next call. The cases cover fonts, fills, alignment, borders, number
 * formats and the fixed looks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "components/model/workbook/style_derivations.h"

namespace kg::sheet {
namespace {

TEST(StyleDerivation, AChangeThatChangesNothingGivesTheOldIdAndTheTableDoesNotGrow) {
    StyleTable t = default_style_table();
    // The default style is the only entry so far, so the first new style gets id 1. Since taking
    // bold away again leads back to id 0 below, bold is all that this derivation adds.
    const std::uint32_t bold = derive_style_report(t, 0);
    ASSERT_EQ(bold, 1u);
    EXPECT_EQ(derive_style_report(t, bold), bold);
    EXPECT_EQ(derive_style_toggle(t, bold, set_style_bold, true), bold);
    EXPECT_EQ(derive_style_toggle(t, bold, set_style_bold, false), 0u);
    EXPECT_EQ(t.size(), 2u);
    // An id past the end derives from style 0.
    EXPECT_EQ(derive_style_report(t, 99), bold);
}

TEST(StyleDerivation, FillColourAutoRemovesTheFillAndAColourGivesASolidFill) {
    StyleTable t = default_style_table();
    const Color red = Color::from_rgb(0xC00000);
    const std::uint32_t filled = derive_style_fill_color(t, 0, red);
    EXPECT_EQ(t.get(filled).fill, (Fill{FillPattern::Solid, red, Color::automatic()}));
    const std::uint32_t theme = derive_style_fill_color(t, filled, Color::from_theme(4, -250));
    EXPECT_EQ(t.get(theme).fill.fg, Color::from_theme(4, -250));
    // Reaching id 0 shows that the pattern and both colours return to their defaults; a leftover
    // solid pattern would have produced another style.
    EXPECT_EQ(derive_style_fill_color(t, theme, Color::automatic()), 0u);
}

TEST(StyleDerivation, IndentStepsClampAndMoveCentredAlignmentsToLeft) {
    struct Case {
        HAlign h;
        int indent;
        int step;
        int want_indent;
        HAlign want_h;
    };
    // Stepping to a non-zero indent turns an alignment into Left unless it is Right or
    // Distributed, which stay. For example, Justify with indent 2 and step -1 ends at indent 1, so
    // it still becomes Left.
    const Case cases[] = {
        {HAlign::General, 0, 1, 1, HAlign::Left},      {HAlign::Center, 0, 1, 1, HAlign::Left},
        {HAlign::Fill, 2, 1, 3, HAlign::Left},         {HAlign::Justify, 2, -1, 1, HAlign::Left},
        {HAlign::CenterAcross, 0, 1, 1, HAlign::Left}, {HAlign::Right, 0, 1, 1, HAlign::Right},
        {HAlign::Distributed, 4, 1, 5, HAlign::Distributed},
        // Down to 0 leaves the alignment alone; never below 0 nor above 250.
        {HAlign::Center, 1, -1, 0, HAlign::Center},    {HAlign::Center, 0, -1, 0, HAlign::Center},
        {HAlign::Left, 250, 1, 250, HAlign::Left},
    };
    for (const Case& c : cases) {
        StyleTable t = default_style_table();
        Style s;
        s.align.h = c.h;
        s.align.indent = static_cast<std::uint8_t>(c.indent);
        // The starting style is interned first because the derivation works from an id. A plain
        // General style with indent 0 equals the default and simply yields id 0.
        const std::uint32_t id = derive_style_indent(t, t.intern(s), c.step);
        EXPECT_EQ(t.get(id).align.indent, c.want_indent) << int(c.h) << " " << c.indent << " " << c.step;
        EXPECT_EQ(t.get(id).align.h, c.want_h) << int(c.h) << " " << c.indent << " " << c.step;
    }
}

TEST(StyleDerivation, TurningSuperscriptOffFromSubscriptGivesBaseline) {
    StyleTable t = default_style_table();
    const std::uint32_t sub = derive_style_toggle(t, 0, set_style_subscript, true);
    EXPECT_EQ(t.get(sub).font.vert, VertAlign::Subscript);
    // Both toggles write the one field font.vert, so switching superscript off clears a subscript
    // too instead of leaving it as it was.
    EXPECT_EQ(t.get(derive_style_toggle(t, sub, set_style_superscript, false)).font.vert, VertAlign::Baseline);
    const std::uint32_t sup = derive_style_toggle(t, sub, set_style_superscript, true);
    EXPECT_EQ(t.get(sup).font.vert, VertAlign::Superscript);
}

TEST(StyleDerivation, NamedCellStyleKeepsTheCellsCodeOnlyWhenTheNamedCodeIsGeneral) {
    StyleTable t = default_style_table();
    // The starting cell is bold and has its own code, so the checks can tell which of the two
    // parts survives each application.
    const std::uint32_t money = derive_style_pasted_format(t, derive_style_report(t, 0), "#,##0.00");
    Style heading;
    heading.font.size = 15;
    Style percent;
    percent.num_fmt = make_format_code("0%");
    percent.font.italic = true;

    // With false as the last argument the whole named style is applied. The heading sets no code
    // of its own, so it counts as General and the cell's code remains.
    const Style& whole = t.get(derive_style_cell_style(t, money, heading, false));
    EXPECT_EQ(whole.font.size, 15.0f);
    EXPECT_FALSE(whole.font.bold);                     // replaced by the named style
    EXPECT_EQ(whole.number_format(), "#,##0.00");      // the named code is General

    // With true only the number format is taken over: the cell stays bold and the named style's
    // italic is left out.
    const Style& code_only = t.get(derive_style_cell_style(t, money, percent, true));
    EXPECT_TRUE(code_only.font.bold);
    EXPECT_FALSE(code_only.font.italic);
    EXPECT_EQ(code_only.number_format(), "0%");

    // When the whole style is applied and its code isn't General, that code wins over the cell's
    // "#,##0.00".
    EXPECT_EQ(t.get(derive_style_cell_style(t, money, percent, false)).number_format(), "0%");
}

TEST(StyleDerivation, BorderPresetsSetTheLinesOfEachEdge) {
    const BorderLine thin{BorderStyle::Thin, Color::from_rgb(0xFF0000)};
    const BorderLine thick{BorderStyle::Thick, thin.color};
    const BorderLine dbl{BorderStyle::Double, thin.color};
    const BorderLine none{};
    // The flags run top, bottom, left, right, unlike the expected lines in Case, which run left,
    // right, top, bottom. This value therefore describes the top left cell of a range, and an
    // all-false value describes a cell that touches no outer edge.
    const CellEdges top_left{true, false, true, false};
    const CellEdges middle{};
    struct Case {
        const char* preset;
        CellEdges edges;
        BorderLine left, right, top, bottom;
    };
    // Outer presets draw only on edges the cell touches, and inner presets only on the others. For
    // the top left cell, "outside" gives left and top while "inside" gives right and bottom;
    // "bottom" gives nothing, as that cell isn't in the last row.
    const Case cases[] = {
        {"all", middle, thin, thin, thin, thin},
        {"outside", top_left, thin, none, thin, none},
        {"thickOutside", top_left, thick, none, thick, none},
        {"inside", top_left, none, thin, none, thin},
        {"insideHorizontal", top_left, none, none, none, thin},
        {"insideVertical", top_left, none, thin, none, none},
        {"bottom", top_left, none, none, none, none},
        {"top", top_left, none, none, thin, none},
        {"topThickBottom", CellEdges{true, true, false, false}, none, none, thin, thick},
        {"doubleBottom", CellEdges{false, true, false, false}, none, none, none, dbl},
        {"unknown", top_left, none, none, none, none},
    };
    for (const Case& c : cases) {
        StyleTable t = default_style_table();
        // The reference points into the table, so it is read before anything else is added; each
        // case also starts from a fresh table.
        const Borders& b = t.get(derive_style_borders(t, 0, c.preset, thin, c.edges)).borders;
        EXPECT_EQ(b.left, c.left) << c.preset;
        EXPECT_EQ(b.right, c.right) << c.preset;
        EXPECT_EQ(b.top, c.top) << c.preset;
        EXPECT_EQ(b.bottom, c.bottom) << c.preset;
    }
}

TEST(StyleDerivation, ClearingANeighboursFacingLineKeepsItsOtherLines) {
    StyleTable t = default_style_table();
    const BorderLine thin{BorderStyle::Thin, Color::automatic()};
    const std::uint32_t boxed = derive_style_borders(t, 0, "all", thin, CellEdges{});
    struct Case {
        int row_step, col_step;
        BorderLine Borders::*cleared;
    };
    // The steps lead from the edited cell to its neighbour, and the line cleared is the one facing
    // back. The neighbour above (-1, 0) loses its bottom line, and the one to the right (0, 1) its
    // left line.
    const Case cases[] = {{-1, 0, &Borders::bottom}, {1, 0, &Borders::top}, {0, -1, &Borders::right}, {0, 1, &Borders::left}};
    for (const Case& c : cases) {
        // A copy of the boxed borders with one line blanked is compared as a whole, so losing any
        // second line would fail too.
        Borders want = t.get(boxed).borders;
        want.*c.cleared = BorderLine{};
        EXPECT_EQ(t.get(derive_style_border_line(t, boxed, c.row_step, c.col_step)).borders, want)
            << c.row_step << "," << c.col_step;
    }
}

TEST(StyleDerivation, FixedLooksAndCodes) {
    StyleTable t = default_style_table();
    const Style& link = t.get(derive_style_hyperlink(t, 0));
    EXPECT_EQ(link.font.color, Color::from_theme(10, 0));
    EXPECT_EQ(link.font.underline, Underline::Single);

    const std::uint32_t box = derive_style_checkbox(t, 0);
    EXPECT_EQ(t.get(box).number_format(), "checkbox");
    EXPECT_EQ(t.get(box).align.h, HAlign::Center);
    // Clearing resets the checkbox code to General but keeps the centring that came with it.
    const Style& cleared = t.get(derive_style_for_clear(t, box));
    EXPECT_EQ(cleared.number_format(), "General");
    EXPECT_EQ(cleared.align.h, HAlign::Center);

    // A code the caller keeps is shared, not copied.
    const SharedText code = make_format_code("0.0%");
    const std::uint32_t pct = derive_style_forecast(t, 0, code);
    // Comparing the raw pointers proves that the table holds the caller's own text; equal text
    // alone would not show that.
    EXPECT_EQ(t.get(pct).num_fmt.get(), code.get());
    // A separate allocation with the same text, and then a plain string, both find the style
    // already stored, since codes match by content.
    EXPECT_EQ(derive_style_number_format_handed(t, 0, make_format_code("0.0%")), pct);
    EXPECT_EQ(derive_style_detected_format(t, 0, "0.0%"), pct);

    const std::uint32_t wrapped = derive_style_wrap_on(t, pct);
    EXPECT_TRUE(t.get(wrapped).align.wrap);
    EXPECT_EQ(t.get(wrapped).number_format(), "0.0%");

    Borders kept;
    kept.left = BorderLine{BorderStyle::Dotted, Color::automatic()};
    // The borders passed in replace those of the pasted style, which had none here.
    EXPECT_EQ(t.get(derive_style_paste(t, wrapped, kept)).borders, kept);
}

}  // namespace
}  // namespace kg::sheet
