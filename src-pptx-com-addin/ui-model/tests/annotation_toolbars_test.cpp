// The toolbars the dispatch builds from the document itself: waterfall
// connectors, level lines, shaded regions, axis breaks and chart texts, on
// small hand-made documents.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/annotation_toolbars.h"
#include "src-pptx-com-addin/ui-model/menu/element_toolbar.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/legend_controls.h"
#include "src-pptx-com-addin/ui-model/menu/marker_controls.h"
#include "src-pptx-com-addin/ui-model/tests/menu_request_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;

using menu::test_support::Request;

// Builds a request from a document text and the classes and attributes of the clicked element.
// Tests may change the document or the hit afterwards, and then ask for a new context before each
// toolbar call.
Request with_hit(const char* document, std::vector<std::string> classes, AttributeMap attributes) {
    Request r{J(document), {}, {}, {}};
    r.hit.classes = std::move(classes);
    r.hit.attributes = std::move(attributes);
    return r;
}

// An override is looked up by the connector index and layered over the shared waterfall settings,
// member by member.
TEST(AnnotationToolbars, WaterfallConnector) {
    const char* doc = R"({"chartType": "waterfall", "waterfall": {"connectorColor": "#111111",
        "connectorOverrides": {"-2": {"connectorWidth": 0, "connectorColor": null}}}})";
    // The override for -2 stores width 0, which counts as a value, and a null colour, which falls
    // through to the shared #111111.
    Request r = with_hit(doc, {"contextMenu-waterfallConnector"}, {{"data-connector-index", "-2"}});
    const std::vector<Json> controls = waterfall_connector_toolbar(r.context());
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]["type"], "waterfallConnector");
    const Json& config = controls[0]["config"];
    // The double dash is the separator followed by the minus sign of -2.
    EXPECT_EQ(config["identity"], "waterfall-connector--2");
    EXPECT_EQ(config["lineColor"], "#111111");
    // The value joins width and dash array with a bar: 0 from the override, and 2,2 as the default
    // because neither level stores a dash.
    EXPECT_EQ(config["strokeStyleValue"], "0|2,2");
    EXPECT_EQ(config["controls"]["keyOrder"], J(R"(["lineColor", "strokeStyle"])"));
    EXPECT_EQ(config["controls"]["strokeStyle"]["currentValue"], "0|2,2");
    // No index, an index that is no integer, or no waterfall settings: closed.
    for (const auto& [document, index] : std::vector<std::pair<const char*, const char*>>{
             {doc, "x"}, {R"({"waterfall": 0})", "1"}, {R"({})", "1"}}) {
        Request closed = with_hit(document, {}, {{"data-connector-index", index}});
        EXPECT_TRUE(waterfall_connector_toolbar(closed.context()).empty()) << document << " " << index;
    }
    // An empty settings object is enough to open the toolbar, unlike the 0 above, and everything
    // then comes from the defaults.
    Request defaults = with_hit(R"({"waterfall": {}})", {}, {{"data-connector-index", "3"}});
    const Json config3 = waterfall_connector_toolbar(defaults.context())[0]["config"];
    EXPECT_EQ(config3["lineColor"], "#777777");
    EXPECT_EQ(config3["strokeStyleValue"], "1|2,2");
}

