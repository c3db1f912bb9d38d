/*
 * Checks how a font setting for selected axis labels is stored in the chart document. The
 * selection is parsed from label ids and compared with the labels the axis shows; the result is
 * either overrides for some labels or one value for the whole axis. The command replaces the axis'
 * labels object as a whole, so the tests compare that object, and some feed it back into the
 * document to follow several edits in a row. The id parser and the canonical font values that such
 * comparisons rest on are tested by themselves.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/axis_label_styles.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;
using Ids = std::vector<std::string>;

// The number of labels per side matters: the bottom axis has four, so selecting all four is what
// makes a change apply to the axis.
const std::vector<AxisLabelRef> kLabels{{"bottom", "Q1", 0}, {"bottom", "Q2", 1}, {"bottom", "Q3", 2},
                                        {"bottom", "Q4", 3}, {"left", "0", 0},    {"left", "50", 1},
                                        {"left", "100", 2}};

// The axis' labels object the command sets (null: an empty operation list).
Json axis_labels_after(const Json& doc, const Ids& selected, const char* key, const Json& value) {
    const auto command = axis_label_style_command(doc, key, value, selected, kLabels);
    EXPECT_TRUE(command);
    if (!command) return nullptr;
    EXPECT_EQ(command->kind, CommandKind::ScopeAwareChangeAxisLabelProperty);
    if (command->ops.empty()) return nullptr;
    return command->ops.at(0).value;
}

// The given labels go to the bottom axis, and the left axis keeps an empty labels object for the
// tests that select its labels.
Json bar_with(const char* bottom_labels) {
    Json doc = J(R"({"chartType": "stackedBar", "axes": {"left": {"labels": {}}}})");
    doc["axes"]["bottom"]["labels"] = J(bottom_labels);
    return doc;
}

TEST(AxisLabelStyle, BucketsAndScopes) {
    const Json doc = bar_with("{}");
    // The bottom axis of a bar chart holds categories, so overrides are keyed by the index in the
    // id: "axisLabel-bottom-2-Q3" lands under "2".
    EXPECT_EQ(axis_labels_after(doc, {"axisLabel-bottom-2-Q3", "axisLabel-bottom-0-Q1"}, "fontSize", 14),
              J(R"({"overrides": {"byIndex": {"0": {"fontSize": 14}, "2": {"fontSize": 14}}, "byValue": {}}})"));
    // Value axes key by the label text (which may hold "-").
    EXPECT_EQ(axis_labels_after(doc, {"axisLabel-left-0-0", "axisLabel-left-2-1-00"}, "fontSize", 14),
              J(R"({"overrides": {"byIndex": {}, "byValue": {"0": {"fontSize": 14}, "1-00": {"fontSize": 14}}}})"));
    // In a scatter chart the bottom axis is a value axis too, so the same kind of id is now keyed
    // by its text, "Q2".
    Json scatter = doc;
    scatter["chartType"] = "scatter";
    EXPECT_EQ(axis_labels_after(scatter, {"axisLabel-bottom-1-Q2"}, "fontSize", 9).at("overrides").at("byValue"),
              J(R"({"Q2": {"fontSize": 9}})"));
    // All four: the axis value, cleared from the entries of both buckets.
    const Json styled = bar_with(R"({"overrides": {"byIndex": {"1": {"fontSize": 8, "visible": false}},
                                                   "byValue": {"Q2": {"fontSize": 7}}, "other": 1}})");
    // The size moves up to the axis and leaves the entries, which would otherwise still override
    // it. Other settings survive: entry "1" keeps visible, "Q2" stays as an empty object, and the
    // unknown key "other" is untouched.
    EXPECT_EQ(axis_labels_after(styled, {"axisLabel-bottom-0-Q1", "axisLabel-bottom-1-Q2", "axisLabel-bottom-2-Q3",
                                         "axisLabel-bottom-3-Q4"},
                                "fontSize", 14),
              J(R"({"fontSize": 14, "overrides": {"byIndex": {"1": {"visible": false}}, "byValue": {"Q2": {}}, "other": 1}})"));
}

TEST(AxisLabelStyle, FontStylesTidied) {
    const std::vector<AxisLabelRef> three{{"bottom", "a", 0}, {"bottom", "b", 1}, {"bottom", "c", 2}};
    Json doc = bar_with("{}");
    // Writes the result back into doc, so the calls build on one another and their order matters.
    // A failed assertion leaves just this lambda, not the test.
    const auto run = [&](const Ids& ids, const char* key, const Json& value) {
        auto command = axis_label_style_command(doc, key, value, ids, three);
        ASSERT_TRUE(command);
        if (!command->ops.empty()) doc["axes"]["bottom"]["labels"] = command->ops.at(0).value;
    };
    run({"axisLabel-bottom-1-b"}, "fontWeight", "bold");
    EXPECT_EQ(doc["axes"]["bottom"]["labels"], J(R"({"overrides": {"byIndex": {"1": {"fontWeight": "bold"}}, "byValue": {}}})"));
    // Back to the base: the override goes, all three read "normal".
    run({"axisLabel-bottom-1-b"}, "fontWeight", "normal");
    EXPECT_EQ(doc["axes"]["bottom"]["labels"], J(R"({"fontWeight": "normal", "overrides": {"byIndex": {}, "byValue": {}}})"));
    // Bold one by one: the third makes bold the axis value.
    run({"axisLabel-bottom-0-a"}, "fontWeight", "bold");
    // The number 700 counts as bold. Two of three labels are bold now, so both overrides stay
    // until the third joins them.
    run({"axisLabel-bottom-1-b"}, "fontWeight", 700);
    EXPECT_EQ(doc["axes"]["bottom"]["labels"]["overrides"]["byIndex"].size(), 2u);
    // "bolder" also reads as bold. With all three labels alike, the overrides fold into one axis
    // value, spelled "bold" whatever was passed in.
    run({"axisLabel-bottom-2-c"}, "fontWeight", "bolder");
    EXPECT_EQ(doc["axes"]["bottom"]["labels"], J(R"({"fontWeight": "bold", "overrides": {"byIndex": {}, "byValue": {}}})"));

    // Stale entries of the bucket in use go unless they hold "visible".
    doc = bar_with(R"({"overrides": {"byIndex": {"7": {"fontSize": 3}, "8": {"visible": true}, "9": 4},
                                     "byValue": {"gone": {"fontSize": 3}}}})");
    // The change goes to byIndex, so that bucket is tidied: "7" goes, "8" stays for its visible
    // flag, and "9" stays because it is not an object. byValue is not in use here and keeps its
    // old entry.
    run({"axisLabel-bottom-0-a"}, "fontStyle", "italic");
    EXPECT_EQ(doc["axes"]["bottom"]["labels"]["overrides"],
              J(R"({"byIndex": {"0": {"fontStyle": "italic"}, "8": {"visible": true}, "9": 4}, "byValue": {"gone": {"fontSize": 3}}})"));
    // Setting what is there: a command with no operation.
    EXPECT_EQ(axis_labels_after(bar_with(R"({"fontSize": 14})"), Ids{"axisLabel-bottom-0-Q1", "axisLabel-bottom-1-Q2", "axisLabel-bottom-2-Q3", "axisLabel-bottom-3-Q4"}, "fontSize", 14), nullptr);
}

TEST(AxisLabelStyle, SelectionsThatDoNotApply) {
    const Json doc = bar_with("{}");
    // A legend item beside one axis label: the label alone.
    EXPECT_EQ(axis_labels_after(doc, {"legend-0", "axisLabel-bottom-3-Q4"}, "fontSize", 9),
              J(R"({"overrides": {"byIndex": {"3": {"fontSize": 9}}, "byValue": {}}})"));
    // Labels from two different axes cannot share one change, so there is no command. The next two
    // have no axis label at all and a side without any labels.
    EXPECT_FALSE(axis_label_style_command(doc, "fontSize", 9, {"axisLabel-left-0-0", "axisLabel-right-0-0"}, kLabels));
    EXPECT_FALSE(axis_label_style_command(doc, "fontSize", 9, {"legend-0"}, kLabels));
    EXPECT_FALSE(axis_label_style_command(doc, "fontSize", 9, {"axisLabel-top-0-x"}, kLabels));

    // The index may carry a plus sign, and all that follows it is the text, dashes included. Side
    // and text may both be empty, as in "axisLabel--0". A missing or negative index fails, and so
    // does a prefix in different case.
    const struct {
        const char* id;
        bool parses;
        const char* side;
        const char* text;
        std::uint64_t index;
    } ids[] = {{"axisLabel-bottom-+2-a-b", true, "bottom", "a-b", 2}, {"axisLabel--0", true, "", "", 0},
               {"axisLabel-left-x-1", false, "", "", 0},          {"axisLabel-left--1-a", false, "", "", 0},
               {"axisLabel-left", false, "", "", 0},              {"AxisLabel-left-1-a", false, "", "", 0}};
    for (const auto& c : ids) {
        const auto got = parse_axis_label_id(c.id);
        ASSERT_EQ(got.has_value(), c.parses) << c.id;
        if (!got) continue;
        EXPECT_EQ(got->side, c.side);
        EXPECT_EQ(got->text, c.text);
        EXPECT_EQ(got->index, c.index);
    }
    // The number is the count of labels on the axis. A single id is One even if the axis has just
    // one label. After that the ids are counted without looking for duplicates, so the same id
    // twice out of 2 is All.
    EXPECT_EQ(parse_axis_label_selection({"axisLabel-left-0-a"}, 1)->scope, LabelStyleScope::One);
    EXPECT_EQ(parse_axis_label_selection({"axisLabel-left-0-a", "axisLabel-left-0-a"}, 2)->scope, LabelStyleScope::All);
    EXPECT_EQ(parse_axis_label_selection({"axisLabel-left-0-a", "axisLabel-left-1-b"}, 0)->scope, LabelStyleScope::Several);
}

TEST(AxisLabelStyle, CanonicalFontValues) {
    // Weights are matched strictly: 700.5, the text "600" and "Bold" with a capital all read as
    // normal. A decoration needs just to contain underline, and colours are trimmed and put in
    // lower case, so that different spellings compare as equal.
    const struct {
        const char* key;
        Json value;  // null stands for absent
        const char* text;
    } cases[] = {{"fontWeight", 700, "bold"},          {"fontWeight", 700.5, "normal"},
                 {"fontWeight", "600", "normal"},      {"fontWeight", "Bold", "normal"},
                 {"fontStyle", "oblique", "italic"},   {"textDecoration", "line-through underline", "underline"},
                 {"fontColor", " #AABBCC\t", "#aabbcc"}, {"fontColor", nullptr, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(axis_label_font_value(c.key, c.value.is_null() ? nullptr : &c.value), c.text) << c.key << c.value;
    // A size has no canonical text, so the result is empty, unlike the absent colour above, which
    // gives an empty string.
    EXPECT_FALSE(axis_label_font_value("fontSize", nullptr));
}

}  // namespace
}  // namespace kg::addin
