// Chart text targets: which ids name a text, where it is stored, and how a
// typed text is written back.
#include <gtest/gtest.h>

#include <string>

#include "src-pptx-com-addin/engine/markup/text_targets.h"

namespace kg::chart {
namespace {

Json parsed(const char* text) { return Json::parse(text); }

TEST(TextTargets, IdsAndHolders) {
    EXPECT_EQ(parse_text_target_id("axisTitle-left"), (TextTarget{TextTarget::Kind::AxisTitle, "left"}));
    EXPECT_EQ(parse_text_target_id("textBox-a"), (TextTarget{TextTarget::Kind::TextBox, "a"}));
    EXPECT_EQ(parse_text_target_id("footnote"), (TextTarget{TextTarget::Kind::TopLevel, "footnote"}));
    for (const char* id : {"axisTitle-middle", "axisTitle-", "textBox-", "Title", "legend"})
        EXPECT_FALSE(parse_text_target_id(id)) << id;
    EXPECT_TRUE(is_editable_text_id("axisTitle-middle"));
    EXPECT_TRUE(is_editable_text_id("textBox-"));
    EXPECT_FALSE(is_editable_text_id("axisTitle"));
    EXPECT_TRUE(is_editable_title_id("axisTitle-middle"));
    EXPECT_FALSE(is_editable_title_id("textBox-a"));

    Json doc = parsed(R"({"title": {"text": "T"}, "subtitle": "S",
        "axes": {"left": {"axisTitle": {"text": ""}}},
        "multilines": [{"id": "b", "text": 3}, {"id": "a", "text": "A1"}, {"id": "a", "text": "A2"}]})");
    EXPECT_EQ(editable_text_value(doc, "title"), "T");
    EXPECT_EQ(editable_text_value(doc, "axisTitle-left"), "");
    EXPECT_EQ(editable_text_value(doc, "textBox-a"), "A1");
    EXPECT_FALSE(editable_text_value(doc, "textBox-b"));  // no string text
    EXPECT_FALSE(editable_text_value(doc, "subtitle"));
    EXPECT_EQ(text_target_object_for_id(doc, "subtitle"), nullptr);  // a string, no object
    ASSERT_NE(text_target_object_for_id(doc, "textBox-a"), nullptr);
    EXPECT_EQ(chart_markup_to_edit_text("North<br>South"), "North\rSouth");
    EXPECT_TRUE(is_whitespace_only(""));
    EXPECT_TRUE(is_whitespace_only(" \t\u00a0\u3000"));
    EXPECT_FALSE(is_whitespace_only(" x "));
}

TEST(TextTargets, ShapeTextsAgainstStoredMarkup) {
    EXPECT_TRUE(same_words(" A \u00A0B", "A<br>B"));
    EXPECT_FALSE(same_words("A C", "A B"));
    // A cut copy: it ends with "…", trailing white space aside, and its
    // words are not the stored ones.
    EXPECT_TRUE(shows_cut_text("Quarterly reve\u2026", "Quarterly revenue by region"));
    EXPECT_TRUE(shows_cut_text("Quarterly reve\u2026 \u00A0", "Quarterly revenue by region"));
    EXPECT_FALSE(shows_cut_text("Quarterly revenue by region", "Quarterly revenue by region"));
    EXPECT_FALSE(shows_cut_text("Wait\u2026", "Wait\u2026"));  // the stored text itself ends so
}

// A cut as a drawing makes it: the stored text begins with the words before
// the "…", line breaks and white space aside.
TEST(TextTargets, CutsOfTheStoredText) {
    const struct {
        const char* shape;
        const char* stored;
        bool cut;
    } cases[] = {
        {"Quarterly reve\u2026", "Quarterly revenue by region", true},
        {"Quarterly\rrevenue by\u2026 ", "Quarterly revenue<br>by region", true},
        {"\u2026", "Quarterly revenue", true},
        {"Q3 sal\u2026", "Q3 sales\u2026", true},
        {"New Q3 sales\u2026", "Q3 sales\u2026", false},  // a word put before it
        {"Quarterly profit\u2026", "Quarterly revenue by region", false},
        {"Quarterly reve", "Quarterly revenue by region", false},  // no "…"
    };
    for (const auto& c : cases) EXPECT_EQ(cuts_stored_text(c.shape, c.stored), c.cut) << c.shape << " / " << c.stored;
}

TEST(TextTargets, TypedTextAsMarkup) {
    const struct {
        const char* typed;
        const char* old_markup;
        const char* expected;
    } cases[] = {
        {"a\r\nb", "", "a<br>b"},
        {"a\r\rb", "", "a<br><br>b"},
        {"x\n\n", "", "x"},
        {"a\tb\vc", "", "a b<br>c"},
        {"<&>", "", "&lt;&amp;&gt;"},
        {"new", "<b><i>old</i></b>", "<b><i>new</i></b>"},
        {"new", "<B>old</b>", "<B>new</b>"},
        {"new", "<b>one<br>two</b>", "new"},
        {"new", "<br>old", "new"},
        {"new", "<b>old", "new"},
        {"new", "<div>old</div>", "new"},
        {"new", "<b><i>old</i>", "new"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plain_text_to_chart_markup(c.typed, c.old_markup), c.expected) << c.typed << " over " << c.old_markup;
}

TEST(TextTargets, WritingTexts) {
    Json doc = parsed(R"({"title": {"text": "<b>Old</b>", "visible": true},
        "multilines": [{"id": "a", "text": "A"}, {"id": "c", "text": "C"}, 3, {"id": 1}, {"id": "a", "text": "A2"}]})");
    EXPECT_FALSE(write_editable_text(doc, "title", "New"));
    EXPECT_EQ(doc["title"]["text"], "<b>New</b>");
    // Blank: the title is hidden with its text kept; the text boxes with the
    // id go (no match is no error).
    EXPECT_FALSE(write_editable_text(doc, "title", "   "));
    EXPECT_EQ(doc["title"]["visible"], false);
    EXPECT_EQ(doc["title"]["text"], "<b>New</b>");
    EXPECT_FALSE(write_editable_text(doc, "textBox-a", "\n"));
    EXPECT_EQ(doc["multilines"], parsed(R"([{"id": "c", "text": "C"}, 3, {"id": 1}])"));
    EXPECT_FALSE(write_editable_text(doc, "textBox-zz", ""));

    const Json before = doc;
    EXPECT_EQ(write_editable_text(doc, "legend", "x"), "legend is not text that can be edited");
    EXPECT_EQ(write_editable_text(doc, "subtitle", "x"), "the chart document has no subtitle");
    EXPECT_EQ(write_editable_text(doc, "textBox-zz", "x"), "the chart document has no textBox-zz");
    Json no_lines = parsed(R"({"title": "T"})");
    EXPECT_EQ(write_editable_text(no_lines, "textBox-a", " "), "the chart has no text box a");
    EXPECT_EQ(write_editable_text(no_lines, "title", "x"), "the chart document has no title");
    EXPECT_EQ(doc, before);
}

}  // namespace
}  // namespace kg::chart