// Follows one stored line through its defaults, the axis toggle and the step of its value field.
TEST(AnnotationToolbars, LevelLine) {
    Request r = with_hit(R"({"annotations": {"levelLines": {"L1": {"width": 0, "value": 12, "rangeAxis": "secondaryRange"}}},
        "axes": {"left": {"id": "primaryRange"}, "right": {"id": "secondaryRange", "enabled": false}}})",
                         {"contextMenu-levelLine"}, {{"data-level-line-id", "L1"}});
    // These ticks span 250, which gives the value field its step of 2.
    r.state.value_tick_values = {0, 250};
    std::vector<Json> controls = level_line_toolbar(r.context());
    ASSERT_EQ(controls.size(), 1u);
    Json config = controls[0]["config"];
    EXPECT_EQ(controls[0]["type"], "levelLine");
    EXPECT_EQ(config["identity"], "level-line-L1");
    EXPECT_EQ(config["lineColor"], "#000000");
    // A stored width of 0 is not taken here and becomes 1.5, whereas the waterfall connector keeps
    // its 0.
    EXPECT_EQ(config["lineWidth"], 1.5);
    EXPECT_EQ(config["lineStyle"], "");
    EXPECT_EQ(config["value"], 12);
    // With the right axis disabled the toggle is null, yet its key keeps the first place in the
    // order.
    EXPECT_TRUE(config["controls"]["axisToggle"].is_null());
    EXPECT_EQ(config["controls"]["keyOrder"][0], "axisToggle");
    EXPECT_EQ(config["controls"]["value"]["step"], 2.0);
    // An enabled secondary axis offers the axis toggle.
    r.document["axes"]["right"]["enabled"] = true;
    // The earlier result is a copy of the old state, so the toolbar is built again after the
    // document changes.
    config = level_line_toolbar(r.context())[0]["config"];
    // The current value is the line's own rangeAxis, not the first axis of the chart.
    EXPECT_EQ(config["controls"]["axisToggle"]["currentValue"], "secondaryRange");
    EXPECT_EQ(config["controls"]["axisToggle"]["label"], "Axis");
    // A line that is not in the document closes the toolbar.
    r.hit.attributes["data-level-line-id"] = "L2";
    EXPECT_TRUE(level_line_toolbar(r.context()).empty());

    struct Step {
        std::vector<double> ticks;
        double step;
    };
    // The expected steps fit a hundredth of the tick span brought down to 1, 2 or 5 times a power
    // of ten: 250 gives 2.5 and then 2, and 0.7 gives 0.007 and then 0.005. Fewer than two ticks
    // have no span and give 1. The order of the ticks does not matter: 100 and -900 span 1000.
    for (const Step& s : {Step{{0, 250}, 2}, Step{{0, 1000}, 10}, Step{{5}, 1}, Step{{}, 1}, Step{{0, 0.7}, 0.005},
                          Step{{100, -900}, 10}})
        EXPECT_DOUBLE_EQ(level_line_value_step(s.ticks), s.step) << s.ticks.size();
}

TEST(AnnotationToolbars, ShadedRegionAndBreak) {
    // The opacity is stored as text and is not read as a number, so 0.15 is expected below. The
    // empty colour is kept as it stands, and the border has only a width, so its colour is the
    // default.
    Request region = with_hit(R"({"annotations": {"shadedRegions": {"R": {"fill": {"opacity": "0.5", "color": ""},
        "border": {"width": 2}}, "F": false}}})",
                              {"contextMenu-shadedRegion"}, {{"data-shaded-region-id", "R"}});
    const std::vector<Json> controls = shaded_region_toolbar(region.context());
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]["type"], "shadedRegion");
    EXPECT_EQ(controls[0]["config"], J(R"({"identity": "shaded-region-R", "color": "", "opacity": 0.15,
        "borderColor": "#7F7F7F", "borderWidth": 2.0, "borderDash": "", "labelText": "", "labelVisible": false})"));
    // JSON comparison treats 2 and 2.0 as equal, so the number kind needs its own check.
    EXPECT_TRUE(controls[0]["config"]["borderWidth"].is_number_float());
    // "F" is in the document but holds false instead of an object; it closes the toolbar just like
    // an id that is absent.
    for (const char* id : {"F", "missing"}) {
        region.hit.attributes["data-shaded-region-id"] = id;
        EXPECT_TRUE(shaded_region_toolbar(region.context()).empty()) << id;
    }

    // The two breaks separate a stored 0 from a stored null: the gap of "a" stays 0, and that of
    // "b" becomes the default 4.
    const char* doc = R"({"chartType": "line", "axes": {"left": {"id": "primaryRange",
        "breaks": [{"id": "a", "gapPixels": 0}, {"id": "b", "gapPixels": null, "style": "wave"}]}}})";
    Request brk = with_hit(doc, {"contextMenu-break"}, {{"data-break-id", "a"}});
    Json config = axis_break_toolbar(brk.context())[0]["config"];
    EXPECT_EQ(config["gapPixels"], 0);
    EXPECT_EQ(config["style"], "slashPair");
    // On a line chart the coverage is the full width and the local choice is disabled. The stacked
    // bar chart below reverses both, with no coverage stored in either case.
    EXPECT_EQ(config["coverageMode"], "fullWidth");
    EXPECT_EQ(config["disableLocalCoverage"], true);
    EXPECT_EQ(config["identity"], "break-a");
    brk.hit.attributes["data-break-id"] = "b";
    brk.document["chartType"] = "stackedBar";
    config = axis_break_toolbar(brk.context())[0]["config"];
    EXPECT_EQ(config["gapPixels"], 4);
    EXPECT_EQ(config["style"], "wave");
    EXPECT_EQ(config["coverageMode"], "local");
    EXPECT_EQ(config["disableLocalCoverage"], false);
    brk.hit.attributes["data-break-id"] = "c";
    EXPECT_TRUE(axis_break_toolbar(brk.context()).empty());
    // The id is valid again, so what closes the toolbar now is the axis: its id is no longer a
    // range axis.
    brk.hit.attributes["data-break-id"] = "a";
    brk.document["axes"]["left"]["id"] = "domain";
    EXPECT_TRUE(axis_break_toolbar(brk.context()).empty());
}

