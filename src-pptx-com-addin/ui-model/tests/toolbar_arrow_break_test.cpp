// The arrow section (label shape, content, colour, style, reverse) and the
// axis-break section (break style, coverage).
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/toolbar_item_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/arrow_control.h"
#include "src-pptx-com-addin/ui-model/toolbar/axis_break_control.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;
using testing::written;

// The config is wrapped the way a control arrives, with a type beside it, so a case spells out
// just the arrow's own settings. The context points to the caller's document, which must live
// through the call.
ItemSection arrow_of(const Json& document, Json config) {
    ToolbarViewContext context;
    context.document = &document;
    context.swatch_colors = {"#000000", "#FF0000"};
    return arrow_control(Json{{"type", "arrow"}, {"config", std::move(config)}}, context);
}

// The flags and the id decide which collection the paths lead to, while the controls are the same
// for all cases. The item list is therefore expected to be identical each time, and only the paths
// and the reversed arrow differ.
TEST(ArrowControl, CollectionAndItems) {
    const Json document = J(R"({"annotations": {
        "cagrs": {"c1": {"start": 0, "end": 3, "startSeries": 1, "lineWidth": 1.5}},
        "differenceArrows": {"d1": {"start": 1, "end": 2, "startSeries": 0, "endSeries": 2, "displayMode": "x"}},
        "levelArrows": {"l1": {"anchorPoints": [{"columnIndex": 0}, {"columnIndex": 2}]},
                        "l3": {"anchorPoints": [1, 2, 3]}, "l0": {}}}})");
    // The third shape has no value, so its id ends right after the dot, and its label comes from
    // the tooltip.
    const Json shapes = J(R"([{"value": "pill", "tooltip": "Pill"}, {"value": "box"}, {"tooltip": "none"}])");
    const Json contents = J(R"([{"value": "percentage", "triggerLabel": "Percent"}, {"value": "absolute|percentage"}])");
    // isCAGR wins when isLevel is set too, and with neither flag the arrow is a difference arrow.
    // The text "yes" does not count as true, so the last case looks for l1 among the difference
    // arrows, finds none and has nothing to reverse.
    const struct {
        const char* flags;
        const char* path;
        // Reversing swaps the ends and keeps the other fields. In c1, start 0 and end 3 become 3
        // and 0; startSeries 1 moves to endSeries, and the missing endSeries leaves a null in
        // startSeries. A level arrow swaps its two anchor points, and with three or none it stays
        // inert.
        Json reversed;  // null: inert
    } cases[] = {
        {R"({"isCAGR": true, "isLevel": true, "arrowID": "c1"})", "annotations.cagrs.c1",
         J(R"({"start": 3, "end": 0, "startSeries": null, "endSeries": 1, "lineWidth": 1.5})")},
        {R"({"arrowID": "d1"})", "annotations.differenceArrows.d1",
         J(R"({"start": 2, "end": 1, "startSeries": 2, "endSeries": 0, "displayMode": "x"})")},
        {R"({"isLevel": true, "arrowID": "l1"})", "annotations.levelArrows.l1",
         J(R"({"anchorPoints": [{"columnIndex": 2}, {"columnIndex": 0}]})")},
        {R"({"isLevel": true, "arrowID": "l3"})", "annotations.levelArrows.l3", nullptr},
        {R"({"isLevel": true, "arrowID": "l0"})", "annotations.levelArrows.l0", nullptr},
        {R"({"isLevel": "yes", "arrowID": "l1"})", "annotations.differenceArrows.l1", nullptr},
    };
    for (const auto& c : cases) {
        Json config = J(c.flags);
        config["labelShape"] = "box";
        // This is the second content option, so the list's current index is 1.
        config["displayMode"] = "absolute|percentage";
        config["controls"] = Json{{"labelShape", {{"options", shapes}}}, {"displayType", {{"options", contents}}}};
        const ItemSection s = arrow_of(document, config);
        EXPECT_EQ(s.label, "Arrow");
        std::vector<std::string> ids;
        for (const ToolbarItem& item : s.items) ids.push_back(item.id);
        // Shapes become one button per option, while the contents share a single list item.
        EXPECT_EQ(ids, (std::vector<std::string>{"arrow.labelShape.pill", "arrow.labelShape.box", "arrow.labelShape.",
                                                 "arrow.displayType", "arrow.lineColor", "arrow.strokeStyle",
                                                 "arrow.reverseDirection"}))
            << c.flags;
        const std::string path = c.path;
        EXPECT_EQ(std::get<FixedValue>(s.items[0].value).path, path + ".labelShape");
        EXPECT_EQ(written(s.items[0]), "pill");
        EXPECT_EQ(s.items[0].group, "arrow.labelShape");
        // "box" is the current shape, so its button is shown pressed and holds an empty value:
        // pressing it again would write nothing.
        EXPECT_TRUE(s.items[1].active);
        EXPECT_TRUE(std::holds_alternative<EmptyValue>(s.items[1].value));
        EXPECT_EQ(s.items[2].label, "none");
        EXPECT_EQ(s.items[3].label, " ▾");  // the current option has no trigger label
        EXPECT_EQ(std::get<ListValue>(s.items[3].value).current, 1u);
        EXPECT_EQ(std::get<ListValue>(s.items[3].value).path, path + ".labelParts");
        EXPECT_EQ(s.items[3].action.form, ItemActionForm::LabelPartsList);
        // The form adds labelParts to this prefix itself, so action.text is the arrow's path and
        // not the list's path.
        EXPECT_EQ(s.items[3].action.text, path);
        EXPECT_EQ(std::get<ListValue>(s.items[4].value).path, path + ".lineColor");
        EXPECT_EQ(s.items[5].action.form, ItemActionForm::LineWidthAndStyle);
        EXPECT_EQ(s.items[5].action.text, path);
        EXPECT_EQ(written(s.items[6]), c.reversed) << c.flags;
        // An inert item holds no FixedValue, and std::get would throw on it, so the path is
        // checked just for arrows that can be reversed.
        if (!c.reversed.is_null()) {
            EXPECT_EQ(std::get<FixedValue>(s.items[6].value).path, path);
        }
    }
}

