/*
 * Follows the toolbar from a module's JSON description to the groups it finally shows: option
 * lists are built first, then sections of items, then kit groups whose controls carry actions. In
 * the lists, the label shows the module's actual value, while the current index marks the matching
 * option and stays empty when none matches. Unusable entries in the JSON are skipped rather than
 * failing the section. One test runs the whole way from the default documents, through their
 * drawings, to the view for a clicked element. The tests share no state, only small helpers that
 * reduce options and sections to labels and ids.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;

std::vector<std::string> labels_of(const std::vector<ToolbarOption>& options) {
    std::vector<std::string> out;
    for (const auto& o : options) out.push_back(o.label);
    return out;
}

std::vector<std::string> ids_of(const ItemSection& section) {
    std::vector<std::string> out;
    for (const auto& item : section.items) out.push_back(item.id);
    return out;
}

TEST(LineControls, ColourSwatchesAndStrokeLists) {
    const std::vector<std::string> swatches{"#ffffff", "#000000"};
    // Matching ignores letter case, so #FFFFFF finds #ffffff at index 0.
    auto [options, current] = colour_swatch_options(swatches, "#FFFFFF");
    EXPECT_EQ(current, 0u);
    EXPECT_EQ(options.size(), 2u);
    // An rgb() colour outside the swatches is appended and becomes the current option, at index 2.
    std::tie(options, current) = colour_swatch_options(swatches, "rgb(1,2,3)");
    EXPECT_EQ(current, 2u);
    EXPECT_EQ(options.back().value, "rgb(1,2,3)");
    // A colour name is neither matched nor appended. The count is back to 2 because each call
    // starts again from the swatches.
    std::tie(options, current) = colour_swatch_options(swatches, "teal");
    EXPECT_EQ(current, std::nullopt);
    EXPECT_EQ(options.size(), 2u);

    const auto stroke = stroke_style_options(menu::dash_presets());
    EXPECT_EQ(stroke.size(), 24u);
    EXPECT_EQ(stroke.at(0).label, "None");
    EXPECT_EQ(stroke.at(1).label, "Solid 0.5");
    EXPECT_EQ(stroke.at(9).label, "Dashed 1.5");
    // A value joins the width and the dash pattern with a bar: 1.5 wide, dashes 5,5. The label
    // pairs the preset's name with the width.
    EXPECT_EQ(stroke.at(9).value, "1.5|5,5");
    EXPECT_TRUE(stroke_style_options(J("{}")).empty());

    // The header entry is not selectable but names the entries after it, so the only real option
    // has index 0 and reads "Dotted 2".
    const Json config = J(R"({"controls": {"strokeStyle": {"options": [{"value": "Dotted", "isHeader": true},
                                                                       {"value": "2|2,2"}]}}})");
    const ToolbarItem matched = stroke_style_list_item("gridline.strokeStyle", config, "2|2,2", {});
    EXPECT_EQ(matched.label, "Dotted 2 ▾");
    EXPECT_EQ(std::get<ListValue>(matched.value).current, 0u);
    // A stroke that matches no option is shown by its raw value.
    EXPECT_EQ(stroke_style_list_item("gridline.strokeStyle", config, "2.5|", {}).label, "2.5| ▾");
}

TEST(LineControls, AxisLineAndGridlineSections) {
    const Json module = J(R"({"type": "axisLine", "config": {"position": "right", "lineColor": "#BFBFBF", "lineWidth": 1.5,
        "controls": {"axisPosition": {"options": [{"value": "left", "tooltip": "Left"}, {"value": "right", "tooltip": "Right"},
                                                  {"value": 3, "tooltip": "x"}]}}}})");
    const ItemSection axis = axis_line_control(module);
    EXPECT_EQ(axis.label, "Axis Line");
    // Four items, not five: the position whose value is the number 3 is skipped.
    EXPECT_EQ(ids_of(axis), (std::vector<std::string>{"axisLine.lineColor", "axisLine.lineWidth",
                                                      "axisLine.axisPosition.left", "axisLine.axisPosition.right"}));
    const auto& colour = std::get<ListValue>(axis.items[0].value);
    EXPECT_EQ(colour.path, "axes.right.axisColor");
    // No context is passed to this section, so index 3 refers to its own swatch list.
    EXPECT_EQ(colour.current, 3u);
    EXPECT_EQ(axis.items[1].label, "1.5 px ▾");
    // A width of 1.5 is not among the options, so it appears in the label without a mark.
    EXPECT_EQ(std::get<ListValue>(axis.items[1].value).current, std::nullopt);
    EXPECT_FALSE(axis.items[2].active);
    // The side the axis is not on carries a fixed value to write; the current side is active and
    // carries an empty one, so clicking it changes nothing.
    EXPECT_EQ(std::get<FixedValue>(axis.items[2].value).value, "left");
    EXPECT_TRUE(axis.items[3].active);
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(axis.items[3].value));
    EXPECT_EQ(axis.items[3].group, "axisLine.axisPosition");

    // An empty label is kept, while a missing one gives "Axis Line" as above. The unlisted colour
    // is appended in lower case, a missing position counts as left and a missing width as 1 px.
    const ItemSection odd_colour = axis_line_control(J(R"({"label": "", "config": {"lineColor": "#ABCDEF"}})"));
    EXPECT_EQ(odd_colour.label, "");
    EXPECT_EQ(labels_of(std::get<ListValue>(odd_colour.items[0].value).options).back(), "#abcdef");
    EXPECT_EQ(std::get<ListValue>(odd_colour.items[0].value).path, "axes.left.axisColor");
    EXPECT_EQ(odd_colour.items[1].label, "1 px ▾");

    ToolbarViewContext context;
    // Gridline swatches come from the context, and here too the match ignores letter case.
    context.swatch_colors = {"#E0E0E0"};
    const ItemSection grid = gridline_control(
        J(R"({"config": {"lineColor": "#e0e0e0", "strokeStyleValue": "0.5|", "controls": {"strokeStyle": {}}}})"), context);
    EXPECT_EQ(grid.label, "Gridline");
    EXPECT_EQ(ids_of(grid), (std::vector<std::string>{"gridline.lineColor", "gridline.strokeStyle"}));
    EXPECT_EQ(std::get<ListValue>(grid.items[0].value).current, 0u);
    EXPECT_EQ(grid.items[0].action.form, ItemActionForm::GridlineStyle);
    EXPECT_TRUE(gridline_control(J(R"({"config": null})"), context).items.empty());
}

// A click on each axis line of each default chart gives its axis-line
// toolbar; the chart's background gives the chart level.
TEST(ModuleSections, AxisLinesOfTheDefaultCharts) {
    for (const std::string_view name : chart::default_document_type_names()) {
        const Json doc = *chart::default_document_for_type(name);
        const auto drawing = overlay::drawing_from_document_value(doc);
        ASSERT_TRUE(drawing.ok()) << name;
        EXPECT_EQ(toolbar_view_for_selection(doc, drawing.value(), std::string("plotArea"), {"plotArea"}).reply.at("general"), true) << name;
        for (const auto& element : drawing.value().elements) {
            if (!element.id.starts_with("axisLine-")) continue;
            const ToolbarView toolbar = toolbar_view_for_selection(doc, drawing.value(), std::string(element.id), {element.id});
            ASSERT_EQ(toolbar.groups.size(), 1u) << name << " " << element.id;
            EXPECT_EQ(toolbar.groups[0].name, "Axis Line");
            const auto& controls = toolbar.groups[0].controls;
            ASSERT_GE(controls.size(), 2u);
            EXPECT_EQ(controls[0].id, "axisLine.lineColor");
            // The prefix "axisLine-" is nine characters long, so "axisLine-left" leaves "left".
            const std::string side = element.id.substr(9);
            // Left and right axes can change sides in every chart, the others only in scatter and
            // bubble charts. A movable axis has two position items besides colour and width, which
            // makes four controls instead of two.
            const bool movable = (side == "left" || side == "right") || name == "scatter" || name == "bubble";
            EXPECT_EQ(controls.size(), movable ? 4u : 2u) << name << " " << element.id;
        }
    }
}

TEST(ModuleSections, GenericSectionsAndKitGroups) {
    // Items follow keyOrder, the entry 4 is skipped because it is not a text, and quickStyle is
    // split into the label "Quick style".
    const ItemSection generic = generic_module_section(
        J(R"({"type": "legend", "label": "Legend", "config": {"controls": {"keyOrder": ["quickStyle", 4, "position"]}}})"));
    EXPECT_EQ(generic.label, "Legend");
    EXPECT_EQ(ids_of(generic), (std::vector<std::string>{"legend.quickStyle", "legend.position"}));
    EXPECT_EQ(generic.items[0].label, "Quick style");

    ItemSection section{"S", {}};
    ToolbarItem list;
    list.id = "a.list";
    list.value = ListValue{1, "p", {{"x", 1}, {"y", 2}}};
    ToolbarItem fixed;
    fixed.id = "a.fixed";
    fixed.value = FixedValue{"p", true};
    fixed.active = true;
    // One item of each kind: a list becomes a choice, a fixed value a command, and a default item
    // gets no action. The active flag carries over as pressed.
    section.items = {list, fixed, ToolbarItem{}};
    const auto groups = kit_groups_of_sections({section});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(std::get<ChoiceAction>(groups[0].controls[0].action).current, 1u);
    EXPECT_EQ(std::get<CommandAction>(groups[0].controls[1].action).value, true);
    EXPECT_TRUE(groups[0].controls[1].pressed);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(groups[0].controls[2].action));
    // A closed module reply gives no sections at all.
    EXPECT_TRUE(module_sections(J(R"({"closed": true})"), ToolbarViewContext{}).empty());
}

}  // namespace
}  // namespace kg::addin::toolbar
