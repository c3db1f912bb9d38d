/*
 * Checks the records and lookups behind the toolbar and context menu: control records and replies,
 * the kinds read from a hit element's classes, and the sections and items built from a module's
 * JSON. Inputs are mostly small JSON literals parsed by J, and the results are compared field by
 * field. The tests share no state, since each builds its own document, hit and context. Size
 * assertions come before indexing, so a wrong count ends the test instead of reading past the end
 * of a vector.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"
#include "src-pptx-com-addin/ui-model/menu/menu_entries.h"
#include "src-pptx-com-addin/ui-model/menu/toolbar_kind.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"

namespace kg::addin {
namespace {

using testing::J;

TEST(ToolbarRecords, KeyOrderClosedRepliesAndOfferedOptions) {
    EXPECT_TRUE(strict_equal(json_object_with_key_order({}), J(R"({"keyOrder": []})")));
    // The order list records each entry as given, while the values keep one per key. Here
    // lineWidth is listed twice but holds 3, the later value. A control itself named keyOrder is
    // listed too, yet its value 9 gives way to the list.
    EXPECT_TRUE(strict_equal(
        json_object_with_key_order({{"lineWidth", Json(1)}, {"lineColor", Json(2)}, {"lineWidth", Json(3)}, {"keyOrder", Json(9)}}),
        J(R"({"lineColor": 2, "lineWidth": 3, "keyOrder": ["lineWidth", "lineColor", "lineWidth", "keyOrder"]})")));
    // A closed reply carries the closed flag alone, with neither general nor modules.
    EXPECT_EQ(toolbar_from_controls(true, {}), J(R"({"closed": true})"));
    EXPECT_EQ(toolbar_from_controls(false, {J(R"({"type": "gridline"})")}),
              J(R"({"general": false, "modules": [{"type": "gridline"}]})"));
    // Two shapes are refused: a header row whose value is "None", and the value "0|". Both header
    // conditions must hold, so "None" on a non-header row and "Solid" on a header row stay
    // offered, as does a row with no value.
    struct Case {
        const char* option;
        bool offered;
    } cases[] = {{R"({"isHeader": true, "value": "None"})", false}, {R"({"value": "0|"})", false},
                 {R"({"isHeader": false, "value": "None"})", true}, {R"({"isHeader": true, "value": "Solid"})", true},
                 {R"({"text": "x"})", true}, {R"({"value": "1|5,5"})", true}};
    for (const Case& c : cases) EXPECT_EQ(option_is_offered(J(c.option)), c.offered) << c.option;
}

TEST(ToolbarRecords, ElementKindsOfClassLists) {
    using menu::ContextMenuKind;
    using menu::ToolbarKind;
    // The same class list is read twice, and the two answers may differ: the first row is a Bar
    // for the toolbar but a Legend for the menu. The rows that expect a menu are the ones carrying
    // the bare class contextMenu; contextMenu-bar alone still gives a toolbar but no menu. Where
    // several classes match, the expected kind shows which wins, as with the waterfall segment
    // over contextMenu-pie.
    struct Case {
        std::vector<std::string> classes;
        std::optional<ToolbarKind> toolbar;
        std::optional<ContextMenuKind> menu;
    } cases[] = {
        {{"contextMenu", "contextMenu-bar", "contextMenu-legend-main"}, ToolbarKind::Bar, ContextMenuKind::Legend},
        {{"contextMenu-pie", "bar-waterfall-segment"}, ToolbarKind::Waterfall, std::nullopt},
        {{"contextMenu-waterfallConnector", "waterfall"}, ToolbarKind::WaterfallConnector, std::nullopt},
        {{"contextMenu-bar"}, ToolbarKind::Bar, std::nullopt},
        {{"contextMenu", "contextMenu-axes", "contextMenu-legend-text"}, ToolbarKind::Legend, ContextMenuKind::LegendText},
        {{"contextMenu", "contextMenu-sizekey-part"}, ToolbarKind::SizeKey, ContextMenuKind::SizeKey},
        {{"contextMenu", "contextMenu-linePoint", "contextMenu-line"}, ToolbarKind::LinePoint, ContextMenuKind::LinePoint},
        {{"contextMenu-gridLine-top"}, ToolbarKind::Gridline, std::nullopt},
        {{"selectable-multiline-child", "contextMenu-bar"}, ToolbarKind::MultilineText, std::nullopt},
        {{"break-handle"}, ToolbarKind::AxisBreak, std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        menu::HitElement hit;
        hit.classes = c.classes;
        // The class list is printed on failure because all rows fail at the same source line.
        EXPECT_EQ(menu::toolbar_kind(hit), c.toolbar) << ::testing::PrintToString(c.classes);
        EXPECT_EQ(menu::context_menu_kind(hit), c.menu) << ::testing::PrintToString(c.classes);
    }
    EXPECT_EQ(menu::toolbar_kind_name_for_tests(ToolbarKind::PieCenterLabel), "PieCenterLabel");
}

TEST(ToolbarRecords, BuildContextLookups) {
    // Several values have an unexpected shape on purpose: chartType is a number, so the chart type
    // reads as an empty string, and legend is an array, which a dotted path cannot enter, not even
    // with the segment "0".
    const Json doc = J(R"({"chartType": 3, "legend": [{"visible": true}], "seriesData": [[1]], "annotations": {}})");
    menu::HitElement hit;
    hit.attributes["data-series-index"] = "2";
    menu::ChartMenuState view;
    // The first count and flag are for gridlines, the second pair for axis labels. The lookups
    // return them flag first, so 4 and true come back as (true, 4.0).
    view.axes["left"] = menu::AxisTally{4, true, 0, false};
    const std::vector<Json> selection;
    const menu::MenuBuildContext ctx{doc, hit, selection, view};
    EXPECT_EQ(menu::menu_ctx_get_path(ctx, "legend.0.visible"), nullptr);
    EXPECT_EQ(menu::menu_ctx_get_path(ctx, "legend.visible"), nullptr);
    // The pointer must be non-null before the next line dereferences it.
    ASSERT_NE(menu::menu_ctx_get_path(ctx, "seriesData"), nullptr);
    EXPECT_TRUE(menu::menu_ctx_get_path(ctx, "seriesData")->is_array());
    EXPECT_EQ(menu::menu_ctx_get_path(ctx, ""), nullptr);
    // An empty segment ends the lookup with null, just as an empty path does.
    EXPECT_EQ(menu::menu_ctx_get_path(ctx, "annotations..x"), nullptr);
    EXPECT_EQ(menu::ctx_chart_type(ctx), "");
    // Attribute names match by exact case.
    EXPECT_EQ(hit.attribute("Data-Series-Index"), nullptr);
    EXPECT_EQ(menu::side_gridlines_hidden(view, "left"), (std::pair{true, 4.0}));
    EXPECT_EQ(menu::side_axis_labels_hidden(view, "left"), (std::pair{false, 0.0}));
    // A side without a tally reads as not hidden with a count of zero.
    EXPECT_EQ(menu::side_axis_labels_hidden(view, "top"), (std::pair{false, 0.0}));
}

TEST(ModuleSections, UnknownTypesAndOptionItems) {
    // A type no builder knows (the match is case-sensitive) gives its
    // key-order section.
    const Json unknown = J(R"({"type": "Text", "label": "Font",
        "config": {"controls": {"keyOrder": ["displayType", 3, "fontSize", "seriesVisibility"]}}})");
    toolbar::ToolbarViewContext context;
    const Json document = J("{}");
    // The context keeps a pointer, so the document has to outlive the dispatch calls that use it.
    context.document = &document;
    const auto sections = toolbar::dispatch_toolbar_module(unknown, context, std::nullopt);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].label, "Font");
    // Four keys give three items because the number 3 is not a string and is skipped. The later
    // items move up, which puts fontSize at index 1.
    ASSERT_EQ(sections[0].items.size(), 3u);
    EXPECT_EQ(sections[0].items[0].id, "Text.displayType");
    EXPECT_EQ(sections[0].items[0].label, "Show");
    // A key without a display name of its own is shown as the key itself, unlike displayType,
    // which becomes "Show".
    EXPECT_EQ(sections[0].items[1].label, "fontSize");
    EXPECT_EQ(sections[0].items[2].label, "Manage series");
    EXPECT_TRUE(std::holds_alternative<toolbar::EmptyValue>(sections[0].items[0].value));
    // A module with no label and no config still gives one section, empty rather than absent.
    const auto bare = toolbar::dispatch_toolbar_module(J(R"({"type": "mystery"})"), context, std::nullopt);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].label, "");
    EXPECT_TRUE(bare[0].items.empty());

    // Options by spec: the current one pressed and writing nothing.
    toolbar::ItemAction template_action;
    template_action.form = toolbar::ItemActionForm::LabelParts;
    template_action.text = "x";
    // The argument 1 is a zero-based index, not a value to match: it presses "b", whose value is
    // 2, and not "a", whose value is 1. The path goes into each written value, while the next
    // argument serves as group and as id prefix.
    const auto items = toolbar::option_items_from_specs(
        {{"a", "A", Json(1)}, {"b", "B", Json(2)}, {"c", "C", Json(3)}}, 1, "axes.left.labels.fitMechanism",
        "overflowStrategy.overflowStrategy", template_action);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].active);
    EXPECT_TRUE(items[1].active);
    EXPECT_TRUE(std::holds_alternative<toolbar::EmptyValue>(items[1].value));
    EXPECT_EQ(std::get<toolbar::FixedValue>(items[2].value).path, "axes.left.labels.fitMechanism");
    EXPECT_EQ(std::get<toolbar::FixedValue>(items[2].value).value, Json(3));
    EXPECT_EQ(items[0].id, "overflowStrategy.overflowStrategy.a");
    EXPECT_EQ(items[0].label, "A");
    EXPECT_EQ(items[0].group, "overflowStrategy.overflowStrategy");
    // The action passed in acts as a template that is carried over to the items.
    EXPECT_EQ(items[0].action.text, "x");

    // Options by row: pressed when the value equals the current one (kind
    // and content; a missing value counts as null), "Axis" without a tooltip.
    const auto rows = toolbar::option_items_from_json(J(R"([{"value": 2}, {"value": "solid", "tooltip": "Solid"}, {}])"),
                                                      Json("solid"), "p", "levelLine.style", toolbar::ItemAction{});
    ASSERT_EQ(rows.size(), 3u);
    // The first row's id ends at the dot, with nothing after the group name.
    EXPECT_EQ(rows[0].id, "levelLine.style.");
    EXPECT_EQ(rows[0].label, "Axis");
    EXPECT_EQ(std::get<toolbar::FixedValue>(rows[0].value).value, Json(2));
    EXPECT_TRUE(rows[1].active);
    EXPECT_EQ(rows[1].label, "Solid");
    EXPECT_TRUE(std::get<toolbar::FixedValue>(rows[2].value).value.is_null());
    // A null current value presses a row that has no value at all.
    EXPECT_TRUE(toolbar::option_items_from_json(J("[{}]"), Json(), "p", "x", toolbar::ItemAction{})[0].active);
    // 1.0 and 1 are equal as numbers but differ in kind, so the row stays unpressed.
    EXPECT_FALSE(toolbar::option_items_from_json(J(R"([{"value": 1.0}])"), Json(1), "p", "x", toolbar::ItemAction{})[0].active);
}

}  // namespace
}  // namespace kg::addin
