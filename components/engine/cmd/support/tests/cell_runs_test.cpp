#include <gtest/gtest.h>

#include "components/engine/cmd/support/cells/cell_runs.h"

namespace kg::sheet {
namespace {

using io::TextRun;

// What a run sets of its own is read; what it leaves out stays unset, so
// that its cell's font fills it in.
TEST(CellRuns, RunsKeepTheirOwnPropertiesAndLeaveTheRestUnset) {
    const auto runs = io::read_text_runs(
        "<r><rPr><b/><sz val=\"14\"/><color rgb=\"FFC00000\"/><rFont val=\"Cambria\"/></rPr><t>Bold</t></r>"
        "<r><t xml:space=\"preserve\"> plain &amp; </t></r>"
        "<r><rPr><i val=\"0\"/><u val=\"double\"/><strike/><color theme=\"4\"/><vertAlign val=\"superscript\"/></rPr>"
        "<t>end</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>ぼ</t></rPh><phoneticPr fontId=\"1\"/>",
        "Bold plain & end");
    ASSERT_TRUE(runs);
    ASSERT_EQ(runs->size(), 3u);
    const TextRun& bold = (*runs)[0];
    EXPECT_EQ(bold.text, "Bold");
    EXPECT_EQ(bold.bold, true);
    EXPECT_EQ(bold.size, 14.0f);
    EXPECT_EQ(bold.face, "Cambria");
    EXPECT_EQ(bold.color, Color::from_rgb(0xC00000));
    EXPECT_FALSE(bold.italic || bold.underline || bold.strike || bold.vert);
    TextRun plain;
    plain.text = " plain & ";
    EXPECT_EQ((*runs)[1], plain);
    const TextRun& end = (*runs)[2];
    EXPECT_EQ(end.italic, false);
    EXPECT_EQ(end.underline, Underline::Double);
    EXPECT_EQ(end.strike, true);
    EXPECT_EQ(end.color, Color::from_theme(4, 0));
    EXPECT_EQ(end.vert, VertAlign::Superscript);

    Font cell;
    cell.name = "Arial";
    cell.size = 10;
    cell.italic = true;
    cell.color = Color::from_rgb(0x00FF00);
    const Font drawn = io::text_run_font(cell, bold);
    EXPECT_EQ(drawn.name, "Cambria");
    EXPECT_TRUE(drawn.bold && drawn.italic);  // the cell's italic stays
    EXPECT_EQ(drawn.size, 14.0f);
    EXPECT_EQ(io::text_run_font(cell, (*runs)[1]), cell);
    EXPECT_FALSE(io::text_run_font(cell, end).italic);
    EXPECT_EQ(io::text_run_font(cell, end).vert, VertAlign::Superscript);
}

// Markup that is no run list of the text gives nothing: the cell is drawn
// plain, never with other words than it holds.
TEST(CellRuns, MarkupThatDoesNotSpellTheTextGivesNoRuns) {
    const struct {
        const char* markup;
        const char* text;
    } cases[] = {
        {"<r><rPr><b/></rPr><t>Bold</t></r>", "Bolder"},        // spells another text
        {"<r><rPr><b/></rPr><t>Bold</t>", "Bold"},               // damaged
        {"<t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh>", "東京"},  // a reading, no runs
        {"", ""},
        {"<r><rPr><b/></rPr><t>a</t></r><!DOCTYPE x>", "a"},
    };
    for (const auto& c : cases) EXPECT_FALSE(io::read_text_runs(c.markup, c.text)) << c.markup;
}

// The look-up while drawing: the workbook's table by text; a table that
// replaces it (a file opened since) gives its own runs, never the last
// table's reading.
TEST(CellRuns, LookupFollowsTheWorkbooksTable) {
    Workbook wb = new_workbook();
    EXPECT_EQ(formatted_text_runs(wb, "Bold plain"), nullptr);
    wb.formatted_texts = std::make_shared<const FormattedTexts>(
        FormattedTexts{{"Bold plain", "<r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> plain</t></r>"},
                       {"odd", "<r><t>even</t></r>"}});
    const auto runs = formatted_text_runs(wb, "Bold plain");
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(runs->size(), 2u);
    EXPECT_EQ(formatted_text_runs(wb, "Bold plain"), runs);  // read once
    EXPECT_EQ(formatted_text_runs(wb, "plain"), nullptr);
    EXPECT_EQ(formatted_text_runs(wb, "odd"), nullptr);
    for (int i = 0; i < 3; ++i) {
        wb.formatted_texts = std::make_shared<const FormattedTexts>(
            FormattedTexts{{"Bold plain", "<r><t>Bold</t></r><r><rPr><i/></rPr><t xml:space=\"preserve\"> plain</t></r>"}});
        const auto again = formatted_text_runs(wb, "Bold plain");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ((*again)[1].italic, true);
        EXPECT_FALSE((*again)[0].bold);
    }
}

}  // namespace
}  // namespace kg::sheet
