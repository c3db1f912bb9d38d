/*
 * Exercises the chart-wide font edits: colour, family and size step. Each of them collects
 * document writes from the members that already carry such a value and from the markup inside the
 * title text, and quick_style_command then wraps the writes into one edit. White is treated
 * specially throughout: a colour change leaves it alone and the current value skips it. The cases
 * feed small documents and compare the paths and values written.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/quick_styles.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;

// Wraps the markup as a title, the place where the cases look for rewritten rich text.
Json title_with(const std::string& text) { return Json{{"title", {{"text", text}}}}; }

// The new text of the title after a colour change, or the old one when no
// write touches it.
std::string recoloured(const std::string& text, std::string_view colour) {
    for (const DocumentWrite& w : font_color_writes(title_with(text), colour))
        if (w.path == "title.text") return w.value.get<std::string>();
    return text;
}

TEST(QuickStyles, WhiteColours) {
    // Case does not matter, and spaces inside the parentheses are accepted.
    for (const char* white : {"#fff", "#FFFFFF", "#ffff00", "white", "WhiteSmoke", "rgb(255,255,255)",
                              "rgba( 255 , 255 ,255, 0.5)", "rgb(255,255,255"})
        EXPECT_TRUE(is_white_color(white)) << white;
    // A leading space defeats the match, as does a component that is not exactly 255 or a missing
    // one.
    for (const char* other : {" #fff", "#ffe", "rgb(255,255,254)", "rgb(255,255,2555)", "rgb(255,255)", "red", ""})
        EXPECT_FALSE(is_white_color(other)) << other;
}

TEST(QuickStyles, FontTagsAndStyleAttributes) {
    // A null after means that the text must come back unchanged. Only a real font tag and an
    // attribute named exactly color count, so fontx and bgcolor are passed over. Where a style
    // declares color twice, the last one is replaced, as that is the one CSS applies.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {R"(<font color="#FF0000">A</font>)", R"(<font color="#00AA00">A</font>)"},
        {R"(<FONT COLOR="#FF0000">A</FONT>)", R"(<FONT COLOR="#00AA00">A</FONT>)"},
        {R"(<font color="white">A</font><font color="#FFFFFF">B</font>)", nullptr},
        {R"(<font bgcolor="#111111" color="#222222">A</font>)", R"(<font bgcolor="#111111" color="#00AA00">A</font>)"},
        {R"(<font face="Arial">A</font>)", nullptr},
        {R"(<fontx color="#FF0000">A</fontx>)", nullptr},
        {"plain text", nullptr},
        {R"(<span style="font-weight:bold; color: red ;">A</span>)",
         R"(<span style="font-weight:bold; color: #00AA00;">A</span>)"},
        {R"(<span style="background-color:#123456">A</span>)", R"(<span style="background-color:#00AA00">A</span>)"},
        {R"(<span style="color:red;color:blue">A</span>)", R"(<span style="color:red;color:#00AA00">A</span>)"},
        {R"(<span style="color: white">A</span>)", nullptr},
        // The style pass reads the text the font-tag pass wrote: values of
        // other lengths before the style, in capitals, white kept.
        {R"(<FONT COLOR="Red" STYLE="Color: Blue">A</FONT><font color="#FF0000FF" style="color:x">B</font>)",
         R"(<FONT COLOR="#00AA00" STYLE="Color: #00AA00">A</FONT><font color="#00AA00" style="color:#00AA00">B</font>)"},
        {R"x(<font color="WHITE" style="COLOR:RGB(255, 255, 255)">A</font><font color="Rgb(1,2,3)" style="color:Red">B</font>)x",
         R"x(<font color="WHITE" style="COLOR:RGB(255, 255, 255)">A</font><font color="#00AA00" style="color:#00AA00">B</font>)x"},
    };
    for (const auto& c : cases) EXPECT_EQ(recoloured(c.before, "#00AA00"), c.after ? c.after : c.before) << c.before;
}

// A '>' or a quote inside an attribute value belongs to the value, and a
// colour change made twice changes nothing the second time (the second
// change once found a tag's end or its last colour where the first change
// had moved them).
TEST(QuickStyles, TagsReadWithTheirQuotedValuesAndAChangeMadeTwiceChangesNothing) {
    // Again a null after means no change. Markup quoted inside a title attribute is no tag,
    // data-color is not color, and a quote in plain text before a tag opens no value. A tag whose
    // quote never closes is left alone.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {R"(<font style="color:>" color="red">A</font>)", R"(<font style="color:#00AA00" color="#00AA00">A</font>)"},
        {R"(<font color="blue" a="style=" color:x color="red">A</font>)",
         R"(<font color="blue" a="style=" color:x color="#00AA00">A</font>)"},
        {R"(<font title="a>b" color="red">A</font>)", R"(<font title="a>b" color="#00AA00">A</font>)"},
        {R"(<span title="<font color=&quot;red&quot;>">A</span>)", nullptr},
        {R"(<font data-color="red">A</font>)", nullptr},
        {R"(5" wide <font color="red">A</font>)", R"(5" wide <font color="#00AA00">A</font>)"},
        {R"(<font color="red)", nullptr},
    };
    for (const auto& c : cases) {
        const std::string once = recoloured(c.before, "#00AA00");
        EXPECT_EQ(once, c.after ? c.after : c.before) << c.before;
        // Feeding the first result back in shows that the replaced text is still read with the
        // same tag ends and the same last colour.
        EXPECT_EQ(recoloured(once, "#00AA00"), once) << c.before;
    }
}

TEST(QuickStyles, ColourAndFamilyWrites) {
    // The two white axis colours, the nested seriesData and _cache must yield no colour write,
    // which leaves the legend alone. The title gets none either, since its markup holds a face but
    // no colour.
    const Json doc = J(R"J({"legend": {"fontColor": "#333333", "fontFamily": "Arial"},
        "axes": {"left": {"fontColor": "#ffffff", "fontFamily": 12}, "right": {"fontColor": "rgb(255, 255, 255)"}},
        "seriesData": [[{"fontColor": "#333333"}]], "_cache": {"fontColor": "#333333"},
        "title": {"text": "<font face=\"Arial\">T</font>"}, "subtitle": {"fontFamily": "Arial"}, "footnote": "x"})J");
    const auto colours = font_color_writes(doc, "#00AA00");
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].path, "legend.fontColor");

    const auto families = font_family_writes(doc, "Segoe \"UI\"");
    std::vector<std::string> paths;
    for (const DocumentWrite& w : families) paths.push_back(w.path);
    // The left axis is rewritten although its old family is the number 12, while the right axis,
    // which has none, gains none. The title has no fontFamily member, yet its face attribute
    // brings a write for that member as well as for the text.
    EXPECT_EQ(paths, (std::vector<std::string>{"axes.left.fontFamily", "legend.fontFamily", "subtitle.fontFamily",
                                               "title.fontFamily", "title.text"}));
    // Inside markup the quotes of the family name are escaped, or they would end the face
    // attribute early; the plain property keeps them raw.
    EXPECT_EQ(families.back().value, "<font face=\"Segoe &quot;UI&quot;\">T</font>");
    EXPECT_EQ(families.front().value, "Segoe \"UI\"");
}

TEST(QuickStyles, FontSizeSteps) {
    // Sizes run from 6 to 96. A step out of that range gives no write, and neither does a start
    // outside it, even when the step leads back: 5 up and 100 down both fail. Results fall on
    // halves, so 10.3 up gives 11.5. "12px" is read as 12 and written back as a number, while true
    // is no size.
    const struct {
        Json size;
        int step;
        Json after;  // null: no write
    } cases[] = {
        {12, 1, 13},    {10.3, 1, 11.5}, {"12px", 1, 13}, {96, 1, nullptr}, {6, -1, nullptr},
        {5, 1, nullptr}, {100, -1, nullptr}, {7, -1, 6}, {true, 1, nullptr},
    };
    for (const auto& c : cases) {
        const Json doc{{"legend", {{"fontSize", c.size}}}};
        const auto writes = font_size_step_writes(doc, c.step);
        if (c.after.is_null()) {
            EXPECT_TRUE(writes.empty()) << c.size;
            EXPECT_FALSE(font_size_step_possible(doc, c.step));
            continue;
        }
        ASSERT_EQ(writes.size(), 1u) << c.size;
        EXPECT_EQ(writes[0].value, c.after) << c.size;
        // JSON equality treats 13 and 13.0 as the same, so the number's type needs its own check.
        EXPECT_EQ(writes[0].value.is_number_integer(), c.after.is_number_integer()) << c.size;
    }
    EXPECT_FALSE(font_size_step_possible(J("{}"), 1));
}

TEST(QuickStyles, CurrentValueAndCommand) {
    const auto current = [](const char* values) {
        // Puts the values into elements e0, e1 and so on, in list order.
        Json doc = Json::object();
        int i = 0;
        for (const Json& v : J(values)) doc["e" + std::to_string(i++)] = Json{{"fontColor", v}};
        return quick_style_current_value(doc, "fontColor");
    };
    EXPECT_EQ(current(R"(["#333333", "#333333", "white", "#ff0000"])"), "#333333");
    // With one use each, the value met first wins, although "#333333" sorts before it.
    EXPECT_EQ(current(R"(["#ff0000", "#333333"])"), "#ff0000");
    // With nothing but white there is no current value at all.
    EXPECT_EQ(current(R"(["white", "#FFFFFF"])"), std::nullopt);

    const Json doc = J(R"({"chartType": "line", "legend": {"fontSize": 12}})");
    const auto command = quick_style_command(doc, font_size_step_writes(doc, 1));
    ASSERT_TRUE(command);
    // Even a single write is wrapped in a composite, and the writes can be read from the command
    // itself as well as from its children.
    EXPECT_EQ(command->kind, CommandKind::Composite);
    ASSERT_EQ(command->children.size(), 1u);
    EXPECT_EQ(command->children[0].kind, CommandKind::SetProperty);
    EXPECT_EQ(command->writes.at(0).path, "legend.fontSize");
    // Without writes there is no command, so no empty edit comes about.
    EXPECT_FALSE(quick_style_command(doc, {}));
}

}  // namespace
}  // namespace kg::addin
