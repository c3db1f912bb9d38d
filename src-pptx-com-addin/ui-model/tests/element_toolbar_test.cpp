#include <gtest/gtest.h>

#include <tuple>

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_toolbar.h"
#include "src-pptx-com-addin/ui-model/tests/menu_request_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using testing::J;

using menu::test_support::hit_with;

// The toolbar reply for a document, a hit element and a selection.
std::optional<Json> reply_for(const Json& document, const HitElement& hit, const std::vector<Json>& selection,
                              bool closing = false) {
    const ChartMenuState state;
    const MenuBuildContext context{document, hit, selection, state};
    return toolbar_for_selection(context, closing);
}

TEST(ToolbarView, SelectionOutcomes) {
    const auto items = [](std::initializer_list<const char*> texts) {
        std::vector<Json> out;
        for (const char* t : texts) out.push_back(J(t));
        return out;
    };
    struct Case {
        std::vector<Json> selection;
        ToolbarSelection expected;
    };
    const Case cases[] = {
        {{}, ToolbarSelection::ChartLevel},
        {items({R"({"type": "legendIcon"})", R"({"type": "legendIcon"})"}), ToolbarSelection::ChartLevel},
        {items({R"({"type": "dataLabel"})", R"({"type": "dataLabel"})"}), ToolbarSelection::Element},
        {items({R"({"type": "dataLabel"})", R"({"type": "totalLabel"})"}), ToolbarSelection::Mixed},
        {items({R"({"type": "plotArea"})"}), ToolbarSelection::Mixed},
        {items({R"({"key": "x"})"}), ToolbarSelection::Mixed},
        {items({R"({"type": "bar"})", R"({"key": "x"})"}), ToolbarSelection::Mixed},
        {items({R"({"type": "legendIcon"})", R"({"type": "legend"})"}), ToolbarSelection::Element},
    };
    for (const Case& c : cases) EXPECT_EQ(classify_toolbar_selection(c.selection, false), c.expected);
    EXPECT_EQ(classify_toolbar_selection(items({R"({"type": "bar"})"}), true), ToolbarSelection::ClosedOnRequest);

    const Json doc = J(R"({"chartType": "line"})");
    EXPECT_EQ(reply_for(doc, hit_with({}), {}, true), J(R"({"closed": true})"));
    EXPECT_EQ(reply_for(doc, hit_with({}), items({R"({"type": "dataLabel"})", R"({"type": "bar"})"})),
              J(R"({"closed": true})"));
    const auto chart_level = reply_for(doc, hit_with({}), {});
    ASSERT_TRUE(chart_level);
    EXPECT_EQ(chart_level->at("general"), true);
    EXPECT_EQ(chart_level->at("modules").at(0).at("type"), "generalChart");
    EXPECT_EQ(reply_for(J(R"({"chartType": "bar"})"), hit_with({}), {}), J(R"({"closed": true})"));
}

TEST(ToolbarView, ChartSettingsFollowTheChartType) {
    const auto controls_of = [](const char* document) {
        const Json doc = J(document);
        const HitElement hit;
        const std::vector<Json> selection;
        const ChartMenuState state;
        const auto controls = chart_type_switcher(MenuBuildContext{doc, hit, selection, state});
        return controls.empty() ? Json(nullptr) : controls.front().at("config").at("controls");
    };
    const Json line = controls_of(R"({"chartType": "line"})");
    EXPECT_EQ(line.at("keyOrder"), J(R"(["chartType", "orientation", "seriesVisibility", "quickStyle"])"));
    EXPECT_EQ(line.at("orientation"),
              J(R"({"type": "segmentedToggle", "currentValue": "vertical",
                    "options": [{"value": "vertical", "tooltip": "Vertical line", "icon": "svg"},
                                {"value": "horizontal", "tooltip": "Sideways line", "icon": "svg"}]})"));
    EXPECT_EQ(line.at("chartType").at("options").size(), 8u);
    const Json combo = controls_of(R"({"chartType": "combo"})");
    EXPECT_EQ(combo.at("chartType").at("options").back(), "combo");
    EXPECT_EQ(combo.at("orientation").at("options").at(1).at("tooltip"), "Horizontal combo");
    EXPECT_EQ(controls_of(R"({"chartType": "waterfall"})").at("keyOrder"),
              J(R"(["seriesVisibility", "columnProperties", "orientation", "quickStyle"])"));
    EXPECT_EQ(controls_of(R"({"chartType": "donut"})").at("keyOrder"), J(R"(["seriesVisibility", "quickStyle"])"));
    EXPECT_EQ(controls_of(R"({"chartType": "mekko", "orientation": "horizontal"})").at("orientation").at("currentValue"),
              "horizontal");
    EXPECT_EQ(controls_of(R"({"chartType": "mekko", "orientation": ""})").at("orientation").at("currentValue"),
              "vertical");
    for (const char* none : {R"({"chartType": "bar"})", R"({"chartType": "Line"})", R"({"chartType": 5})", "{}"})
        EXPECT_EQ(controls_of(none), Json(nullptr)) << none;
}

