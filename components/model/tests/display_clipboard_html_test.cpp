// A sheet as a web page, and the clipboard's HTML table: writing (escapes, line breaks, merges clipped
// to the copy, limits) and reading a table pasted from another program.
#include <gtest/gtest.h>

#include "components/model/display/clipboard_html.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// The merge covers B2:C4 with its text in B2, so a copy starting at C3 cuts into it without
// reaching the cell that holds the value.
Workbook book_with_merge() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.merges.push_back(*parse_range_ref("B2:C4"));
    Cell c;
    c.value = Value::text("m");
    s.cells.set(1, 1, c);
    return wb;
}

// EXPECT_TRUE records a failure but lets the test go on, so the result is dereferenced only when
// it holds a page; a failed one becomes an empty string.
std::string page_of(const Workbook& wb, std::uint32_t sheet = 0) {
    auto page = sheet_to_html_page(wb, sheet);
    EXPECT_TRUE(page.ok());
    return page.ok() ? *page : std::string();
}

TEST(HtmlPage, WholeDocumentWithEscapedTextsAndInlineStyles) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.name = "Q<1>&\"x\"";
    Style bold_red;
    bold_red.font.bold = true;
    bold_red.font.italic = true;
    bold_red.font.color = Color::from_rgb(0xFF0000);
    bold_red.fill.pattern = FillPattern::Solid;
    bold_red.fill.fg = Color::from_rgb(0x00FF00);
    bold_red.align.h = HAlign::Center;
    const std::uint32_t styled = wb.styles.intern(bold_red);
    set_cell_at(s, 0, 0, Cell{Value::text("a<b & \"c\""), nullptr, styled});
    set_cell_at(s, 0, 1, Cell{Value::number(2.5), nullptr, 0});
    set_cell_at(s, 1, 0, Cell{Value::text("x\ny"), nullptr, 0});
    set_cell_at(s, 1, 1, Cell{Value::text("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"), nullptr, 0});  // Hebrew
    // The whole page is compared, so the order of attributes and the nesting of tags count too.
    // The line break in x\ny stays a plain newline here, while the clipboard table turns one into
    // <br>.
    EXPECT_EQ(page_of(wb),
              "<!doctype html><html><head><meta charset=\"utf-8\"><title>Q&lt;1&gt;&amp;&quot;x&quot;</title><style>"
              "table{border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;font-size:11pt}"
              "td{border:1px solid #d4d4d4;padding:2px 4px;white-space:nowrap}</style></head><body><table>"
              "<tr><td style=\"font-weight:bold;font-style:italic;color:#FF0000;background:#00FF00;"
              "text-align:center;\" bgcolor=\"#00FF00\" align=\"center\"><b><i><font color=\"#FF0000\">"
              "a&lt;b &amp; &quot;c&quot;</font></i></b></td><td style=\"text-align:right;\" align=\"right\">2.5</td></tr>"
              "<tr><td style=\"text-align:left;\" align=\"left\">x\ny</td><td style=\"\" dir=\"auto\">"
              "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</td></tr></table></body></html>");
}