TEST(ArrowControl, NoIdAndNoCurrentContent) {
    const Json document = Json::object();
    EXPECT_TRUE(arrow_of(document, J(R"({"isCAGR": true})")).items.empty());
    ToolbarViewContext bare;
    bare.document = &document;
    // A numeric arrowID is as good as none, so no items appear. The section still takes its label
    // from the control instead of the default "Arrow".
    const ItemSection named = arrow_control(J(R"({"label": "CAGR", "config": {"arrowID": 5}})"), bare);
    EXPECT_EQ(named.label, "CAGR");
    EXPECT_TRUE(named.items.empty());
    // Without a labelShape control the shape buttons are left out, and four items remain. The mode
    // "none" matches no option, so the list has no current entry and shows the general label.
    const ItemSection s = arrow_of(document, J(R"({"arrowID": "a", "displayMode": "none",
        "controls": {"displayType": {"options": [{"value": "percentage", "triggerLabel": "Percent"}]}}})"));
    ASSERT_EQ(s.items.size(), 4u);
    EXPECT_EQ(s.items[0].label, "Display ▾");
    EXPECT_FALSE(std::get<ListValue>(s.items[0].value).current.has_value());
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(s.items[3].value));  // no arrow to reverse
}

// The parsed document is gone when this returns, so a test can look at nothing but what the
// section itself holds.
ItemSection break_of(const char* document_text, Json config) {
    const Json document = J(document_text);
    ToolbarViewContext context;
    context.document = &document;
    return axis_break_control(Json{{"type", "break"}, {"config", std::move(config)}}, context);
}

// Break ids are spread over a secondary axis and two axes that share the id "primaryRange", so the
// lookup has to show which of them it searches.
constexpr const char* kBreakDocument = R"({"axes": {
    "left": {"id": "secondaryRange", "breaks": [{"id": "s1"}]},
    "bottom": {"id": "primaryRange", "breaks": [{"id": "b0"}, {"id": "b1"}]},
    "top": {"id": "primaryRange", "breaks": [{"id": "t1"}]}}})";