TEST(ToolbarView, AxisLineControl) {
    const Json doc = J(R"({"chartType": "line", "orientation": "vertical",
                           "axes": {"left": {"id": "primaryRange", "axisColor": "#123456", "axisWidth": 0},
                                    "bottom": {"id": "domain"}}})");
    const auto config_for = [&](const HitElement& hit) {
        const auto reply = reply_for(doc, hit, {J(R"({"type": "axis"})")});
        return reply && reply->contains("modules") ? reply->at("modules").at(0).at("config") : Json(nullptr);
    };
    const Json left = config_for(hit_with({"axisLine", "contextMenu-axes-left"}));
    EXPECT_EQ(left.at("lineColor"), "#123456");
    EXPECT_EQ(left.at("lineWidth"), 1);  // width 0 counts as unset
    EXPECT_EQ(left.at("identity"), "axisLine-left");
    EXPECT_EQ(left.at("controls").at("keyOrder"), J(R"(["lineColor", "lineWidth", "axisPosition"])"));
    EXPECT_EQ(left.at("controls").at("axisPosition").at("options").at(1).at("value"), "right");
    // The attribute wins over the class; the category axis of a line chart cannot move.
    const Json bottom = config_for(hit_with({"axisLine", "contextMenu-axes-left"}, {{"data-axis-position", "bottom"}}));
    EXPECT_EQ(bottom.at("lineColor"), "#666666");
    EXPECT_EQ(bottom.at("controls").at("keyOrder"), J(R"(["lineColor", "lineWidth"])"));
    EXPECT_EQ(reply_for(doc, hit_with({"axisLine"}), {J(R"({"type": "axis"})")}), J(R"({"closed": true})"));
}

TEST(ToolbarView, GridlineControlPrefersTheTickOverride) {
    const Json doc = J(R"({"chartType": "line", "axes": {"left": {"gridlines": {"color": "#aaaaaa", "dashArray": "5,5",
                           "overrides": {"20": {"dashArray": "", "color": ""}}}}}})");
    const auto config_for = [&](const char* tick, std::vector<Json> selection) {
        AttributeMap attributes;
        if (tick != nullptr) attributes["data-tick-value"] = tick;
        const auto reply = reply_for(doc, hit_with({"gridLine", "contextMenu-gridLine-left"}, attributes), selection);
        return reply->at("modules").at(0).at("config");
    };
    const std::vector<Json> left{J(R"({"type": "gridLine", "key": "gridLine-left-20", "position": "left"})")};
    const Json at20 = config_for("20", left);
    EXPECT_EQ(at20.at("lineColor"), "#aaaaaa");
    EXPECT_EQ(at20.at("strokeStyleValue"), "0.5|");
    EXPECT_EQ(at20.at("tickKey"), "20");
    EXPECT_EQ(at20.at("identity"), "gridline-left");
    const Json at40 = config_for("40", left);
    EXPECT_EQ(at40.at("strokeStyleValue"), "0.5|5,5");
    EXPECT_EQ(at40.at("controls").at("strokeStyle").at("currentValue"), "0.5|5,5");
    EXPECT_EQ(config_for("abc", left), Json(nullptr));
    EXPECT_EQ(config_for(nullptr, left), Json(nullptr));

    EXPECT_TRUE(gridline_item_at_position({J(R"({"key": "gridLine-", "position": "top"})")}, "top"));
    EXPECT_FALSE(gridline_item_at_position({J(R"({"key": "gridLine", "position": "top"})")}, "top"));
}

