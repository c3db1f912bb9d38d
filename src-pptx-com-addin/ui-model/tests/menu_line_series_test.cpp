// The toolbar of a line or area series: its values read from the series
// override before the chart type's options, its sub-controls in order, the
// axis toggle, the sliders' steps and the stacked area's segment order.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/menu/line_series_controls.h"
#include "src-pptx-com-addin/ui-model/tests/menu_request_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;
using menu::test_support::Request;

// Runs the builder on a request that holds just a document and, where given, the series on the
// secondary axis. The key picks the options object that is read ("line" or "area") and the prefix
// of the identity. Element 0 of the result is the series toolbar; further controls such as the
// segment order follow it.
std::vector<Json> line_test_controls(const Json& document, AttributeMap attributes, std::string_view key,
                                     std::vector<Json> secondary = {}) {
    Request r{document, {}, {}, {}};
    r.state.secondary_axis_series = std::move(secondary);
    return line_series_controls(r.context(), attributes, key);
}

TEST(LineSeriesControls, DefaultLineChart) {
    const Json doc = *chart::default_document_for_type("line");
    // The index arrives as attribute text and leaves as the number 1 in seriesIndex and as the
    // tail of "line-1".
    const auto controls = line_test_controls(doc, {{"data-series-index", "1"}}, "line");
    ASSERT_EQ(controls.size(), 1u);
    const Json& c = controls[0];
    EXPECT_EQ(c["type"], "line");
    EXPECT_EQ(c["label"], "Line");
    EXPECT_EQ(c["config"]["identity"], "line-1");
    EXPECT_EQ(c["config"]["seriesIndex"], 1);
    // Stroke width and dash pattern are joined by a bar, so a solid line of width 2 ends in an
    // empty part: "2|". With dashes it would read "2|5,5".
    EXPECT_EQ(c["config"]["strokeStyleValue"], "2|");
    EXPECT_EQ(c["config"]["curveParameter"], 0.85);
    EXPECT_EQ(c["config"]["shadowIntensity"], 0);
    const Json& sub = c["config"]["controls"];
    EXPECT_EQ(sub["keyOrder"], J(R"(["axisToggle", "drawPoints", "seriesColor", "strokeStyle", "smoothness", "shadow"])"));
    EXPECT_EQ(sub["drawPoints"]["currentValue"], "off");
    // The smoothness toggle is derived from the curve parameter: 0.85 counts as smoothed, while 1
    // means straight segments and turns it off.
    EXPECT_EQ(sub["smoothness"]["currentValue"], true);
    EXPECT_EQ(sub["shadow"]["currentValue"], 0);
    EXPECT_EQ(sub["axisToggle"]["currentValue"], "primaryRange");
    EXPECT_EQ(sub["axisToggle"]["options"][0]["value"], "primaryRange");
    EXPECT_EQ(sub["strokeStyle"]["label"], "Line Style");
}