// The identity is "break-" followed by the break's id, but the path uses its position in the
// array: b1 is the second entry and gives breaks.1. The breaks on the left and top axes are not
// found, nor are identities with a different prefix.
TEST(AxisBreakControl, FindingTheBreak) {
    const Json controls = J(R"({"breakStyle": {}, "coverageMode": {}})");
    const struct {
        const char* identity;
        const char* path;  // nullptr: no items
    } cases[] = {
        {"break-b1", "axes.bottom.breaks.1"}, {"break-b0", "axes.bottom.breaks.0"}, {"break-s1", nullptr},
        {"break-t1", nullptr},                {"break", nullptr},                   {"breakX-1", nullptr},
    };
    for (const auto& c : cases) {
        const ItemSection s = break_of(kBreakDocument, Json{{"identity", c.identity}, {"controls", controls}});
        EXPECT_EQ(s.label, "Break");
        // Three items are one style list and two coverage buttons. The assertion also guards the
        // indexed reads below.
        ASSERT_EQ(s.items.size(), c.path ? 3u : 0u) << c.identity;
        if (!c.path) continue;
        EXPECT_EQ(std::get<ListValue>(s.items[0].value).path, std::string(c.path) + ".style");
        EXPECT_EQ(s.items[0].action.form, ItemActionForm::BreakStyle);
        EXPECT_EQ(s.items[0].action.text, c.path);
        EXPECT_EQ(std::get<FixedValue>(s.items[2].value).path, std::string(c.path) + ".coverageMode");
    }
    // A break that is found still yields no items when no controls are asked for. In the next case
    // axes is an array instead of an object, so the break cannot be found.
    EXPECT_TRUE(break_of(kBreakDocument, J(R"({"identity": "break-b1"})")).items.empty());
    EXPECT_TRUE(break_of(R"({"axes": []})", J(R"({"identity": "break-b1", "controls": {"breakStyle": {}}})")).items.empty());
}

TEST(AxisBreakControl, StyleAndCoverage) {
    // The label and the current index appear when style and gap match one of the options. A
    // missing style reads as slashed and a missing gap as 4, which is entry 7. A gap of 4.5
    // matches the 4px entry too, but 5 and -2 match none and do not fall back to the default.
    const struct {
        Json style, gap;
        const char* label;
        std::optional<std::size_t> current;
    } styles[] = {
        {"wave", 6, "Wave 6px ▾", 2},     {"wave", 5, "Break style ▾", std::nullopt},
        {nullptr, 4.5, "Slashed 4px ▾", 7}, {nullptr, -2, "Break style ▾", std::nullopt},
        {nullptr, nullptr, "Slashed 4px ▾", 7}, {"slashPair", 12, "Slashed 12px ▾", 11},
    };
    for (const auto& c : styles) {
        Json config{{"identity", "break-b1"}, {"controls", {{"breakStyle", Json::object()}}}};
        // A null in the table stands for a setting that is left out of the config, not for one
        // that is stored as null.
        if (!c.style.is_null()) config["style"] = c.style;
        if (!c.gap.is_null()) config["gapPixels"] = c.gap;
        const ItemSection s = break_of(kBreakDocument, config);
        ASSERT_EQ(s.items.size(), 1u);
        EXPECT_EQ(s.items[0].id, "break.breakStyle");
        EXPECT_EQ(s.items[0].label, c.label) << c.gap.dump();
        const auto& list = std::get<ListValue>(s.items[0].value);
        EXPECT_EQ(list.current, c.current);
        ASSERT_EQ(list.options.size(), 12u);
        EXPECT_EQ(list.options[0].label, "Wave 3px");
        // Style and gap travel as one text joined by a bar, the shape that the BreakStyle form
        // takes apart into two writes.
        EXPECT_EQ(list.options[0].value, "wave|3");
        EXPECT_EQ(list.options[11].label, "Slashed 12px");
    }
    // Without a mode the coverage counts as local. In the last case local is stored but disabled,
    // so full width is shown pressed and the local button writes nothing.
    const struct {
        const char* extra;
        bool full_pressed;
        bool local_inert;
    } coverage[] = {
        {R"({})", false, false},
        {R"({"coverageMode": "fullWidth"})", true, false},
        {R"({"coverageMode": "local", "disableLocalCoverage": true})", true, true},
    };
    for (const auto& c : coverage) {
        Json config = J(c.extra);
        config["identity"] = "break-b1";
        config["controls"]["coverageMode"] = Json::object();
        const ItemSection s = break_of(kBreakDocument, config);
        ASSERT_EQ(s.items.size(), 2u);
        EXPECT_EQ(s.items[0].id, "break.coverageMode.local");
        EXPECT_EQ(s.items[0].label, "Only where data exists");
        EXPECT_EQ(s.items[1].label, "Full width (includes axis)");
        EXPECT_EQ(s.items[1].group, "break.coverageMode");
        EXPECT_EQ(s.items[1].active, c.full_pressed) << c.extra;
        EXPECT_FALSE(s.items[0].active && c.full_pressed);
        const bool local_writes = std::holds_alternative<FixedValue>(s.items[0].value);
        // The local button has something to write when full width is pressed and local is not
        // disabled. When local is the current mode, pressing it again would change nothing.
        EXPECT_EQ(local_writes, c.full_pressed && !c.local_inert) << c.extra;
        if (local_writes) {
            EXPECT_EQ(written(s.items[0]), "local");
        }
    }
}

}  // namespace
}  // namespace kg::addin::toolbar
