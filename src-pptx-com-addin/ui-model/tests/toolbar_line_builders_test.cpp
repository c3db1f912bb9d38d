/*
 * Checks the builders for level lines, waterfall connectors, label overflow and line limits, and
 * the walker that runs a reply's modules through such builders into sections and then kit groups.
 * A builder takes the module's JSON, plus a context or the document where it needs one. Some tests
 * go on to press an item through apply_toolbar_action and look at the writes that result. The
 * variant in an item's value tells whether it writes a fixed value, offers a list or is inert.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/toolbar_item_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;
using testing::written;

// Returns a reference into the section, so the section must be a named object that outlives the
// use, not a temporary.
const ToolbarItem& item_by_id(const ItemSection& section, std::string_view id) {
    for (const ToolbarItem& item : section.items)
        if (item.id == id) return item;
    // Static, so that the reference stays valid after the return. The failure is recorded, but the
    // test runs on and its next checks see this default item.
    static const ToolbarItem kNone;
    ADD_FAILURE() << "no item " << id;
    return kNone;
}


TEST(LevelLineControl, WidthStepsStayWithinHalfAPointAndFive) {
    struct Case {
        const char* width;
        Json down, label, up;
    };
    // The step is 0.5 and a step past a limit is refused, not clamped: 0.75 - 0.5 = 0.25 lies
    // under 0.5, so the down button is inert instead of writing 0.5. A null width counts as 1.5.
    const Case cases[] = {
        {"1", 0.5, "1 px", 1.5},
        {"0.75", nullptr, "0.75 px", 1.25},
        {"5", 4.5, "5 px", nullptr},
        {"null", 1.0, "1.5 px", 2.0},
    };
    const Json doc = J("{}");
    ToolbarViewContext context;
    context.document = &doc;
    for (const Case& c : cases) {
        // The width is spliced in as text, so that "null" becomes a JSON null and not a string.
        const Json module = J((std::string(R"({"type": "levelLine", "config": {"identity": "level-line-ll7", "lineWidth": )") +
                               c.width + "}}")
                                  .c_str());
        const ItemSection section = level_line_control(module, context);
        EXPECT_EQ(written(item_by_id(section, "levelLine.lineWidth.down")), c.down) << c.width;
        EXPECT_EQ(item_by_id(section, "levelLine.lineWidth.value").label, c.label) << c.width;
        EXPECT_EQ(written(item_by_id(section, "levelLine.lineWidth.up")), c.up) << c.width;
        // The config has neither a value nor an axis toggle, so the fixed values left are the
        // width buttons'.
        for (const ToolbarItem& item : section.items)
            if (const auto* fixed = std::get_if<FixedValue>(&item.value)) {
                EXPECT_EQ(fixed->path, "annotations.levelLines.ll7.width");
            }
    }
}

TEST(LevelLineControl, AxisButtonsStyleAndValueSteps) {
    const Json doc = J(R"({"annotations": {"levelLines": {"ll7": {"rangeAxis": "primaryRange", "value": 50}}}})");
    ToolbarViewContext context;
    context.document = &doc;
    context.swatch_colors = {"#FF0000"};
    // The primary axis runs from 0 to 100, the secondary from 0 to 10.
    context.axis_ranges = AxisRanges{0, 100, 0, 10};
    // The config's value is 100 while the document says 50: the value buttons step from the first,
    // the axis change converts the second.
    const Json module = J(R"({"type": "levelLine", "config": {"identity": "level-line-ll7", "lineColor": "#ff0000",
        "lineStyle": "10,5", "value": 100, "controls": {"value": {"step": 0},
        "axisToggle": {"currentValue": "primaryRange", "options": [{"value": "primaryRange", "tooltip": "Primary"},
                                                                  {"value": "secondaryRange"}]}}}})");
    const ItemSection section = level_line_control(module, context);
    EXPECT_EQ(section.label, "Level Line");
    std::vector<std::string> ids;
    for (const ToolbarItem& item : section.items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"levelLine.axisToggle.primaryRange", "levelLine.axisToggle.secondaryRange",
                                             "levelLine.lineColor", "levelLine.lineWidth.down", "levelLine.lineWidth.value",
                                             "levelLine.lineWidth.up", "levelLine.lineStyle", "levelLine.value.down",
                                             "levelLine.value.value", "levelLine.value.up"}));
    const ToolbarItem& primary = section.items[0];
    const ToolbarItem& secondary = section.items[1];
    EXPECT_TRUE(primary.active);
    // The tooltip serves as the label; an option without one is called "Axis".
    EXPECT_EQ(primary.label, "Primary");
    EXPECT_EQ(secondary.label, "Axis");
    EXPECT_EQ(secondary.group, "levelLine.axisToggle");
    // The axis button goes through the action: the value moves to the other
    // axis' scale.
    const auto command = apply_toolbar_action(secondary, false, 0, std::nullopt, context);
    ASSERT_TRUE(command);
    Json after = doc;
    // The command is a group whose children each carry one of the changes. They are applied in
    // order to a copy, so doc stays as it was.
    for (const EditCommand& child : command->children) apply_path_op(after, child.ops.front());
    // 50 is halfway along 0 to 100, and halfway along 0 to 10 is 5.
    EXPECT_EQ(after["annotations"]["levelLines"]["ll7"]["value"], 5.0);
    EXPECT_EQ(after["annotations"]["levelLines"]["ll7"]["rangeAxis"], "secondaryRange");

    // The config's "#ff0000" finds the swatch "#FF0000": case is ignored.
    EXPECT_EQ(std::get<ListValue>(item_by_id(section, "levelLine.lineColor").value).current, 0u);
    EXPECT_EQ(item_by_id(section, "levelLine.lineStyle").label, "Long dash ▾");
    // A step of 0 would make both buttons useless, so it isn't taken as given: the value moves by
    // 1, from 100 to 99 and 101.
    EXPECT_EQ(written(item_by_id(section, "levelLine.value.down")), 99.0);
    EXPECT_EQ(item_by_id(section, "levelLine.value.value").label, "100");
    EXPECT_EQ(written(item_by_id(section, "levelLine.value.up")), 101.0);

    const ItemSection unknown_dash =
        level_line_control(J(R"({"config": {"identity": "level-line-a", "lineStyle": "3,3"}})"), context);
    // A dash pattern outside the list leaves no option current and gets a neutral label. It is not
    // shown as solid, which stands for a missing style, as checked further down.
    EXPECT_EQ(item_by_id(unknown_dash, "levelLine.lineStyle").label, "Style ▾");
    EXPECT_EQ(std::get<ListValue>(item_by_id(unknown_dash, "levelLine.lineStyle").value).current, std::nullopt);
    // Left are the colour, the three width items and the style; without an axisToggle there are no
    // axis buttons either.
    EXPECT_EQ(unknown_dash.items.size(), 5u) << "no value buttons without a value";
    EXPECT_EQ(level_line_control(J(R"({"config": {"identity": "level-line-a"}})"), context).items.at(4).label, "Solid ▾");
    // The identity must start with "level-line-"; "levelLine-a" gives a section without items.
    EXPECT_TRUE(level_line_control(J(R"({"label": "L", "config": {"identity": "levelLine-a"}})"), context).items.empty());
}

TEST(WaterfallConnectorControl, IdentityNamesTheConnector) {
    const Json doc = J(R"({"waterfall": {"connectorOverrides": {"3": {"connectorColor": "#111111"}}}})");
    ToolbarViewContext context;
    context.document = &doc;
    context.swatch_colors = {"#222222"};
    // What follows the prefix must be a whole number that fits 64 bits. The second hyphen in "--2"
    // is a minus sign, so that connector is -2; nothing, a lone sign, a letter or twenty nines
    // give no connector.
    const struct {
        const char* identity;
        std::optional<std::int64_t> index;
    } cases[] = {
        {"waterfall-connector-3", 3},   {"waterfall-connector--2", -2},  {"waterfall-connector-", std::nullopt},
        {"waterfall-connector-+", std::nullopt}, {"waterfall-connector-x", std::nullopt},
        {"waterfall-connector-99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        const Json module{{"type", "waterfallConnector"}, {"label", "Mine"},
                          {"config", {{"identity", c.identity}, {"lineColor", "#222222"}, {"strokeStyleValue", "1|"}}}};
        const ItemSection section = stroke_style_control(module, context);
        if (!c.index) {
            // Without an index the module's own label "Mine" is passed over for the default.
            EXPECT_EQ(section.label, "Connector") << c.identity;
            EXPECT_TRUE(section.items.empty()) << c.identity;
            continue;
        }
        EXPECT_EQ(section.label, "Mine");
        ASSERT_EQ(section.items.size(), 2u) << c.identity;
        EXPECT_EQ(section.items[0].id, "waterfallConnector.lineColor");
        EXPECT_EQ(section.items[0].label, "Line colour ▾");
        // The parsed index travels in the action, which needs it to find the connector's override.
        EXPECT_EQ(section.items[0].action.index, *c.index);
        EXPECT_EQ(section.items[1].id, "waterfallConnector.strokeStyle");
        EXPECT_EQ(section.items[1].action.form, ItemActionForm::WaterfallConnector);
    }
    // The colour choice is written into the connector's override object.
    const ItemSection section = stroke_style_control(
        J(R"({"config": {"identity": "waterfall-connector-3", "lineColor": "#111111"}})"), context);
    // Option 0 is the only swatch, #222222. It replaces the connector's #111111, and the override
    // object is written whole under its key.
    const auto command = apply_toolbar_action(section.items[0], true, 0, std::nullopt, context);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->writes.at(0).path, "waterfall.connectorOverrides.3");
    EXPECT_EQ(command->writes.at(0).value, J(R"({"connectorColor": "#222222"})"));
}

TEST(OverflowAndLineLimit, OfferedStrategiesAndLimits) {
    // All four strategies are on offer in each case, so the differences below come from the
    // builder's own filter.
    const Json options = J(R"([{"value": "Alternating Stacked", "tooltip": "Stack"}, {"value": "Rotation", "tooltip": "Rotate"},
                              {"value": "None", "tooltip": "Cut"}, {"value": "Wrap", "tooltip": "Wrap"}])");
    const struct {
        const char* orientation;
        const char* identity;
        std::vector<std::string> ids;
    } cases[] = {
        {"vertical", "axisLabelOverflow-left",
         {"overflowStrategy.overflowStrategy.alternating", "overflowStrategy.overflowStrategy.rotation"}},
        {"vertical", "axisLabelOverflow-bottom",
         {"overflowStrategy.overflowStrategy.alternating", "overflowStrategy.overflowStrategy.rotation",
          "overflowStrategy.overflowStrategy.wrap"}},
        {"horizontal", "axisLabelOverflow-left",
         {"overflowStrategy.overflowStrategy.none", "overflowStrategy.overflowStrategy.wrap"}},
    };
    for (const auto& c : cases) {
        const Json doc{{"orientation", c.orientation}};
        const Json module{{"config", {{"identity", c.identity}, {"currentValue", "Rotation"},
                                      {"controls", {{"overflowStrategy", {{"options", options}}}}}}}};
        const ItemSection section = overflow_strategy_control(module, doc);
        EXPECT_EQ(section.label, "Overflow Strategy");
        std::vector<std::string> ids;
        for (const ToolbarItem& item : section.items) ids.push_back(item.id);
        EXPECT_EQ(ids, c.ids) << c.identity << " " << c.orientation;
        for (const ToolbarItem& item : section.items) {
            // In the horizontal case the current strategy, Rotation, is not offered, so no item is
            // active there.
            EXPECT_EQ(item.active, item.id.ends_with("rotation"));
            if (!item.active) {
                // "axisLabelOverflow-" has 18 characters; what follows is the side, as in
                // "axes.left.labels.fitMechanism".
                EXPECT_EQ(std::get<FixedValue>(item.value).path,
                          "axes." + std::string(c.identity).substr(18) + ".labels.fitMechanism");
            }
        }
    }

    const struct {
        const char* current;
        const char* label;
    } limits[] = {{"9", "5 lines ▾"}, {"2.0", "No limit ▾"}, {"-1", "No limit ▾"}, {"1", "1 line ▾"}, {"3", "3 lines ▾"}};
    // 9 is capped at 5. 2.0 is a floating-point number in JSON, not an integer, and like -1 it
    // reads as no limit. The label has its own singular for 1.
    for (const auto& l : limits) {
        const Json module = J((std::string(R"({"config": {"currentValue": )") + l.current + "}}").c_str());
        const ItemSection with = max_lines_control(module, std::string("subtitle"));
        EXPECT_EQ(with.label, "Max lines");
        EXPECT_EQ(with.items.at(0).label, l.label) << l.current;
        EXPECT_EQ(std::get<ListValue>(with.items.at(0).value).path, "subtitle.maxLines");
        // Without a text to write to, the item still shows the current limit but is inert.
        const ItemSection without = max_lines_control(module, std::nullopt);
        EXPECT_EQ(without.items.at(0).label, l.label);
        EXPECT_TRUE(std::holds_alternative<EmptyValue>(without.items.at(0).value));
    }
}

TEST(SectionWalker, TextTargetOfTheFirstLineLimitModule) {
    const Json doc = J(R"({"title": {"id": "t1"}, "subtitle": {"id": "t2"},
                          "multilines": [{"id": "m0"}, {"id": "m1"}, {"id": "m2"}]})");
    const struct {
        const char* modules;
        std::optional<std::string> target;
    } cases[] = {
        {R"([{"type": "lineLimit", "config": {"identity": "lineLimit-t2"}}])", "subtitle"},
        {R"([{"type": "x"}, {"type": "lineLimit", "config": {"identity": "lineLimit-m2"}}])", "multilines.2"},
        {R"([{"config": {"identity": "lineLimit-zz"}}, {"config": {"identity": "lineLimit-t1"}}])", std::nullopt},
        {R"([{"config": {"identity": "lineLimit-"}}, {"config": {"identity": "lineLimit-t1"}}])", std::nullopt},
        {R"([{"config": {"identity": "lineLimi-t1"}}, {"config": {"identity": "lineLimit-t1"}}])", "title"},
    };
    // The first module whose identity starts with "lineLimit-" decides alone. If its id is empty
    // or matches no text, the result is empty even though a later module would match;
    // "lineLimi-t1" lacks the prefix and is passed over. The type isn't needed.
    for (const auto& c : cases) {
        const Json reply{{"modules", J(c.modules)}};
        EXPECT_EQ(line_limit_text_target(reply, doc), c.target) << c.modules;
    }
    ToolbarViewContext context;
    context.document = &doc;
    const auto sections = module_sections(
        J(R"({"modules": [{"type": "lineLimit", "config": {"identity": "lineLimit-m1", "currentValue": 2}}]})"), context);
    ASSERT_EQ(sections.size(), 1u);
    // The walker finds the target by itself: m1 is the second multiline, so its index in the path
    // is 1.
    EXPECT_EQ(std::get<ListValue>(sections[0].items.at(0).value).path, "multilines.1.maxLines");
    // A reply without modules gives no sections and is no error.
    EXPECT_TRUE(module_sections(J("{}"), context).empty());
}

// A level line's and a waterfall connector's modules, as their element
// toolbars describe them, walked into the kit's groups.
TEST(SectionWalker, LevelLineAndConnectorModulesAsKitGroups) {
    const Json doc = J("{}");
    ToolbarViewContext context;
    context.document = &doc;
    context.swatch_colors = {"#000000"};
    const Json reply = J(R"({"modules": [
        {"type": "levelLine", "label": "Level line", "config": {"identity": "level-line-a", "value": 5}},
        {"type": "waterfallConnector", "config": {"identity": "waterfall-connector-1", "strokeStyleValue": "1|"}}]})");
    const auto groups = kit_groups_of_sections(module_sections(reply, context));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Level line");
    // One colour, three width, one style and three value controls make eight; there is no axis
    // toggle in this config.
    EXPECT_EQ(groups[0].controls.size(), 8u);
    EXPECT_EQ(groups[0].controls.back().id, "levelLine.value.up");
    // An item with a fixed value becomes a command control, one with a list a choice control.
    EXPECT_TRUE(std::holds_alternative<CommandAction>(groups[0].controls.back().action));
    // The second module has no label, so its group takes the connector's default name.
    EXPECT_EQ(groups[1].name, "Connector");
    EXPECT_TRUE(std::holds_alternative<ChoiceAction>(groups[1].controls.at(0).action));
}

}  // namespace
}  // namespace kg::addin::toolbar
