/*
 * Checks the builders that turn a module's config and the chart document into toolbar sections for
 * number formats, pie label parts, scatter label content and series label colours. Each test
 * writes small JSON, calls a builder and reads the items it returns. An item's value is a variant:
 * EmptyValue for an inert item, FixedValue for one value at a path, ListValue for options with an
 * optional current index. A context holds only a pointer to the document, so the document must
 * live as long as the context is used.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/label_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/number_format_control.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;

// The label enters the module only when it isn't null. That keeps two cases apart: no label gives
// the default "Number Format", while an empty one stays empty.
ItemSection number_format_of(const Json& doc, const Json& config, const Json& label = nullptr) {
    ToolbarViewContext context;
    context.document = &doc;
    Json module{{"type", "numberFormat"}, {"config", config}};
    if (!label.is_null()) module["label"] = label;
    return number_format_toolbar_control(module, context);
}

TEST(NumberFormatControl, TargetPathOfTheIdentity) {
    // The id a1 is both a level arrow and a CAGR; the arrow cases below expect the level arrow's
    // path.
    const Json doc = J(R"({"annotations": {"levelArrows": {"a1": {}}, "cagrs": {"a1": {}}}})");
    const struct {
        const char* identity;
        std::optional<std::string> path;
    } cases[] = {
        {"dataLabel", "annotations.dataLabels.numberFormat"},
        {"totalLabel", "annotations.totals.numberFormat"},
        {"sizeKey-numberFormat", "sizeKey.numberFormat"},
        {"dataLabel-percentage-format", "annotations.dataLabels.numberFormatPercentage"},
        {"axisLabel-left", "axes.left.labels.numberFormat"},
        {"axisLabel-", "axes..labels.numberFormat"},
        {"level-line-label-ll7", "annotations.levelLines.ll7.labelNumberFormatSpec"},
        {"arrowLabelPart-a1-absolute-format", "annotations.levelArrows.a1.numberFormatAbsolute"},
        {"arrowLabelPart-a1", "annotations.levelArrows.a1.numberFormatPercentage"},
        {"arrowLabelPart-zz", std::nullopt},
        {"legend", std::nullopt},
    };
    // The side of an axis identity is copied into the path unchecked, so an empty side gives
    // "axes..labels". An arrow label without a format suffix falls to the percentage format, and
    // an arrow id found in neither map has no path.
    for (const auto& c : cases) EXPECT_EQ(number_format_target_path(doc, c.identity), c.path) << c.identity;
    // An identity without a target path still gets a section, with a single inert "Format" item.
    const ItemSection fallback = number_format_of(doc, J(R"({"identity": "legend"})"));
    ASSERT_EQ(fallback.items.size(), 1u);
    EXPECT_EQ(fallback.items[0].label, "Format");
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(fallback.items[0].value));
    EXPECT_EQ(fallback.label, "Number Format");
    EXPECT_EQ(number_format_of(doc, J(R"({"identity": "dataLabel"})"), "").label, "");
}

TEST(NumberFormatControl, LinkedSourcesPresetsAndScaleDown) {
    const Json doc = J("{}");
    const Json linked = J(R"({"identity": "dataLabel", "currentMode": "linked", "currentSourceId": "c",
        "linkedSources": [{"id": "a", "label": "A"}, {"id": "b", "disabled": true}, {"id": "c", "optionLabel": "Like C"},
                          {"id": "d"}],
        "scaleDownOptions": [0, 3]})");
    const ItemSection section = number_format_of(doc, linked);
    ASSERT_EQ(section.items.size(), 2u);
    const auto& formats = std::get<ListValue>(section.items[0].value);
    // Source b is dropped before counting, so a, c and d stand at 0, 1 and 2 and the current
    // source c is at 1, not 2.
    EXPECT_EQ(formats.current, 1u) << "the disabled source takes no place";
    // An optionLabel is shown as it is. Otherwise the text is "Follow" and the label, or the id
    // where there is no label, as for d.
    EXPECT_EQ(formats.options.at(0).label, "Follow A");
    EXPECT_EQ(formats.options.at(1).label, "Like C");
    EXPECT_EQ(formats.options.at(2).label, "Follow d");
    EXPECT_EQ(formats.options.at(1).value, J(R"({"mode": "linked", "source": "c", "customFormat": {}})"));
    // The followed sources come first, then the 26 presets, so a preset's index shifts with the
    // number of enabled sources.
    EXPECT_EQ(formats.options.size(), 3u + 26u);
    EXPECT_EQ(formats.path, "annotations.dataLabels.numberFormat");
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(section.items[1].value)) << "no scale-down while linked";

    // The "x" among the scale-down options is no number and is skipped, which leaves 0 and 3 and
    // puts the current 3 at index 1.
    const Json scaled = J(R"({"identity": "axisLabel-left", "currentScaleDown": 3, "originalDataValue": 1234567,
                             "currentFormat": {"decimalPlaces": 0}, "scaleDownOptions": [0, "x", 3], "formatString": "0.0"})");
    const ItemSection own = number_format_of(doc, scaled);
    const auto& presets = std::get<ListValue>(own.items[0].value);
    EXPECT_EQ(own.items[0].label, "0.0 ▾");
    EXPECT_EQ(presets.current, std::nullopt);
    EXPECT_EQ(presets.options.size(), 26u);
    // Presets are shown on the chart's own value after scaling: 1234567 / 10^3 = 1234.567, rounded
    // to 1235.
    EXPECT_EQ(presets.options.at(0).label, "1235");
    EXPECT_EQ(presets.options.at(0).value.at("mode"), "custom");
    EXPECT_EQ(own.items[0].action.form, ItemActionForm::NumberFormatEdit);
    // The edit action carries the unscaled value, unlike the preset labels.
    EXPECT_EQ(own.items[0].action.sample, 1234567.0);
    EXPECT_EQ(own.items[1].label, "×10^3 ▾");
    const auto& scale = std::get<ListValue>(own.items[1].value);
    ASSERT_EQ(scale.options.size(), 2u);
    EXPECT_EQ(scale.current, 1u);
    EXPECT_EQ(scale.options[1].label, "×10^3");
    // A scale choice writes the whole custom format, so the current decimalPlaces has to be
    // carried along or it would be lost.
    EXPECT_EQ(scale.options[1].value, J(R"({"mode": "custom", "customFormat": {"decimalPlaces": 0, "scaleDown": 3}})"));
}

TEST(PieLabelParts, SwitchesToggleWithTheirExclusions) {
    const struct {
        const char* switches;
        std::size_t row;  // 0 values, 1 percentages, 2 labels
        Json parts;
        const char* display;
    } cases[] = {
        {R"({})", 0, {"absolute"}, "absolute"},
        {R"({"showLabels": true})", 1, {"text", "percentage"}, "label_percentage"},
        {R"({"showValues": true})", 0, {"text"}, "label"},
        {R"({"showValues": true, "showPercentages": true})", 2, {"text", "absolute", "percentage"}, "label_absolute"},
        {R"({"showPercentages": true})", 0, {"absolute"}, "absolute"},
    };
    const Json doc = J(R"({"seriesLabels": {"visible": true}})");
    // Each case presses one switch. Switching values on drops percentages, as in the last case,
    // but two that are already on both stay when labels are pressed. Switching off the only part
    // brings the labels back: values alone, pressed, becomes "text", so the list doesn't end up
    // empty.
    for (const auto& c : cases) {
        const ItemSection section = pie_label_parts_control(Json{{"config", J(c.switches)}}, doc);
        ASSERT_EQ(section.items.size(), 3u);
        EXPECT_EQ(section.label, "Display");
        const auto& value = std::get<FixedValue>(section.items[c.row].value);
        // The press writes the whole seriesLabels object, so fields such as visible must be copied
        // from the document.
        EXPECT_EQ(value.path, "seriesLabels");
        EXPECT_EQ(value.value.at("labelParts"), c.parts) << c.switches << " " << c.row;
        // displayType can't name all three parts: with everything on it says "label_absolute", and
        // only labelParts keeps the percentage.
        EXPECT_EQ(value.value.at("displayType"), c.display) << c.switches << " " << c.row;
        EXPECT_EQ(value.value.at("visible"), true);
    }
}

TEST(ScatterLabelContent, ContentFontAndReset) {
    // Overrides are an array by point index: point 0 has a null entry, point 1 an object of its
    // own.
    const Json doc = J(R"({"scatter": {"dataLabels": {"overrides": [null, {"fontSize": 9}]}}})");
    ToolbarViewContext context;
    context.document = &doc;
    const auto section_of = [&](const char* config) {
        return scatter_label_content_control(Json{{"config", J(config)}}, context);
    };
    const ItemSection name_only = section_of(R"J({"pointIndex": 1, "fontColor": "rgba(0, 0, 0, 1)"})J");
    // Without labelContent the label counts as showing the name only, so the name switch is active
    // but inert.
    ASSERT_EQ(name_only.items.size(), 7u);
    EXPECT_TRUE(name_only.items[0].active);
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(name_only.items[0].value)) << "the last part stays";
    // A part switch writes the full new content list, not just the part it adds.
    EXPECT_EQ(std::get<FixedValue>(name_only.items[1].value).value, J(R"(["name", "x"])"));
    // The size is read from the config, which has none here, so the label falls to 11 pt although
    // the point's override says 9.
    EXPECT_EQ(name_only.items[4].label, "11 pt ▾");
    EXPECT_EQ(std::get<ListValue>(name_only.items[4].value).current, 7u);
    EXPECT_EQ(std::get<ListValue>(name_only.items[5].value).current, 0u) << "spaces ignored";
    EXPECT_EQ(std::get<ListValue>(name_only.items[5].value).path, "scatter.dataLabels.overrides.1.fontColor");
    // Reset puts null in the point's place instead of removing it, so the entries of other points
    // keep their index.
    EXPECT_EQ(std::get<FixedValue>(name_only.items[6].value).value, J("[null, null]"));

    const ItemSection sized = section_of(R"({"labelContent": ["y", "name"], "hasSize": true, "fontColor": "#ff0000",
        "controls": {"fontFamily": {"options": ["Arial", {"value": "Tahoma"}, 3]}}, "fontFamily": "Tahoma"})");
    // hasSize adds one item, which moves the colour from index 5 to 6 and the reset from 6 to 7.
    ASSERT_EQ(sized.items.size(), 8u);
    // Adding x to ["y", "name"] gives name, x, y: the parts are written in a fixed order, not in
    // the order they were switched on.
    EXPECT_EQ(std::get<FixedValue>(sized.items[1].value).value, J(R"(["name", "x", "y"])"));
    // Font options may be plain strings or objects with a value; Tahoma, given as an object, is
    // found at 1.
    EXPECT_EQ(std::get<ListValue>(sized.items[4].value).current, 1u);
    const auto& colours = std::get<ListValue>(sized.items[6].value);
    // #ff0000 is not among the eight standard colours, so it is appended as the ninth and becomes
    // current. A colour name such as "red" below is not appended.
    EXPECT_EQ(colours.options.size(), 9u);
    EXPECT_EQ(colours.current, 8u);
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(sized.items[7].value)) << "point 0's entry is null";
    EXPECT_EQ(std::get<ListValue>(section_of(R"({"fontColor": "red"})").items[5].value).options.size(), 8u);
}

TEST(DirectLabelColour, CurrentColourAndReset) {
    // The chart-wide text has a custom colour, series 2 a black of its own with colorBySeries off,
    // and series 3 the series colour.
    const Json doc = J(R"J({"directLabels": {"text": {"fontColor": "#123456"},
        "overrides": {"2": {"text": {"fontColor": "rgba(0, 0, 0, 1)", "colorBySeries": false}},
                      "3": {"text": {"colorBySeries": true}}}}})J");
    const auto black = direct_label_font_color_control(doc, {2});
    ASSERT_EQ(black.size(), 1u);
    EXPECT_EQ(black[0].label, "Series label");
    const auto& colour = std::get<ListValue>(black[0].items.at(0).value);
    EXPECT_EQ(colour.current, 0u);
    // The selected indices travel with the colour's action; the option values alone don't tell
    // which labels are meant.
    EXPECT_EQ(black[0].items.at(0).action.indices, (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(std::get<FixedValue>(black[0].items.at(1).value).path, "directLabels.text.colorBySeries");

    const auto chart_wide = direct_label_font_color_control(doc, {});
    const auto& custom = std::get<ListValue>(chart_wide[0].items.at(0).value);
    // With no index selected the chart-wide #123456 is read. It is no standard colour, so it is
    // appended at index 8.
    EXPECT_EQ(custom.options.size(), 9u);
    EXPECT_EQ(custom.current, 8u);
    // Reset is live for series 2, where colorBySeries is false. It is inert chart-wide, where the
    // field is absent, and for series 3, where it is already true.
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(chart_wide[0].items.at(1).value));
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(direct_label_font_color_control(doc, {3})[0].items.at(1).value));
}

}  // namespace
}  // namespace kg::addin::toolbar