// A number with no set alignment goes to the left on a right-to-left sheet, where the
// left-to-right page above puts it on the right.
TEST(HtmlPage, RightToLeftMergesHiddenRowsAndLimits) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.right_to_left = true;
    set_cell_at(s, 0, 0, Cell{Value::number(7), nullptr, 0});
    set_cell_at(s, 2, 2, Cell{Value::text("end"), nullptr, 0});
    s.merges.push_back(*parse_range_ref("A2:B3"));
    // A2:B3 loses row 2, so the merge is drawn in row 3 with rowspan 1 and colspan 2, and C3
    // follows it directly.
    s.rows[1].hidden = true;  // the merge's first row
    const std::string page = page_of(wb);
    EXPECT_NE(page.find("<body><table dir=\"rtl\"><tr><td style=\"text-align:left;\" align=\"left\" dir=\"ltr\">7</td>"),
              std::string::npos)
        << page;
    // The merge is drawn at its first visible row, spanning its visible rows.
    EXPECT_NE(page.find("<tr><td style=\"\" dir=\"auto\" rowspan=\"1\" colspan=\"2\"></td><td style=\"\" dir=\"auto\">end"),
              std::string::npos)
        << page;
    // Each find starts one past the previous match, so the outer one looks for a third row. With a
    // single row the middle find gives npos, npos + 1 wraps to 0 and the first row is found again,
    // which also fails the check.
    EXPECT_EQ(page.find("<tr>", page.find("<tr>", page.find("<tr>") + 1) + 1), std::string::npos);  // two rows

    // page_of also expects ok(), so a sheet index out of range has to give an empty page and not
    // an error.
    EXPECT_EQ(page_of(wb, 1), "");  // no such sheet
    Workbook empty = new_workbook();
    EXPECT_NE(page_of(empty).find("<body><table></table></body></html>"), std::string::npos);

    // Rows count from zero: index 100,000 makes 100,001 rows, the most allowed. The next index
    // makes 100,002, a count that still includes the hidden row 2.
    set_cell_at(s, 100'000, 0, Cell{Value::number(1), nullptr, 0});  // 100,001 rows: still a page
    EXPECT_TRUE(sheet_to_html_page(wb, 0).ok());
    set_cell_at(s, 100'001, 0, Cell{Value::number(1), nullptr, 0});
    auto tall = sheet_to_html_page(wb, 0);
    // ASSERT ends the test here if a page came back, since error() is read next.
    ASSERT_FALSE(tall.ok());
    EXPECT_EQ(tall.error().message,
              "the sheet is too tall for a web page (100002 rows, at most 100001). Save as .xlsx or CSV instead.");
}

TEST(ClipboardHtml, MergesAreClippedToTheCopyAndItsVisibleRows) {
    Workbook wb = book_with_merge();
    // C3:D5 meets B2:C4 in C3:C4 only, hence two rows by one column. Hiding row 3 below leaves C4
    // alone, a span of one by one.
    std::optional<std::string> html = range_to_clipboard_html(wb, 0, *parse_range_ref("C3:D5"), 0);
    ASSERT_TRUE(html);
    EXPECT_NE(html->find(R"( rowspan="2" colspan="1">)"), std::string::npos) << *html;
    wb.sheet_mut(0)->rows[2].hidden = true;
    html = range_to_clipboard_html(wb, 0, *parse_range_ref("C3:D5"), 0);
    EXPECT_NE(html->find(R"( rowspan="1" colspan="1">)"), std::string::npos) << *html;
    std::size_t rows = 0;
    for (std::size_t at = html->find("<tr>"); at != std::string::npos; at = html->find("<tr>", at + 1)) ++rows;
    EXPECT_EQ(rows, 2u);  // the hidden row is left out
}

TEST(ClipboardHtml, CellTextsAndDirections) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    // \r\n has to come out as one <br>, not two, and a lone \n as one as well.
    s.cells.set(0, 0, Cell{Value::text("a<b\r\nc\n\"d\" \xD7\xA9"), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::number(7), nullptr, 0});
    const std::optional<std::string> html = range_to_clipboard_html(wb, 0, *parse_range_ref("A1:B1"), 0);
    ASSERT_TRUE(html);
    EXPECT_NE(html->find("dir=\"auto\">a&lt;b<br>c<br>&quot;d&quot; \xD7\xA9</td>"), std::string::npos) << *html;
    // The shown text is passed in beside the cell's position, so A1 serves for both a Latin and an
    // Arabic text without being rewritten. C1 has no stored cell and no text, yet gets Auto on a
    // right-to-left sheet.
    const struct {
        bool rtl_sheet;
        const char* cell;
        const char* shown;
        CellTextDirection expected;
    } cases[] = {
        {false, "A1", "abc", CellTextDirection::None},
        {false, "A1", "x \xD8\xB3", CellTextDirection::Auto},  // an Arabic letter
        {false, "B1", "7", CellTextDirection::None},
        {true, "B1", "7", CellTextDirection::LeftToRight},
        {true, "C1", "", CellTextDirection::Auto},
    };
    for (const auto& c : cases) {
        // All cases share one sheet, so the flag is set anew for each.
        s.right_to_left = c.rtl_sheet;
        const CellRef at = *parse_cell_ref(c.cell);
        EXPECT_EQ(cell_text_direction(s, at.row, at.col, c.shown), c.expected) << c.cell << " " << c.shown;
    }
}