TEST(AnnotationToolbars, ChartTexts) {
    // The document names the title t1 and the text box; the styles are kept apart from it in the
    // menu state, under the same ids. The style "lost" has no text in the document.
    Request r{J(R"({"title": {"id": "t1"}, "multilines": [{"id": "box"}]})"), {}, {}, {}};
    r.state.text_styles["t1"] = TitleTextStyle{"Arial", nullptr, Json(0), Json(3)};
    r.state.text_styles["box"] = TitleTextStyle{"Arial", "#FF0000", Json(18), std::nullopt};
    r.state.text_styles["lost"] = TitleTextStyle{"Arial", "#FF0000", std::nullopt, std::nullopt};
    r.hit.node_id = "t1";
    std::vector<Json> controls = multiline_text_toolbar(r.context());
    ASSERT_EQ(controls.size(), 2u);
    // A null colour is left out of the config altogether, and a size of 0 is replaced by 14.
    EXPECT_EQ(controls[0], J(R"({"type": "wysiwyg", "config": {"fontFamily": "Arial", "fontSize": 14}})"));
    EXPECT_EQ(controls[1]["config"]["currentValue"], 3);
    EXPECT_EQ(controls[1]["config"]["identity"], "lineLimit-t1");
    // The node id is cleared so that the lookup has to go through the multiline id.
    r.hit.node_id.reset();
    r.hit.multiline_id = "box";
    controls = multiline_text_toolbar(r.context());
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]["config"]["fontColor"], "#FF0000");
    // No line limit is stored for the box, and the control shows that as 0.
    EXPECT_EQ(controls[1]["config"]["currentValue"], 0);
    r.hit.multiline_id = "lost";
    // A style without a matching text in the document gives one control instead of two; an id
    // without a style, as below, gives none.
    EXPECT_EQ(multiline_text_toolbar(r.context()).size(), 1u);
    r.hit.multiline_id = "unknown";
    EXPECT_TRUE(multiline_text_toolbar(r.context()).empty());
}

}  // namespace
}  // namespace kg::addin::menu

