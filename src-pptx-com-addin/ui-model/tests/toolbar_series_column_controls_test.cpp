// The line-series section (axis, markers, colour, stroke, smoothing, area
// fill opacity), the waterfall column kinds and total display, and the
// category and label positions of an axis.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/toolbar_item_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/column_axis_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_series_control.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;
using testing::written;

// Parses the config text and hands it to line_series_control inside a minimal context: an empty
// document and two swatches. What the section shows therefore comes from the config of each case.
// The context keeps a pointer to the local document, so the section has to be fully built before
// this function returns.
ItemSection line_series_of(const char* config) {
    const Json document = Json::object();
    ToolbarViewContext context;
    context.document = &document;
    context.swatch_colors = {"#000000", "#FF0000"};
    return line_series_control(Json{{"type", "line"}, {"config", J(config)}}, context);
}

// Finds an item by id, so a test does not depend on its position, which shifts when axis buttons
// come first. The result points into the section passed in and is valid only while that section
// lives. An unknown id gives nullptr, and the callers dereference the result at once.
const ToolbarItem* line_series_item(const ItemSection& section, std::string_view id) {
    for (const ToolbarItem& item : section.items)
        if (item.id == id) return &item;
    return nullptr;
}

// Pins how the identity text picks between the two families of document paths. The prefix "area-"
// with its hyphen is needed: "area-2" goes to area.overrides.2, while "area" and "areaX" are
// treated as lines. A missing or negative series index becomes 0. A line keeps its curve type per
// series, but an area series writes the shared area.curveType.
TEST(LineSeriesControl, PathsBySeriesKind) {
    const struct {
        const char* config;
        const char* base;
        const char* curve;
        bool opacity;
        std::int64_t series;
    } cases[] = {
        {R"({"identity": "area-2", "seriesIndex": 2})", "area.overrides.2", "area.curveType", true, 2},
        {R"({"identity": "area", "seriesIndex": 2})", "line.overrides.2", "line.overrides.2.curveType", false, 2},
        {R"({"identity": "areaX", "seriesIndex": 2})", "line.overrides.2", "line.overrides.2.curveType", false, 2},
        {R"({"identity": "line-1"})", "line.overrides.0", "line.overrides.0.curveType", false, 0},
        {R"({"seriesIndex": -3})", "line.overrides.0", "line.overrides.0.curveType", false, 0},
    };
    // The id list is compared first because the checks after it address items by position. An area
    // section has the same six items as a line section, with the fill opacity appended at the end.
    for (const auto& c : cases) {
        const ItemSection s = line_series_of(c.config);
        EXPECT_EQ(s.label, "Line");
        std::vector<std::string> ids;
        for (const ToolbarItem& item : s.items) ids.push_back(item.id);
        std::vector<std::string> expected{"line.drawPoints.off", "line.drawPoints.on",  "line.seriesColor",
                                          "line.strokeStyle",    "line.smoothness.off", "line.smoothness.on"};
        if (c.opacity) expected.push_back("line.fillOpacity");
        EXPECT_EQ(ids, expected) << c.config;
        // No controls are given here, so markers and smoothing are both off. The "on" buttons at 1
        // and 5 are then the inactive ones, and those are the buttons that carry a FixedValue with
        // a path.
        EXPECT_EQ(std::get<FixedValue>(s.items[1].value).path, std::string(c.base) + ".drawPoints");
        EXPECT_EQ(s.items[2].action.form, ItemActionForm::SeriesColor);
        // The path of the colour item is the same for each series, so the action's index has to
        // tell which series is meant.
        EXPECT_EQ(s.items[2].action.index, c.series);
        EXPECT_EQ(std::get<ListValue>(s.items[2].value).path, "seriesColor");
        EXPECT_EQ(s.items[3].action.form, ItemActionForm::WidthAndStyle);
        // Width and dash pattern live at two document paths, while the item has one value. The
        // action therefore carries both targets, the width in text and the dash in second_text.
        EXPECT_EQ(s.items[3].action.text, std::string(c.base) + ".width");
        EXPECT_EQ(s.items[3].action.second_text, std::string(c.base) + ".strokeDashArray");
        EXPECT_EQ(std::get<FixedValue>(s.items[5].value).path, c.curve);
        EXPECT_EQ(s.items[5].action.form, ItemActionForm::SmoothLine);
        EXPECT_EQ(s.items[5].group, "line.smoothness");
    }
}