TEST(ElementControls, AnnotationIdsAndAxisSides) {
    EXPECT_EQ(hit_annotation_id(hit_with({}, {{"arrow-line-id", ""}, {"data-arrow-id", "A1"}})), "A1");
    const HitElement level = hit_with({}, {{"data-level-line-id", "L1"}, {"arrow-line-id", "A7"}});
    EXPECT_EQ(element_annotation_id(level, "data-level-line-id"), "L1");
    EXPECT_EQ(hit_annotation_id(level), "A7");
    EXPECT_EQ(element_annotation_id(hit_with({}, {{"data-shaded-region-id", ""}, {"data-arrow-id", "A2"}}),
                                    "data-shaded-region-id"),
              "A2");
    EXPECT_EQ(hit_annotation_id(hit_with({}, {{"level-Text-id", ""}})), std::nullopt);
    for (const auto& [kind, word, collection, flag, show, hide] :
         {std::tuple{ArrowKind::Cagr, "cagr", "cagrs", "isCAGR", "showCAGRArrow", "hideCAGRArrow"},
          std::tuple{ArrowKind::Difference, "difference", "differenceArrows", "isDifference", "showDifferenceArrow",
                     "hideDifferenceArrow"},
          std::tuple{ArrowKind::Level, "level", "levelArrows", "isLevel", "showLevelArrow", "hideLevelArrow"}}) {
        EXPECT_EQ(arrow_kind_flag(kind), flag);
        EXPECT_EQ(arrow_kind_of_collection(collection), kind);
        EXPECT_EQ(arrow_kind_of_word(word), kind);
        EXPECT_EQ(arrow_kind_of_show_command(show), kind);
        EXPECT_EQ(arrow_kind_of_hide_command(hide), kind);
        // Each name read back gives the name the kind was found by.
        EXPECT_EQ(arrow_kind_word(kind), word);
        EXPECT_EQ(arrow_kind_show_command(kind), show);
        EXPECT_EQ(arrow_kind_hide_command(kind), hide);
    }
    // Whole names only, case and all: no other annotation, no other menu command.
    EXPECT_EQ(arrow_kind_of_collection("levelLines"), std::nullopt);
    EXPECT_EQ(arrow_kind_of_word("CAGR"), std::nullopt);
    EXPECT_EQ(arrow_kind_of_word("cagrs"), std::nullopt);
    EXPECT_EQ(arrow_kind_of_show_command("showLevelLine"), std::nullopt);
    EXPECT_EQ(arrow_kind_of_show_command("hideLevelArrow"), std::nullopt);
    EXPECT_EQ(arrow_kind_of_hide_command("showCAGRArrow"), std::nullopt);
    EXPECT_EQ(arrow_kind_of_hide_command("hideCAGRArrowEye"), std::nullopt);

    const Json both_primary = J(R"({"axes": {"left": {"id": "primaryRange"}, "right": {"id": "primaryRange"}}})");
    EXPECT_EQ(axis_side_for_id(both_primary, "primaryRange"), "left");
    EXPECT_EQ(axis_side_for_id(J(R"({"axes": {"top": {"id": 5}}})"), "5"), std::nullopt);
    EXPECT_EQ(axis_side_for_id(J(R"({"axes": []})"), "primaryRange"), std::nullopt);

    const auto tooltips = [](const char* document) {
        const Json options = axis_choice_control(J(document));
        return std::pair{options.at(0).at("tooltip").get<std::string>(), options.at(1).at("tooltip").get<std::string>()};
    };
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(tooltips(R"({"axes": {"left": {"id": "primaryRange"}, "right": {"id": "secondaryRange"}}})"),
              (P{"Left axis", "Right axis"}));
    EXPECT_EQ(tooltips(R"({"axes": {"bottom": {"id": "primaryRange"}, "top": {"id": "secondaryRange"}}})"),
              (P{"Top axis", "Bottom axis"}));
    EXPECT_EQ(tooltips("{}"), (P{"Left axis", "Right axis"}));
    EXPECT_EQ(tooltips(R"({"axes": {"right": {"id": "primaryRange"}, "left": {"id": "secondaryRange"}}})"),
              (P{"Left axis", "Right axis"}));

    EXPECT_EQ(hit_axis_side(hit_with({"contextMenu-axes-left"}, {{"data-axis-position", "right"}})), "right");
    EXPECT_EQ(hit_axis_side(hit_with({"contextMenu-axes-left"}, {{"data-axis-position", ""}})), "left");
    EXPECT_EQ(hit_axis_side(hit_with({"x-top", "y-left"})), "left");
    EXPECT_EQ(axis_side_pair("line", "horizontal", "primaryRange"), "bottom-top");
    EXPECT_EQ(axis_side_pair("line", "vertical", "domain"), std::nullopt);
    EXPECT_EQ(axis_side_pair("bubble", "vertical", "domain"), "bottom-top");
    EXPECT_EQ(axis_side_pair("scatter", "vertical", std::nullopt), std::nullopt);
}