namespace kg::addin::menu {
namespace {

// Builds the legend controls for a document and a class list, with an empty hit and no targets.
// The context is made from locals that live until the call returns, and the controls come back by
// value. The two font families supply the options checked further down.
std::vector<Json> legend_of(const char* document, std::vector<std::string> classes) {
    const Json doc = addin::testing::J(document);
    const HitElement hit;
    const std::vector<Json> targets;
    ChartMenuState state;
    state.font_families = {"Arial", "Verdana"};
    return legend_style_controls(MenuContext{doc, hit, targets, state}, classes);
}

TEST(LegendControls, GapsFromTheFontSize) {
    struct Case {
        const char* document;
        // The gaps are held as JSON so that a row can expect null as well as a number.
        Json entry, marker;
    };
    // Sizes 11 and 14 give different gaps. Text with blanks around it, " 14 ", is read as 14,
    // while "14px" and an empty text give the same gaps as no size at all; true does not fall back
    // that way. A stored entry gap replaces the computed one, rounded to two decimals (0.456 to
    // 0.46), and leaves the marker gap alone. The text 1e400 is beyond the range of a double, so a
    // gap computed from it is null.
    const Case cases[] = {
        {R"({"legend": {"text": {"fontSize": 11}}})", 0.65, 0.31},
        {R"({"legend": {}})", 0.65, 0.31},
        {R"({"legend": {"text": {"fontSize": " 14 "}}})", 0.64, 0.29},
        {R"({"legend": {"text": {"fontSize": "14px"}}})", 0.65, 0.31},
        {R"({"legend": {"text": {"fontSize": ""}}})", 0.65, 0.31},
        {R"({"legend": {"text": {"fontSize": true}}})", 0.75, 0.75},
        {R"({"legend": {"text": {"fontSize": 11}, "entryGap": 0.456}})", 0.46, 0.31},
        {R"({"legend": {"text": {"fontSize": "1e400"}}})", nullptr, nullptr},
        {R"({"legend": {"text": {"fontSize": "1e400"}, "entryGap": 0.5}})", 0.5, nullptr},
    };
    for (const Case& c : cases) {
        // The first control describes the legend itself and is present without any class.
        const Json config = legend_of(c.document, {})[0]["config"];
        EXPECT_EQ(config["entryGap"], c.entry) << c.document;
        EXPECT_EQ(config["markerGap"], c.marker) << c.document;
    }
}

TEST(LegendControls, PartsTextAndFrame) {
    const char* doc = R"({"legend": {"orientation": "horizontal", "reverseOrder": true,
        "text": {"fontWeight": "Bold", "fontStyle": "italic", "colorBySeries": "yes", "fontSize": " 14 "},
        "frame": {"fill": "transparent", "stroke": "#333333", "strokeWidth": -2}}})";
    // The text class picks the labels part, and the second control carries the font settings.
    std::vector<Json> controls = legend_of(doc, {"contextMenu-legend-text"});
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]["label"], "Labels");
    // Stored values are normalised here: "yes" counts as true, a transparent fill becomes null,
    // and the stroke width -2 is raised to 0. The gaps are those of size 14.
    EXPECT_EQ(controls[0]["config"], addin::testing::J(R"({"part": "labels", "orientation": "horizontal",
        "reverseOrder": true, "entryGap": 0.64, "markerGap": 0.29, "colorBySeries": true, "frameFill": null,
        "frameStroke": "#333333", "frameStrokeWidth": 0.0})"));
    EXPECT_TRUE(controls[0]["config"]["frameStrokeWidth"].is_number_float());
    const Json& text = controls[1]["config"];
    // The font size is passed on as stored, blanks included, although the gaps were computed from
    // its number.
    EXPECT_EQ(text["fontSize"], " 14 ");
    // The weight is compared with its case, so "Bold" is not bold, while "italic" matches exactly.
    EXPECT_EQ(text["isBold"], false);
    EXPECT_EQ(text["isItalic"], true);
    EXPECT_EQ(text["controls"]["fontFamily"]["options"], addin::testing::J(R"(["Arial", "Verdana"])"));
    EXPECT_EQ(text["controls"]["keyOrder"], addin::testing::J(R"(["fontFamily", "fontSize", "fontColor", "bold", "italic"])"));
    // The series colour class wins over the text class.
    controls = legend_of(doc, {"contextMenu-legend-text", "contextMenu-legend-series-color"});
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]["config"]["part"], "markers");
    // Nothing stored: the defaults.
    controls = legend_of(R"({"legend": {"orientation": "", "frame": {"strokeWidth": "2"}}})", {});
    EXPECT_EQ(controls[0]["label"], "Legend");
    EXPECT_EQ(controls[0]["config"]["orientation"], "vertical");
    EXPECT_EQ(controls[0]["config"]["reverseOrder"], false);
    EXPECT_EQ(controls[0]["config"]["frameStrokeWidth"], 1.0);
    Json text_defaults = controls[1]["config"];
    // The nested controls are removed so that the remaining members can be compared as one whole
    // object.
    text_defaults.erase("controls");
    EXPECT_EQ(text_defaults, addin::testing::J(R"json({"fontFamily": "Arial", "fontSize": 12,
        "fontColor": "rgba(0,0,0,1)", "isBold": false, "isItalic": false, "identity": "legend"})json"));
}

}  // namespace
}  // namespace kg::addin::menu