TEST(ClipboardHtml, LimitsGiveNone) {
    const Workbook wb = new_workbook();
    // Column CV is the 100th, so this is 10,000 positions and passes, while one more row makes
    // 10,100 and gives none. The sheet is empty: the range's size decides, not the stored cells.
    EXPECT_TRUE(range_to_clipboard_html(wb, 0, *parse_range_ref("A1:CV100"), 0));
    EXPECT_FALSE(range_to_clipboard_html(wb, 0, *parse_range_ref("A1:CV101"), 0));
    // Too large a last argument gives none even for a single cell.
    EXPECT_FALSE(range_to_clipboard_html(wb, 0, *parse_range_ref("A1"), kMaxClipboardHtmlBytes + 1));
    EXPECT_FALSE(range_to_clipboard_html(wb, 1, *parse_range_ref("A1"), 0));
}

TEST(ClipboardHtml, ReadsTheFirstTableWithNumbersAndSpans) {
    // The cell before the table and the second table are both ignored. x:num supplies the number
    // while the shown text is kept, and colspan 3 adds two empty cells after x, making 1 + 3 = 4.
    const PastedHtmlTable t = parse_html_clipboard_table(
        R"(<td>before</td><table><tr><td x:num="1234.5">$1,234.50</td><td colspan="3">x</td></tr></table>)"
        R"(<table><tr><td>second</td></tr></table>)");
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(t[0].size(), 4u);
    EXPECT_EQ(t[0][0].text, "$1,234.50");
    EXPECT_EQ(t[0][0].number, 1234.5);
    EXPECT_EQ(t[0][1].text, "x");
    EXPECT_TRUE(t[0][3].text.empty());
    // A reference that names no valid character, such as the surrogate D800 or the unknown foo,
    // stays as written. The <br>, newline and spaces before b shrink to one space, outer spaces
    // are dropped, and the unclosed table is still read.
    const PastedHtmlTable refs = parse_html_clipboard_table("<table><tr><td> &#x41;&#xD800;&foo; <br>\n b </td></tr>");
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0][0].text, "A&#xD800;&foo; b");
    // One byte over the limit gives no table at all, not a partial one.
    EXPECT_TRUE(parse_html_clipboard_table(std::string(kMaxPastedHtmlBytes + 1, '<')).empty());
    // The first span alone would pass the row's cap, and the second cell cannot widen it further.
    const PastedHtmlTable wide = parse_html_clipboard_table(R"(<table><tr><td colspan="99999">a</td><td colspan=+2>b)");
    EXPECT_EQ(wide[0].size(), kMaxPastedHtmlRowCells);
    // The name matches in any case, spaces around the equals sign are skipped and the quotes are
    // removed; an attribute with no value gives none.
    EXPECT_EQ(html_attribute_value(R"( a=1 SDVAL = '2' b)", "sdval"), "2");
    EXPECT_FALSE(html_attribute_value(" b", "b"));
}

TEST(ClipboardHtml, NumberFormatsFromShownText) {
    struct Case {
        const char* shown;
        double number;
        std::optional<std::string> code;
    };
    // Literal text is quoted in the code, and the minus sign is left out of it because the number
    // carries it: -1,234 gives #,##0.
    const Case cases[] = {
        {"$1,234.50", 1234.5, "\"$\"#,##0.00"}, {"12%", 0.12, std::nullopt}, {"-1,234", -1234, "#,##0"},
        {"12 units", 12, "0\" units\""},          {"abc", 1, std::nullopt},     {"1-2", 1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(number_format_from_display_text(c.shown, c.number, DateSystem::D1900), c.code) << c.shown;
}

}  // namespace
}  // namespace kg::sheet