// Each switch is a pair of buttons, and the state is matched strictly: "On" with a capital and the
// string "true" both count as off, as does a control that is absent. The second half checks the
// axis buttons, which go in front of the marker buttons when the module offers options for them.
TEST(LineSeriesControl, SwitchesAndAxisButtons) {
    const struct {
        const char* controls;
        bool markers_on;
        bool smoothed;
    } cases[] = {
        {R"({"drawPoints": {"currentValue": "on"}, "smoothness": {"currentValue": true}})", true, true},
        {R"({"drawPoints": {"currentValue": "On"}, "smoothness": {"currentValue": "true"}})", false, false},
        {R"({})", false, false},
    };
    for (const auto& c : cases) {
        // The row's controls are spliced in as text, so the empty case becomes {"seriesIndex": 1,
        // "controls": {}}.
        const std::string config = std::string(R"({"seriesIndex": 1, "controls": )") + c.controls + "}";
        const ItemSection s = line_series_of(config.c_str());
        const ToolbarItem& hide = *line_series_item(s, "line.drawPoints.off");
        const ToolbarItem& show = *line_series_item(s, "line.drawPoints.on");
        EXPECT_EQ(show.active, c.markers_on) << c.controls;
        EXPECT_EQ(hide.active, !c.markers_on);
        EXPECT_EQ(show.label, "Show markers");
        // Of each pair, the inactive button holds the value to write and the active one holds
        // none, so pressing the current state changes nothing. With markers on, "hide" is the
        // inactive button and writes false; with markers off, "show" writes true.
        EXPECT_EQ(written(c.markers_on ? hide : show), !c.markers_on);
        EXPECT_TRUE(std::holds_alternative<EmptyValue>((c.markers_on ? show : hide).value));
        EXPECT_EQ(line_series_item(s, "line.smoothness.on")->active, c.smoothed);
        EXPECT_EQ(line_series_item(s, "line.smoothness.off")->label, "Not smoothed");
    }
    // The second option has no tooltip, so its label falls back to "Axis". It is also the current
    // value, which makes it the active button and leaves the first one with something to write.
    const ItemSection axes = line_series_of(R"({"seriesIndex": 1, "controls": {"axisToggle": {"currentValue": "secondaryRange",
        "options": [{"value": "primaryRange", "tooltip": "Left axis"}, {"value": "secondaryRange"}]}}})");
    ASSERT_GE(axes.items.size(), 2u);
    EXPECT_EQ(axes.items[0].id, "line.axisToggle.primaryRange");
    EXPECT_EQ(axes.items[0].label, "Left axis");
    EXPECT_EQ(written(axes.items[0]), "primaryRange");
    EXPECT_EQ(std::get<FixedValue>(axes.items[0].value).path, "axis");
    EXPECT_EQ(axes.items[0].action.form, ItemActionForm::ComboAxis);
    EXPECT_EQ(axes.items[0].action.index, 1);
    EXPECT_EQ(axes.items[1].label, "Axis");
    EXPECT_TRUE(axes.items[1].active);
}

// The label shows the step cut to a whole number, while the list's current entry exists only for a
// step that is one of the 21 options, 0 to 20. So 0.5 reads "0" and selects entry 0, and null does
// the same. Both -1 and 25 still appear in the label but select nothing.
TEST(LineSeriesControl, FillOpacitySteps) {
    const struct {
        Json step;
        const char* label;
        std::optional<std::size_t> current;
    } cases[] = {{12, "Fill opacity 12 ▾", 12}, {-1, "Fill opacity -1 ▾", std::nullopt}, {0.5, "Fill opacity 0 ▾", 0},
                 {nullptr, "Fill opacity 0 ▾", 0}, {25, "Fill opacity 25 ▾", std::nullopt}};
    for (const auto& c : cases) {
        Json config = J(R"({"identity": "area-0", "controls": {"fillOpacity": {}}})");
        // The step is assigned as a JSON value rather than pasted into the text, so an integer, a
        // fraction and null each keep their own type until the config is dumped.
        config["controls"]["fillOpacity"]["currentValue"] = c.step;
        const ItemSection s = line_series_of(config.dump().c_str());
        const ToolbarItem& opacity = s.items.back();
        EXPECT_EQ(opacity.label, c.label);
        const auto& list = std::get<ListValue>(opacity.value);
        EXPECT_EQ(list.current, c.current) << c.label;
        EXPECT_EQ(list.path, "area.overrides.0.fillOpacity");
        // Stops the test before entry 12 is read from a shorter list.
        ASSERT_EQ(list.options.size(), 21u);
        // The comparison is exact. 12 divided by 20 gives the same double as the literal 0.6,
        // while 12 times 0.05 rounds to the next double above it.
        EXPECT_EQ(list.options[12].value, 0.6);
        EXPECT_EQ(list.options[12].label, "12");
    }
}

