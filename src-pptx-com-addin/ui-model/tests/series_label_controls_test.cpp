// The pie slice's "Fill & Stroke" control and the series labels' "Text" and
// "Display" controls.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_toolbar.h"
#include "src-pptx-com-addin/ui-model/menu/marker_controls.h"
#include "src-pptx-com-addin/ui-model/menu/series_label_controls.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using testing::J;

// Sets nothing but the attributes, so a case depends on them alone; classes and the rest keep
// their defaults.
HitElement hit_with_attributes(AttributeMap attributes) {
    HitElement hit;
    hit.attributes = std::move(attributes);
    return hit;
}

// Builds the context the menu code expects around one document and one hit. With the defaults
// nothing is selected and no fonts are listed. An empty optional means the toolbar kind has no
// controls here, which differs from an empty list.
std::optional<std::vector<Json>> controls_for(const Json& document, const HitElement& hit, ToolbarKind kind,
                                              std::vector<Json> selection = {}, std::vector<std::string> fonts = {}) {
    ChartMenuState state;
    state.font_families = std::move(fonts);
    const MenuBuildContext context{document, hit, selection, state};
    return series_label_controls(context, hit, kind);
}

// The first row of seriesData is a header, so this pie has four slices, x to w, with indices 0 to
// 3. The legend lists one colour, so slices 1 to 3 have to take theirs from the palette.
constexpr const char* kPie = R"({"chartType": "pie", "legend": {"colors": ["#8B0000"]},
    "seriesData": [["", "a"], ["x", 1], ["y", 2], ["z", 3], ["w", 4]],
    "pie": {"line": {"color": "#ffffff", "width": 1, "dashArray": ""}}})";

TEST(PieSliceControl, SliceFromTheDefaultPie) {
    const auto controls = controls_for(J(kPie), hit_with_attributes({{"data-series-index", "3"}}), ToolbarKind::Pie);
    ASSERT_TRUE(controls);
    ASSERT_EQ(controls->size(), 1u);
    const Json& control = controls->front();
    EXPECT_EQ(control.at("type"), "fillAndStroke");
    EXPECT_EQ(control.at("label"), "Fill & Stroke");
    const Json& config = control.at("config");
    // The palette's entry 3; the series palette lists "#ADFF2F" there.
    EXPECT_EQ(config.at("fillColor"), "#ADFF2F");
    EXPECT_EQ(config.at("strokeColor"), "#ffffff");
    EXPECT_EQ(config.at("strokeWidth"), 1);
    EXPECT_EQ(config.at("seriesIndex"), 3);
    EXPECT_EQ(config.at("identity"), "pie-3");
    const Json& sub = config.at("controls");
    EXPECT_EQ(sub.at("keyOrder"), J(R"(["fillColor", "strokeColor", "resetStroke", "strokeStyle"])"));
    EXPECT_EQ(sub.at("fillColor"), J(R"({"type": "colorPicker", "label": "Slice"})"));
    EXPECT_EQ(sub.at("resetStroke"), J(R"({"type": "button", "label": "Reset", "icon": "svg"})"));
    // The current style joins width and dash array with a bar. Width 1 and an empty dash array
    // give "1|"; width 2.5 with "5,5" gives "2.5|5,5".
    EXPECT_EQ(sub.at("strokeStyle").at("currentValue"), "1|");
    EXPECT_EQ(sub.at("strokeStyle").at("options"), dash_presets());
    EXPECT_EQ(sub.at("strokeStyle").at("isObjectOptions"), true);
}