namespace kg::addin::menu {
namespace {

// Returns the config of the single marker control. A function with a return value cannot use
// ASSERT, so an empty result is reported and null is returned instead of indexing past the end.
Json marker_config(const char* document, AttributeMap attributes) {
    HitElement hit;
    hit.attributes = std::move(attributes);
    const std::vector<Json> controls = area_marker_controls(addin::testing::J(document), hit);
    EXPECT_EQ(controls.size(), 1u);
    return controls.empty() ? Json() : controls[0]["config"];
}

TEST(MarkerControls, DefaultsAndLayers) {
    // Without attributes the point is series 0, column 0, as the identity below shows.
    Json config = marker_config(R"({"chartType": "line"})", {});
    EXPECT_EQ(config["fillColor"], "#8B0000");
    // The default stroke is not a fixed colour: it is the fill, darkened.
    EXPECT_EQ(config["strokeColor"], darken_hex_color("#8B0000").value());
    EXPECT_EQ(config["strokeWidth"], 1.0);
    EXPECT_EQ(config["shape"], "circle");
    EXPECT_EQ(config["shapeDisplay"], "Circle");
    EXPECT_EQ(config["size"], 3.0);
    EXPECT_EQ(config["identity"], "linePoint-0-0");
    // An empty dash array leaves nothing after the bar.
    EXPECT_EQ(config["controls"]["strokeStyle"]["currentValue"], "1|");
    EXPECT_EQ(config["controls"]["keyOrder"],
              addin::testing::J(R"(["fillColor", "resetColor", "strokeColor", "resetStroke", "strokeStyle", "shape", "size"])"));
    EXPECT_EQ(config["controls"]["shape"]["options"][1], addin::testing::J(R"({"value": "Triangle", "label": "svg"})"));

    // Three layers apply, the point's override first, then the series entry, then the shared
    // marker. For series 1, column 2 the null shape falls through to "square" of the series, the
    // radius comes from the shared text "4.5", and the width "abc" is no number, so it is 1.
    const char* area = R"({"chartType": "stackedArea", "legend": {"colors": ["#000000", "#FFFFFF"]},
        "area": {"pointMarker": {"radius": "4.5", "fill": "#123456", "series": {"1": {"shape": "square", "fill": "#654321"}},
        "overrides": {"1": {"2": {"shape": null, "fill": "", "strokeWidth": "abc"}}}}}})";
    config = marker_config(area, {{"data-series-index", "1"}, {"data-column-index", "2"}});
    EXPECT_EQ(config["shape"], "square");
    EXPECT_EQ(config["shapeDisplay"], "Square");
    EXPECT_EQ(config["size"], 4.5);
    EXPECT_EQ(config["fillColor"], "#FFFFFF");  // an empty fill stops at the series colour
    EXPECT_EQ(config["strokeWidth"], 1.0);
    EXPECT_EQ(config["identity"], "linePoint-1-2");
    EXPECT_EQ(config["seriesIndex"], 1);