TEST(ElementControls, StrokeValuesPresetsAndShells) {
    const Json zero = 0;
    const Json empty = "";
    const Json dashes = J("[5, 5]");
    EXPECT_EQ(stroke_style_current_value(1, nullptr), "1|");
    EXPECT_EQ(stroke_style_current_value(1.0, &empty), "1|");
    EXPECT_EQ(stroke_style_current_value("3", &zero), "3|");
    EXPECT_EQ(stroke_style_current_value(2, &dashes), "2|5,5");

    struct Case {
        const char* in;
        std::optional<std::string> out;
    };
    const Case colours[] = {
        {"#4a90e2", "rgb(58, 112, 176)"}, {"#FFF", "rgb(199, 199, 199)"}, {"#000000", "rgb(0, 0, 0)"},
        {"#333333", "rgb(40, 40, 40)"},   {"333333", std::nullopt},       {"#12345", std::nullopt},
        {"#12345678", std::nullopt},      {"rgb(1,2,3)", std::nullopt},   {"#gg0000", std::nullopt},
        {"#-10000", std::nullopt},        {"#+a0000", "rgb(8, 0, 0)"},
    };
    for (const Case& c : colours) EXPECT_EQ(darken_hex_color(c.in), c.out) << c.in;

    Json presets = dash_presets();
    EXPECT_EQ(presets.size(), 29u);
    EXPECT_EQ(presets.at(0), J(R"({"value": "None", "text": "None", "isHeader": true})"));
    EXPECT_EQ(presets.at(1), J(R"({"value": "0|", "text": "svg"})"));
    EXPECT_EQ(presets.at(24), J(R"({"value": "0.5|10,5,2,5", "text": "svg"})"));
    for (const Json& row : presets) EXPECT_NE(row.at("value"), "1|10,5,2,5");
    presets.clear();
    EXPECT_EQ(dash_presets().size(), 29u);

    EXPECT_EQ(level_line_control_from_config(Json::object()),
              J(R"({"type": "levelLine", "label": "Level Line", "config": {}})"));
    const Json settings = J(R"({"connectorColor": "#666666", "connectorWidth": 2})");
    const Json null_colour = J(R"({"connectorColor": null})");
    const Json zero_width = J(R"({"connectorWidth": 0})");
    EXPECT_EQ(first_non_null_member(&null_colour, settings, "connectorColor", "#000"), "#666666");
    EXPECT_EQ(first_non_null_member(&zero_width, settings, "connectorWidth", 1), 0);
    EXPECT_EQ(first_non_null_member(nullptr, settings, "connectorDasharray", ""), "");
    EXPECT_EQ(segmented_toggle_control("left", "Left", "right", "Right").at("options").at(0).at("value"), "left");
}

}  // namespace
}  // namespace kg::addin::menu