// Stroke values by the slice's override, the per-slice arrays, the pie's
// line and the whole-pie selection.
TEST(PieSliceControl, StrokeSources) {
    // The colour and width are JSON texts, so a quoted colour and a bare number are compared with
    // their types; the style is compared as plain text.
    struct Case {
        const char* pie;
        int selected;  // entries of type "pie" in the selection
        const char* color;
        const char* width;
        const char* style;
    };
    // For one slice the override comes first, then the per-slice array, then the pie's line, then
    // white with width 0. Each stroke property is looked up by itself: in the first case the
    // colour comes from the override while the width 1 still comes from the line.
    const Case cases[] = {
        {R"({"line": {"color": "#fff", "width": 1}, "overrides": {"3": {"stroke": "#000000"}}})", 0, R"("#000000")",
         "1", "1|"},
        // A null override hides the array element: the pie's line holds.
        {R"({"line": {"color": "#fff"}, "overrides": {"3": {"stroke": null}}, "seriesStrokes": [0, 0, 0, "#123456"]})",
         0, R"("#fff")", "0", "0|"},
        {R"({"seriesStrokes": [0, 0, 0, "#123456"], "seriesStrokeWidths": [1, 1, 1, 2.5],
             "seriesStrokeDashArrays": [null, null, null, "5,5"]})",
         0, R"("#123456")", "2.5", "2.5|5,5"},
        {R"({"seriesStrokes": [null, null, null, null]})", 0, R"("#ffffff")", "0", "0|"},
        {R"({"line": {"color": null, "width": null, "dashArray": null}})", 0, R"("#ffffff")", "0", "0|"},
        // All four slices selected: the pie's common stroke, not the slice's own.
        {R"({"line": {"color": "#eee", "width": 2, "dashArray": "2,2"},
             "overrides": {"3": {"stroke": "#000", "strokeWidth": 4, "strokeDashArray": "1,1"}}})",
         4, R"("#eee")", "2", "2|2,2"},
        {R"({"line": {"color": "#eee", "width": 2}, "overrides": {"3": {"stroke": "#000", "strokeWidth": 4}}})", 3,
         R"("#000")", "4", "4|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pie);
        Json document = J(kPie);
        // The whole pie object is replaced, so the line of the shared document cannot supply
        // values that a case leaves out.
        document["pie"] = J(c.pie);
        // The selection repeats the same entry. Four entries match the four slices and select the
        // whole pie; three do not, and the slice's own stroke holds.
        const std::vector<Json> selection(std::size_t(c.selected), J(R"({"type": "pie"})"));
        const auto controls = controls_for(document, hit_with_attributes({{"data-series-index", "3"}}), ToolbarKind::Pie, selection);
        ASSERT_TRUE(controls);
        const Json& config = controls->front().at("config");
        EXPECT_EQ(config.at("strokeColor"), J(c.color));
        EXPECT_EQ(config.at("strokeWidth"), J(c.width));
        EXPECT_EQ(config.at("controls").at("strokeStyle").at("currentValue"), c.style);
    }
    // A one-slice pie never takes the whole-pie branch.
    const Json single = J(R"({"seriesData": [["", "a"], ["x", 1]],
        "pie": {"line": {"color": "#eee"}, "overrides": {"0": {"stroke": "#000"}}}})");
    // The hit has no index attribute, so the slice is 0 and its override gives the colour. One
    // selected entry also equals the slice count of one, which would otherwise pass for a
    // whole-pie selection and give "#eee".
    const auto one = controls_for(single, hit_with_attributes({}), ToolbarKind::Pie, {J(R"({"type": "pie"})")});
    EXPECT_EQ(one->front().at("config").at("strokeColor"), "#000");
}

TEST(PieSliceControl, SeriesIndexAndFill) {
    struct Case {
        AttributeMap attributes;
        std::uint64_t index;
    };
    // An index is digits with an optional plus sign. Everything else gives 0, including a trailing
    // space and 18446744073709551616, which is one more than 64 bits hold. A present
    // data-series-index wins over data-index even when it is empty, so "" beside "2" gives 0 and
    // not 2.
    const Case cases[] = {
        {{{"data-series-index", "3"}}, 3},
        {{{"data-series-index", "+7"}}, 7},
        {{{"data-series-index", "-1"}}, 0},
        {{{"data-series-index", "x"}}, 0},
        {{{"data-series-index", ""}}, 0},
        {{{"data-series-index", "+"}}, 0},
        {{{"data-series-index", "2 "}}, 0},
        {{{"data-series-index", "18446744073709551616"}}, 0},
        {{{"data-series-index", "18446744073709551615"}}, 18446744073709551615u},
        {{{"data-index", "2"}}, 2},
        {{{"data-index", "2"}, {"data-series-index", "5"}}, 5},
        {{{"data-index", "2"}, {"data-series-index", ""}}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(hit_series_index(hit_with_attributes(c.attributes)), c.index);

    // The entries 0, false, "" and null count as no colour and give way to the palette's entry at
    // the same index. An object is not checked for being a colour and comes back unchanged.
    const Json document = J(R"({"legend": {"colors": ["#111111", 0, false, "", null, {"r": 1}]}})");
    EXPECT_EQ(legend_color_or_palette(document, 0), "#111111");
    EXPECT_EQ(legend_color_or_palette(document, 1), "#FF4500");
    EXPECT_EQ(legend_color_or_palette(document, 2), "#FFD700");
    EXPECT_EQ(legend_color_or_palette(document, 3), "#ADFF2F");
    EXPECT_EQ(legend_color_or_palette(document, 4), "#1E90FF");
    EXPECT_EQ(legend_color_or_palette(document, 5), J(R"({"r": 1})"));
    // Index 9 gives the same colour as index 1, as a palette repeating after eight entries does (9
    // mod 8 = 1).
    EXPECT_EQ(legend_color_or_palette(document, 9), "#FF4500");
    // The fill comes from the document's legend even when the pie has colours of its own.
    const auto controls = controls_for(J(R"({"legend": {"colors": ["#222222"]}, "pie": {"legend": {"colors": ["#333"]}}})"),
                                       hit_with_attributes({}), ToolbarKind::Pie);
    EXPECT_EQ(controls->front().at("config").at("fillColor"), "#222222");
}

TEST(SeriesLabelControls, TextControlDefaultsAndCopies) {
    // Size 0, an empty family and a null colour all count as not set: the size becomes 12, the
    // family the first of the listed fonts and the colour opaque black.
    const auto line = controls_for(J(R"({"chartType": "line", "seriesLabels": {"fontSize": 0, "fontFamily": "",
                                        "fontColor": null}})"),
                                   hit_with_attributes({}), ToolbarKind::SeriesLabel, {}, {"Arial", "Carlito"});
    ASSERT_TRUE(line);
    ASSERT_EQ(line->size(), 1u);
    // The whole object is compared, so an added or missing member fails as well. The raw string
    // needs its own delimiter because the colour ends in a bracket followed by a quote, which
    // would close a plain one.
    EXPECT_EQ(line->front(), J(R"j({"type": "text", "label": "Text", "config": {
        "fontFamily": "Arial", "fontSize": 12, "fontColor": "rgba(0,0,0,1)", "identity": "pieLabel",
        "controls": {"keyOrder": ["fontFamily", "fontSize", "fontColor"],
                     "fontFamily": {"options": ["Arial", "Carlito"]},
                     "fontSize": {"type": "stepper", "min": 4, "max": 72, "step": 1},
                     "fontColor": {}}}})j"));
    // No fonts are listed here, so the family can only come from the document.
    const auto set = controls_for(J(R"({"chartType": "donut", "seriesLabels": {"fontSize": 0.0, "fontFamily": "Carlito",
                                       "fontColor": "#123456"}})"),
                                  hit_with_attributes({}), ToolbarKind::SeriesLabel);
    ASSERT_EQ(set->size(), 1u);
    const Json& config = set->front().at("config");
    // The check is on the kind of number: a size stored as a float must come out as a float, not
    // as an integer.
    EXPECT_TRUE(config.at("fontSize").is_number_float());
    EXPECT_EQ(config.at("fontFamily"), "Carlito");
    EXPECT_EQ(config.at("fontColor"), "#123456");
}