// Each row reads one value from a fresh request, so the rows do not depend on each other. Rows
// without attributes describe series 0.
TEST(LineSeriesControls, ValuesAndIndices) {
    struct Case {
        const char* name;
        const char* document;
        AttributeMap attributes;
        const char* key;  // a config member, or "controls.<sub>" for a sub-control's current value
        Json expected;
    };
    // A negative, textual or absent series index gives 0, and data-line-index is read when
    // data-series-index is absent. An override member that exists hides the chart's value even
    // when it is 0 or null, and only then does the default apply: width 0 over a chart width of 3
    // gives 2, not 3. Sliders count steps of 0.05, rounded to the nearest: 0.37 is 7.4 steps and
    // gives 7, 0.33 is 6.6 and gives 7, 0.025 is half a step and gives 1. Text is no number for
    // the shadow slider, which then stands at 0.
    const Case cases[] = {
        {"negative index", R"({"chartType": "line"})", {{"data-series-index", "-2"}}, "identity", "line-0"},
        {"text index", R"({"chartType": "line"})", {{"data-series-index", "x"}}, "identity", "line-0"},
        {"no index", R"({"chartType": "line"})", {}, "identity", "line-0"},
        {"line index", R"({"chartType": "line"})", {{"data-line-index", "3"}}, "identity", "line-3"},
        {"falsy override width", R"({"chartType": "line", "line": {"width": 3, "overrides": {"2": {"width": 0}}}})",
         {{"data-series-index", "2"}}, "strokeStyleValue", "2|"},
        {"null override dash", R"({"chartType": "line", "line": {"strokeDashArray": "5,5", "overrides": {"0": {"strokeDashArray": null}}}})",
         {{"data-series-index", "0"}}, "strokeStyleValue", "2|"},
        {"chart dash", R"({"chartType": "line", "line": {"strokeDashArray": "5,5"}})", {}, "strokeStyleValue", "2|5,5"},
        {"linear curve", R"({"chartType": "line", "line": {"curveType": "linear"}})", {}, "curveParameter", 1},
        {"linear not smoothed", R"({"chartType": "line", "line": {"curveType": "linear"}})", {}, "controls.smoothness", false},
        {"no curve type", R"({"chartType": "line", "line": {}})", {}, "curveParameter", 0.85},
        {"area without curve type", R"({"chartType": "stackedArea", "area": {"curveParameter": 0.5}})", {}, "curveParameter", 1},
        {"text parameter", R"({"chartType": "line", "line": {"curveParameter": "0.5"}})", {}, "curveParameter", "0.5"},
        {"text parameter smoothed", R"({"chartType": "line", "line": {"curveParameter": "0.5"}})", {}, "controls.smoothness", true},
        {"shadow 0.37", R"({"chartType": "line", "line": {"shadowIntensity": 0.37}})", {}, "controls.shadow", 7},
        {"shadow 0.025", R"({"chartType": "line", "line": {"shadowIntensity": 0.025}})", {}, "controls.shadow", 1},
        {"shadow text", R"({"chartType": "line", "line": {"shadowIntensity": "0.5"}})", {}, "controls.shadow", 0},
        {"markers on", R"({"chartType": "line", "line": {"drawPoints": false, "overrides": {"0": {"drawPoints": 1}}}})", {},
         "controls.drawPoints", "on"},
        {"fill 0.33", R"({"chartType": "stackedArea", "area": {"fillOpacity": 0.33}})", {}, "fillOpacity", 0.33},
        {"fill slider 0.33", R"({"chartType": "stackedArea", "area": {"fillOpacity": 0.33}})", {}, "controls.fillOpacity", 7},
        {"fill slider default", R"({"chartType": "stackedArea"})", {}, "controls.fillOpacity", 12},
        {"axis toggle on bars", R"({"chartType": "stackedBar"})", {}, "controls.axisToggle", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json doc = J(c.document);
        // The view points into doc, so doc has to outlive it. get_ref throws when chartType is not
        // a string, which means every row's document needs one.
        const std::string_view type = doc["chartType"].get_ref<const std::string&>();
        const char* key = type.starts_with("stackedArea") ? "area" : "line";
        // config is a copy on purpose: the vector returned by the helper dies at the end of this
        // statement, and a reference into it would dangle.
        const Json config = line_test_controls(doc, c.attributes, key)[0]["config"];
        const std::string_view k = c.key;
        if (k.starts_with("controls.")) {
            // The prefix "controls." is nine characters long, so "controls.shadow" leaves
            // "shadow".
            const Json& sub = config["controls"][std::string(k.substr(9))];
            // A sub-control that reads as null is compared as null itself instead of being asked
            // for its current value. The stacked bar row, which expects no axis toggle, depends on
            // this.
            EXPECT_EQ(sub.is_null() ? Json(nullptr) : sub["currentValue"], c.expected);
        } else {
            EXPECT_EQ(config[std::string(k)], c.expected);
        }
    }
    // Unset options are left out of the config although their sliders still show a default: the
    // same stacked area document has its fill slider at 12 in the table above. A reader of the
    // config can thus tell "not set" from "set to the default".
    EXPECT_FALSE(line_test_controls(J(R"({"chartType": "stackedArea"})"), {}, "area")[0]["config"].contains("fillOpacity"));
    EXPECT_FALSE(line_test_controls(J(R"({"chartType": "line"})"), {}, "line")[0]["config"].contains("shadowIntensity"));
}

TEST(LineSeriesControls, SecondaryAxis) {
    const Json doc = J(R"({"chartType": "combo"})");
    // The three entries differ in JSON type: an integer, a floating-point number and a string.
    // Only the integer 1 marks its series as secondary; 2.0 and "3" do not match series 2 and 3.
    const std::vector<Json> secondary{J("1"), J("2.0"), J("\"3\"")};
    // std::pair deduces const char* for both members, so the three pairs share one type although
    // the axis names differ in length. The braced list needs that.
    for (auto [series, axis] : {std::pair{"1", "secondaryRange"}, std::pair{"2", "primaryRange"}, std::pair{"3", "primaryRange"}}) {
        SCOPED_TRACE(series);
        const auto controls = line_test_controls(doc, {{"data-series-index", series}}, "line", secondary);
        EXPECT_EQ(controls[0]["config"]["controls"]["axisToggle"]["currentValue"], axis);
    }
}

TEST(LineSeriesControls, AreaSeries) {
    // The stack order is stored under "bar" even when the chart is a stacked area, and the segment
    // order control reads it from there.
    const Json stacked = J(R"({"chartType": "stackedArea100", "bar": {"reverseStackOrder": true}})");
    const auto controls = line_test_controls(stacked, {{"data-series-index", "3"}}, "area");
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]["label"], "Area");
    EXPECT_EQ(controls[0]["type"], "line");
    EXPECT_EQ(controls[0]["config"]["identity"], "area-3");
    EXPECT_EQ(controls[0]["config"]["controls"]["keyOrder"],
              J(R"(["drawPoints", "seriesColor", "strokeStyle", "smoothness", "shadow", "fillOpacity"])"));
    // An area toolbar offers no axis toggle, and its fill slider comes last, where the line
    // toolbar has no fill slider at all.
    EXPECT_FALSE(controls[0]["config"]["controls"].contains("axisToggle"));
    EXPECT_EQ(controls[1], J(R"({"type": "stackOrder", "label": "Segment Order", "config": {"reverseStackOrder": true}})"));
    // The segment order depends on the chart type and not on the key: a line chart asked with
    // "area" yields the toolbar alone.
    EXPECT_EQ(line_test_controls(J(R"({"chartType": "line"})"), {}, "area").size(), 1u);

    const Json area = *chart::default_document_for_type("stackedArea");
    const Json config = line_test_controls(area, {{"data-series-index", "0"}}, "area")[0]["config"];
    EXPECT_EQ(config["identity"], "area-0");
    EXPECT_EQ(config["curveParameter"], 1);
    EXPECT_EQ(config["controls"]["smoothness"]["currentValue"], false);
    EXPECT_EQ(config["fillOpacity"], 0.6);
    // 0.6 divided by the slider's step of 0.05 is 12, the same position that an unset opacity
    // shows.
    EXPECT_EQ(config["controls"]["fillOpacity"]["currentValue"], 12);

    // A point-scaled category axis adds the category-position control last;
    // another scale none.
    Request r{stacked, {}, {}, {}};
    r.state.category_scale = "point";
    // The context is taken anew after each change of the state, so this call sees "point" and the
    // later one sees "band".
    const std::vector<Json> with_position = line_series_controls(r.context(), {}, "area");
    EXPECT_EQ(with_position.back()["type"], "categoryAlignment");
    EXPECT_EQ(with_position.back()["label"], "Category Position");
    r.state.category_scale = "band";
    EXPECT_NE(line_series_controls(r.context(), {}, "area").back()["type"], "categoryAlignment");
}