// Selected keys win over the column argument as soon as one of them yields an index; the result is
// sorted and free of repeats, so keys for columns 3, 1 and 3 give {1, 3}. Keys that do not end in
// a number are dropped, and a bare "17" counts. With positive_only, column 0 is filtered out:
// "bar-0-0" then yields nothing and the column argument 4 is used instead.
TEST(WaterfallColumnIndices, SelectedKeysOrTheColumn) {
    const struct {
        std::vector<std::string> keys;
        std::int64_t column;
        bool positive_only;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {{}, 0, true, {}},
        {{}, 0, false, {0}},
        {{}, 2, true, {2}},
        {{"bar-0-3", "bar-0-1", "bar-1-3"}, 0, true, {1, 3}},
        {{"bar-0-3", "bar-0-x", "17", "seven"}, 5, false, {3, 17}},
        {{"bar-0-0"}, 4, true, {4}},
        {{"bar-0-+2", "bar-0-"}, 0, true, {2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(waterfall_column_indices(c.keys, c.column, c.positive_only), c.expected) << c.keys.size();
}

// Builds the two waterfall sections for a config and an optional selection. The selection is moved
// into the context, and the document names only the chart type, so the column kinds shown come
// from the config.
std::vector<ItemSection> column_type_of(const char* config, std::vector<std::string> selected = {}) {
    const Json document = J(R"({"chartType": "waterfall"})");
    ToolbarViewContext context;
    context.document = &document;
    context.selected_keys = std::move(selected);
    return column_type_control(Json{{"type", "waterfallColumn"}, {"config", J(config)}}, context);
}

// Covers the default state, a selection of several columns, disabled controls and the source of
// the section label. The two sections treat column 0 differently: the kind buttons leave it out of
// their indices, while the display buttons keep it.
TEST(ColumnTypeControl, KindsAndDisplay) {
    const std::vector<ItemSection> plain = column_type_of(R"({"columnIndex": 0})");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].label, "Column Type");
    EXPECT_EQ(plain[1].label, "Total Display");
    ASSERT_EQ(plain[0].items.size(), 3u);
    EXPECT_EQ(plain[0].items[0].id, "waterfallColumn.type.start");
    EXPECT_EQ(plain[0].items[0].group, "waterfallColumn.type");
    EXPECT_TRUE(plain[0].items[1].active);  // "contribution" by default
    EXPECT_EQ(written(plain[0].items[2]), "total");
    EXPECT_EQ(std::get<FixedValue>(plain[0].items[2].value).path, "waterfall.columns");
    EXPECT_TRUE(plain[0].items[0].action.indices.empty());
    // Column 0 stays in the list here, unlike for the kind buttons checked just above, where the
    // same config gives no index at all.
    EXPECT_EQ(plain[1].items[0].action.indices, std::vector<std::uint32_t>{0});
    EXPECT_EQ(plain[1].items[0].action.form, ItemActionForm::WaterfallSegments);
    EXPECT_TRUE(plain[1].items[0].active);
    EXPECT_EQ(written(plain[1].items[1]), true);
    EXPECT_EQ(plain[1].items[1].label, "Segmented (stacked series)");

    // The config says column 2, but the selection names columns 3, 1 and 3 again, so both sections
    // must act on {1, 3} and ignore the 2.
    const std::vector<ItemSection> selected =
        column_type_of(R"({"columnIndex": 2, "showSegments": true})", {"bar-0-3", "bar-0-1", "bar-1-3"});
    EXPECT_EQ(selected[0].items[0].action.indices, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(selected[1].items[0].action.indices, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_TRUE(selected[1].items[1].active);
    EXPECT_EQ(written(selected[1].items[0]), false);

    // A disabled control still shows its state, as "total" stays active, but none of its buttons
    // may carry a value. That includes the inactive ones, which would otherwise write.
    const std::vector<ItemSection> disabled = column_type_of(R"({"currentType": "total", "module": 1,
        "controls": {"columnType": {"disabled": true, "label": "Kind"}, "showSegments": {"disabled": true}}})");
    EXPECT_EQ(disabled[0].label, "Kind");
    EXPECT_TRUE(disabled[0].items[2].active);
    for (const ItemSection& section : disabled)
        for (const ToolbarItem& item : section.items) EXPECT_TRUE(std::holds_alternative<EmptyValue>(item.value)) << item.id;
    // Here the label sits on the control itself and not under controls.columnType in its config;
    // both places are accepted.
    const Json labelled{{"type", "waterfallColumn"}, {"label", "Own"}, {"config", {{"columnIndex", 1}}}};
    const Json document = Json::object();
    ToolbarViewContext context;
    context.document = &document;
    EXPECT_EQ(column_type_control(labelled, context)[0].label, "Own");
}

// The axis side is whatever follows "categoryAlignment-" in the identity. Without that suffix, or
// with another prefix as in "alignment-left", the bottom axis is used. The current value is
// matched with its case, so "Center" falls back to the edge position.
TEST(CategoryPositionControl, SideAndCurrent) {
    const struct {
        const char* config;
        const char* path;
        bool centred;
    } cases[] = {
        {R"({"identity": "categoryAlignment-left", "currentValue": "center"})", "axes.left.categoryAlignment", true},
        {R"({"identity": "categoryAlignment", "currentValue": "Center"})", "axes.bottom.categoryAlignment", false},
        {R"({"identity": "alignment-left"})", "axes.bottom.categoryAlignment", false},
    };
    for (const auto& c : cases) {
        const ItemSection s = category_position_control(Json{{"config", J(c.config)}});
        EXPECT_EQ(s.label, "Category Position");
        ASSERT_EQ(s.items.size(), 2u);
        EXPECT_EQ(s.items[0].id, "categoryAlignment.edge");
        EXPECT_EQ(s.items[1].label, "Each category centred in its slot, like bars");
        // Picks the inactive button, the one with a value to write. When the categories are
        // centred that is item 0, which writes "edge"; otherwise it is item 1, which writes
        // "center".
        const ToolbarItem& other = s.items[c.centred ? 0 : 1];
        EXPECT_TRUE(s.items[c.centred ? 1 : 0].active) << c.config;
        EXPECT_EQ(std::get<FixedValue>(other.value).path, c.path);
        EXPECT_EQ(written(other), c.centred ? "edge" : "center");
    }
}

// The module's option texts are translated to the values the document stores, for example "Above
// Chart" to "chart-top", and the item id is built from the stored value. An option without a value
// is dropped, which is why four options make three items. An option without a tooltip is labelled
// with its own text.
TEST(LabelPositionControl, OptionsFromTheModule) {
    const Json options = J(R"([{"tooltip": "no value"}, {"value": "Below Axis Line", "tooltip": "Below"},
        {"value": "Above Chart", "tooltip": "Top of chart"}, {"value": "Chart Bottom"}])");
    Json config{{"identity", "axisLabelPosition-left"}, {"controls", {{"labelPosition", {{"options", options}}}}}};
    ItemSection s = label_position_control(Json{{"config", config}});
    EXPECT_EQ(s.label, "Label Position");
    ASSERT_EQ(s.items.size(), 3u);
    EXPECT_TRUE(s.items[0].active);  // the default "Below Axis Line"
    EXPECT_EQ(s.items[0].id, "axisLabelPosition.labelPosition.auto");
    EXPECT_EQ(s.items[1].id, "axisLabelPosition.labelPosition.chart-top");
    EXPECT_EQ(written(s.items[1]), "chart-top");
    EXPECT_EQ(std::get<FixedValue>(s.items[1].value).path, "axes.left.labels.position");
    EXPECT_EQ(s.items[2].label, "Chart Bottom");
    // The current value is given in the module's wording, not as the stored value, and replaces
    // the default choice.
    config["currentValue"] = "Chart Bottom";
    s = label_position_control(Json{{"config", config}});
    EXPECT_TRUE(s.items[2].active);
    EXPECT_FALSE(s.items[0].active);
    // A current value that matches no option leaves every button inactive. The default applies
    // only when there is no current value.
    config["currentValue"] = "Somewhere";
    s = label_position_control(Json{{"config", config}});
    for (const ToolbarItem& item : s.items) EXPECT_FALSE(item.active);
    // Without options from the module there is nothing to offer, so the section comes back with no
    // items.
    EXPECT_TRUE(label_position_control(J(R"({"config": {"identity": "axisLabelPosition-left"}})")).items.empty());
}

}  // namespace
}  // namespace kg::addin::toolbar
