// Chart texts held as simple HTML: lines, plain text and the markup colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"

namespace kg::chart {
namespace {

using Lines = std::vector<std::string>;

TEST(MarkupLines, LinesAndPlainTextOfTypicalTexts) {
    struct Case { std::string text; Lines lines; std::string plain; };
    const Case cases[] = {
        {"", {}, ""},
        {"Sales", {"Sales"}, "Sales"},
        {"North<br>South", {"North", "South"}, "North South"},
        {"North<BR/>South", {"North", "South"}, "North South"},
        {"<div>Q1</div><div><br></div><div>Q2</div>", {"Q1", "Q2"}, "Q1 Q2"},
        {"<DIV class=\"x\">a</Div>b", {"a", "b"}, "a b"},
        {"a<br><br>b", {"a", "b"}, "a b"},
        {"<divider>x</divider>y", {"x", "y"}, "x y"},  // any name that begins with div cuts
        {"<div>  <b> </b></div>", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(html_text_to_lines(c.text), c.lines) << c.text;
        EXPECT_EQ(html_to_plain_text(c.text), c.plain) << c.text;
    }
}

TEST(MarkupPlainText, TagsEntitiesAndWhiteSpace) {
    struct Case { const char* text; const char* plain; };
    const Case cases[] = {
        {"A &amp; B", "A & B"},
        {"&amp;lt;", "&lt;"},           // &amp; is decoded last
        {"&lt;b&gt;", "<b>"},           // an encoded tag stays visible
        {"a&nbsp;&nbsp;b", "a b"},
        {"x <b>y</b>z", "x y z"},       // each removed tag is a space
        {"5 > 3", "5 > 3"},
        {"a <b", "a"},                  // an unfinished tag drops the rest
        {"&#160;&apos;", "&#160;&apos;"},
        {"&quot;q&quot; &#39;s&#39;", "\"q\" 's'"},
        {"\t a \u3000\u00A0 b \n", "a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(html_to_plain_text(c.text), c.plain) << c.text;
}

TEST(MarkupPlainText, InvalidUtf8BytesAreKept) {
    EXPECT_EQ(html_to_plain_text("a\xFF  b\xC3"), "a\xFF b\xC3");
}

TEST(MarkupPlainText, LongTextsAreReadUpToTheLimit) {
    std::string text(kMaxMarkupBytes - 1, 'a');
    text += "\xC3\xA9";  // a two-byte character across the limit is dropped whole
    text += std::string(100, 'b');
    const std::string plain = html_to_plain_text(text);
    EXPECT_EQ(plain.size(), kMaxMarkupBytes - 1);
    // Deep nesting is only text to these readers.
    std::string nested;
    for (int i = 0; i < 50000; ++i) nested += "<div><span>";
    nested += "x";
    EXPECT_EQ(html_text_to_lines(nested), Lines{"x"});
}

TEST(MarkupColor, AttributeAndStyleForms) {
    struct Case { const char* text; std::optional<std::string> color; };
    const Case cases[] = {
        {"<span style=\"color: #FF0000; font-weight: bold\">x</span>", "#ff0000"},
        {"<font color=Red>x</font>", "red"},
        {"<font color='Blue'>x</font>", "blue"},
        {"<font color = \"#0A0\">x</font>", "#0a0"},
        {"<font color=\"\" style=\"color:green\">x</font>", "green"},  // empty value: search on
        {"color: red", std::nullopt},                                 // not inside a tag
        {"<b>x</b> color: red", std::nullopt},
        {"<span style=\"background-color: red\">x</span>", std::nullopt},
        {"<td bgcolor=red>x</td>", std::nullopt},
        {"<font color>x</font>", std::nullopt},
        {"<font color=\"#123", "#123"},  // to the end of the text
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(html_text_color(c.text), c.color) << c.text;
}

TEST(MarkupFace, FirstFaceAttribute) {
    EXPECT_EQ(markup_font_face("<font face=\"Inter\">a</font><font face=\"Georgia\">b</font>"), "Inter");
    EXPECT_EQ(markup_font_face("plain"), "Arial");
    EXPECT_EQ(markup_font_face("<font face=\"\">a</font>"), "Arial");
    EXPECT_EQ(markup_font_face("<font face=\"Open Sans"), "Open Sans");
}

}  // namespace
}  // namespace kg::chart