    // A combo chart reads its markers from the line settings. The dash list [4, 2] is joined with
    // a comma, a radius of true is not a number and gives 3, and both the negative series and the
    // column "x" fall back to 0.
    config = marker_config(R"({"chartType": "combo", "line": {"pointMarker": {"strokeDashArray": [4, 2], "strokeWidth": 2,
        "radius": true, "stroke": "#00FF00"}}})",
                           {{"data-series-index", "-3"}, {"data-column-index", "x"}});
    EXPECT_EQ(config["controls"]["strokeStyle"]["currentValue"], "2|4,2");
    EXPECT_EQ(config["size"], 3.0);
    EXPECT_EQ(config["strokeColor"], "#00FF00");
    EXPECT_EQ(config["identity"], "linePoint-0-0");
    // A chart type without marker settings still gets the control, at its defaults.
    config = marker_config(R"({"chartType": "waterfall", "line": {"pointMarker": {"shape": "cross"}}})", {});
    EXPECT_EQ(config["shape"], "circle");
    // The palette wraps; falsy legend colours fall back to it.
    EXPECT_EQ(legend_color_or_palette(addin::testing::J(R"({"legend": {"colors": [0, false, "", null]}})"), 9), "#FF4500");
    EXPECT_EQ(legend_color_or_palette(addin::testing::J(R"({"legend": {"colors": [0, false, "", null]}})"), 2), "#FFD700");
}


// Each row gives the fill, stroke and shape expected for one clicked point, with its document and
// attributes.
TEST(MarkerControls, ScatterPoint) {
    struct Case {
        const char* document;
        AttributeMap attributes;
        Json fill, stroke;
        const char* shape_display;
        const char* identity;
    };
    // The default stroke is the fill with its channels scaled by about 0.78: 74 becomes 58 and 255
    // becomes 199. A colour that is not hex, such as "red", gets #333333 instead. An override
    // object without a fill gives a null fill, but an override of false counts as none. The series
    // -2 is read as 0, and data-index serves where data-point-index is absent. Series 1 is past
    // the end of the shapes list, so the shared "triangle" applies, and its stored stroke of 0 is
    // passed on unchanged.
    const Case cases[] = {
        {"{}", {}, "#4a90e2", "rgb(58, 112, 176)", "Circle", "point-0-0"},
        {R"({"legend": {"colors": [null, "#fff"]}})", {{"data-series-index", "1"}}, "#fff", "rgb(199, 199, 199)", "Circle",
         "point-1-0"},
        {R"({"scatter": {"overrides": {"3": {"shape": "diamond"}}}})", {{"data-point-index", "3"}}, nullptr, "#333333",
         "Diamond", "point-0-3"},
        {R"({"scatter": {"overrides": {"3": false}}})", {{"data-point-index", "3"}}, "#4a90e2", "rgb(58, 112, 176)", "Circle",
         "point-0-3"},
        {R"({"legend": {"colors": ["red"]}, "scatter": {"shapes": ["square"], "shape": "triangle"}})",
         {{"data-series-index", "-2"}, {"data-index", "5"}}, "red", "#333333", "Square", "point-0-5"},
        {R"({"scatter": {"shapes": ["square"], "shape": "triangle", "seriesStrokes": [null, 0]}})",
         {{"data-series-index", "1"}}, "#4a90e2", 0, "Triangle", "point-1-0"},
    };
    for (const Case& c : cases) {
        HitElement hit;
        hit.attributes = c.attributes;
        const std::vector<Json> controls = scatter_marker_controls(addin::testing::J(c.document), hit);
        ASSERT_EQ(controls.size(), 1u);
        const Json& config = controls[0]["config"];
        EXPECT_EQ(config["fillColor"], c.fill) << c.document;
        EXPECT_EQ(config["strokeColor"], c.stroke) << c.document;
        EXPECT_EQ(config["shapeDisplay"], c.shape_display) << c.document;
        // The shape control works with the display name, while the config's own shape is in lower
        // case.
        EXPECT_EQ(config["controls"]["shape"]["currentValue"], c.shape_display) << c.document;
        EXPECT_EQ(config["identity"], c.identity) << c.document;
    }
    HitElement none;
    const Json config = scatter_marker_controls(Json::object(), none)[0]["config"];
    EXPECT_EQ(config["strokeWidth"], 1);
    EXPECT_EQ(config["shape"], "circle");
    EXPECT_EQ(config["controls"]["strokeStyle"]["currentValue"], "1|");
    // The reset for the fill comes last here, unlike in the area marker's order.
    EXPECT_EQ(config["controls"]["keyOrder"],
              addin::testing::J(R"(["fillColor", "strokeColor", "resetStroke", "strokeStyle", "shape", "resetColor"])"));
}

}  // namespace
}  // namespace kg::addin::menu