TEST(SeriesLabelControls, DisplayPartsOfPieLabels) {
    struct Case {
        const char* labels;
        bool values, percentages, names;
    };
    // Label parts decide when at least one is known; repeated and non-text entries do no harm. An
    // empty list or one with only unknown parts falls back to displayType. An unknown or missing
    // displayType shows the names alone, and "absolute_percentage" is such a case although it
    // names both numbers.
    const Case cases[] = {
        {R"({"labelParts": ["percentage", "text", "percentage", 5]})", false, true, true},
        {R"({"labelParts": [], "displayType": "label_absolute"})", true, false, true},
        {R"({"labelParts": ["other"], "displayType": "label_percentage"})", false, true, true},
        {R"({"displayType": "absolute"})", true, false, false},
        {R"({"displayType": "percentage"})", false, true, false},
        {R"({"displayType": "absolute_percentage"})", false, false, true},
        {R"({"displayType": 3})", false, false, true},
        {"null", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels);
        Json document = J(R"({"chartType": "pie"})");
        // The "null" case leaves the member out of the document rather than storing a null.
        if (std::string_view(c.labels) != "null") document["seriesLabels"] = J(c.labels);
        const auto controls = controls_for(document, hit_with_attributes({}), ToolbarKind::SeriesLabel);
        ASSERT_TRUE(controls);
        // A pie gets the text control first and the display control last, while the line and donut
        // charts above got the text control alone.
        ASSERT_EQ(controls->size(), 2u);
        const Json& display = controls->back();
        EXPECT_EQ(display.at("type"), "pieSeriesLabel");
        EXPECT_EQ(display.at("label"), "Display");
        const Json& config = display.at("config");
        EXPECT_EQ(config.at("showValues"), c.values);
        EXPECT_EQ(config.at("showPercentages"), c.percentages);
        EXPECT_EQ(config.at("showLabels"), c.names);
        EXPECT_EQ(config.at("identity"), "pieLabel");
        // Each flag appears twice, in the config and as the checkbox's current value. Both must
        // agree, or the menu would show a state that the chart does not have.
        EXPECT_EQ(config.at("controls").at("showPercentages"),
                  (Json{{"type", "checkbox"}, {"label", "Show Percentages"}, {"currentValue", c.percentages}}));
        EXPECT_EQ(config.at("controls").at("keyOrder"), J(R"(["showValues", "showPercentages", "showLabels"])"));
    }
}

