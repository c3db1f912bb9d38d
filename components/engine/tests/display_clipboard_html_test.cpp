// The clipboard's HTML table: writing (escapes, line breaks, merges clipped
// to the copy, limits) and reading a table pasted from another program.
#include <gtest/gtest.h>

#include "components/engine/display/clipboard_html.h"
#include "components/engine/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// The merge covers B2:C4 and its text sits in B2, which is row 1, column 1 counted from zero.
Workbook book_with_merge() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.merges.push_back(*parse_range_ref("B2:C4"));
    Cell c;
    c.value = Value::text("m");
    s.cells.set(1, 1, c);
    return wb;
}

TEST(ClipboardHtml, MergesAreClippedToTheCopyAndItsVisibleRows) {
    Workbook wb = book_with_merge();
    // The copy C3:D5 cuts the merge down to C3:C4, hence two rows and one column, although its top
    // left cell B2 is outside the copy.
    std::optional<std::string> html = range_to_clipboard_html(wb, 0, *parse_range_ref("C3:D5"), 0);
    ASSERT_TRUE(html);
    EXPECT_NE(html->find(R"( rowspan="2" colspan="1">)"), std::string::npos) << *html;
    // Index 2 is sheet row 3, so only row 4 of the merge stays visible and the row span drops to
    // 1.
    wb.sheet_mut(0)->rows[2].hidden = true;
    html = range_to_clipboard_html(wb, 0, *parse_range_ref("C3:D5"), 0);
    EXPECT_NE(html->find(R"( rowspan="1" colspan="1">)"), std::string::npos) << *html;
    std::size_t rows = 0;
    for (std::size_t at = html->find("<tr>"); at != std::string::npos; at = html->find("<tr>", at + 1)) ++rows;
    EXPECT_EQ(rows, 2u);  // the hidden row is left out
}

TEST(ClipboardHtml, LimitsGiveNone) {
    const Workbook wb = new_workbook();
    // Column CV is the 100th, so this is 100 x 100 = 10,000 cells and still passes; one more row
    // makes 10,100 and is refused.
    EXPECT_TRUE(range_to_clipboard_html(wb, 0, *parse_range_ref("A1:CV100"), 0));
    EXPECT_FALSE(range_to_clipboard_html(wb, 0, *parse_range_ref("A1:CV101"), 0));
    // A single cell, so it is the last argument, one over the byte limit, that causes the refusal.
    EXPECT_FALSE(range_to_clipboard_html(wb, 0, *parse_range_ref("A1"), kMaxClipboardHtmlBytes + 1));
    EXPECT_FALSE(range_to_clipboard_html(wb, 1, *parse_range_ref("A1"), 0));
}

TEST(ClipboardHtml, ReadsTheFirstTableWithNumbersAndSpans) {
    // The cell before the table and the whole second table must be ignored. The span of 3 fills
    // three places, so the row has 1 + 3 = 4 cells, with text only in the first of the span.
    const PastedHtmlTable t = parse_html_clipboard_table(
        R"(<td>before</td><table><tr><td x:num="1234.5">$1,234.50</td><td colspan="3">x</td></tr></table>)"
        R"(<table><tr><td>second</td></tr></table>)");
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(t[0].size(), 4u);
    EXPECT_EQ(t[0][0].text, "$1,234.50");
    EXPECT_EQ(t[0][0].number, 1234.5);
    EXPECT_EQ(t[0][1].text, "x");
    EXPECT_TRUE(t[0][3].text.empty());
    // A valid character reference is decoded to "A", while the surrogate and the unknown name stay
    // as written. The break, newline and spaces fold into one space, and the missing closing tags
    // do no harm.
    const PastedHtmlTable refs = parse_html_clipboard_table("<table><tr><td> &#x41;&#xD800;&foo; <br>\n b </td></tr>");
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0][0].text, "A&#xD800;&foo; b");
    EXPECT_TRUE(parse_html_clipboard_table(std::string(kMaxPastedHtmlBytes + 1, '<')).empty());
    // The huge span is cut at the row limit, and the cell after it adds nothing beyond that.
    const PastedHtmlTable wide = parse_html_clipboard_table(R"(<table><tr><td colspan="99999">a</td><td colspan=+2>b)");
    EXPECT_EQ(wide[0].size(), kMaxPastedHtmlRowCells);
    // The name matches in any case and with spaces around the equals sign; an attribute without a
    // value gives none.
    EXPECT_EQ(html_attribute_value(R"( a=1 SDVAL = '2' b)", "sdval"), "2");
    EXPECT_FALSE(html_attribute_value(" b", "b"));
}

TEST(ClipboardHtml, NumberFormatsFromShownText) {
    struct Case {
        const char* shown;
        double number;
        std::optional<std::string> code;
    };
    // A code is expected only where the shown text fits the number: "12 units" keeps its suffix as
    // a quoted literal, while "1-2" does not read as 1 and gives none. "12%" gives none as well.
    const Case cases[] = {
        {"$1,234.50", 1234.5, "\"$\"#,##0.00"}, {"12%", 0.12, std::nullopt}, {"-1,234", -1234, "#,##0"},
        {"12 units", 12, "0\" units\""},          {"abc", 1, std::nullopt},     {"1-2", 1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(number_format_from_display_text(c.shown, c.number, DateSystem::D1900), c.code) << c.shown;
}

}  // namespace
}  // namespace kg::sheet