TEST(LineSeriesControls, MalformedMembers) {
    // Members of the wrong JSON type must be passed over without a throw: an array or a number in
    // place of the options object, an array as the overrides, text as a width, a number as a curve
    // type.
    for (const char* text : {R"({"chartType": "line", "line": [1, 2]})", R"({"chartType": "stackedArea", "area": 5})",
                             R"({"chartType": "line", "line": {"overrides": [{"width": 3}], "width": "wide", "curveType": 4}})",
                             R"({"chartType": "stackedArea", "area": {"overrides": {"0": []}, "fillOpacity": 1e300}})"}) {
        SCOPED_TRACE(text);
        // Both keys run on each document, so the builder also meets a malformed member that
        // belongs to the other key.
        for (const char* key : {"line", "area"}) {
            // The index has twenty digits and exceeds what 64 bits can hold. It becomes 0 instead
            // of wrapping, which also leads the last document to its malformed override entry "0".
            const auto controls = line_test_controls(J(text), {{"data-series-index", "99999999999999999999"}}, key);
            // This has to be an ASSERT, because the next line reads element 0.
            ASSERT_FALSE(controls.empty());
            EXPECT_EQ(controls[0]["config"]["seriesIndex"], 0);
        }
    }
    // A fill opacity far past 1 saturates the slider's step.
    const auto big = line_test_controls(J(R"({"chartType": "stackedArea", "area": {"fillOpacity": 1e300}})"), {}, "area");
    // 1e300 divided by 0.05 is far beyond the range of a 64-bit integer, and converting such a
    // double directly is undefined behaviour in C++. The expected value is therefore the largest
    // integer, not a wrapped one.
    EXPECT_EQ(big[0]["config"]["controls"]["fillOpacity"]["currentValue"], std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace kg::addin::menu