TEST(SeriesLabelControls, OtherKindsGetNothing) {
    // The result must be empty, not a list without entries.
    for (const ToolbarKind kind : {ToolbarKind::PieCenterLabel, ToolbarKind::Legend, ToolbarKind::Bar})
        EXPECT_EQ(controls_for(J(kPie), hit_with_attributes({}), kind), std::nullopt) << toolbar_kind_name_for_tests(kind);
    // The element toolbar of the centre label is no reply at all, not a closed one.
    HitElement centre;
    centre.classes = {"contextMenu-pie-center-label"};
    const ChartMenuState state;
    const std::vector<Json> selection{J(R"({"type": "pieCenterLabel"})")};
    EXPECT_EQ(build_toolbar(MenuBuildContext{J(kPie), centre, selection, state}), std::nullopt);
    HitElement slice;
    slice.classes = {"contextMenu-pie"};
    // The slice goes through the whole toolbar path with the same selection, which shows that the
    // class of the hit element decides here and not the selected entry.
    EXPECT_EQ(build_toolbar(MenuBuildContext{J(kPie), slice, selection, state})->at("modules").at(0).at("type"),
              "fillAndStroke");
}

TEST(SeriesLabelControls, OverrideAndLineReaders) {
    const Json bag = J(R"({"overrides": {"1": {"w": null}, "2": {"w": 0}}, "ws": [5, 6, null, 8], "line": {"w": false}})");
    // The null override for index 1 hides the array's 6, so the result is empty instead of falling
    // through.
    EXPECT_EQ(series_override_or_array_value(&bag, 1, "w", "ws"), std::nullopt);
    // An override of 0 is a real value and is kept, unlike null.
    EXPECT_EQ(series_override_or_array_value(&bag, 2, "w", "ws"), Json(0));
    EXPECT_EQ(series_override_or_array_value(&bag, 3, "w", "ws"), Json(8));
    // The array ends at index 3, so index 4 is simply absent.
    EXPECT_EQ(series_override_or_array_value(&bag, 4, "w", "ws"), std::nullopt);
    EXPECT_EQ(series_override_or_array_value(nullptr, 0, "w", "ws"), std::nullopt);
    // Only a missing member or a missing bag brings in the default here; a stored false is
    // returned as it is.
    EXPECT_EQ(line_member_or_default(&bag, "w", 1), false);
    EXPECT_EQ(line_member_or_default(&bag, "x", 1), 1);
    EXPECT_EQ(line_member_or_default(nullptr, "w", "d"), "d");
}

}  // namespace
}  // namespace kg::addin::menu
