/*
 * Checks how one style action on several selected elements becomes document edits. Each case
 * passes a chart document, element ids, an action and a value to multi_series_style, and
 * multi_text flattens the result into one line that is compared with the expected text. The cases
 * cover series, pie slices, line points, scatter points and waterfall connectors. They pin down
 * when a selection is written element by element and when it is widened to a whole series or
 * chart. The order of writes and removals is part of the comparison.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/multi_series_style.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;
using Ids = std::vector<std::string>;
using ResultKind = StyleActionResult::Kind;

// The result as text: "not handled", "no command", or the writes and
// removals of the command in order, "path=value" and "-path".
std::string multi_text(const Json& doc, const Ids& ids, const char* action, const Json& value,
                       std::uint64_t categories = 4, std::uint64_t series = 3) {
    // The counts are passed as categories first, then series. They matter where a selection may
    // cover everything, so tests that depend on them pass their own.
    const StyleActionResult result = multi_series_style(doc, ids, categories, series, action, value);
    // Both early returns must come before the command is dereferenced below, since these two
    // results are reported without one.
    if (result.kind == ResultKind::NotHandled) return "not handled";
    if (result.kind == ResultKind::NoCommand) return "no command";
    std::string out;
    const auto add = [&](const EditCommand& c) {
        for (const DocumentWrite& w : c.writes) out += (out.empty() ? "" : " ") + w.path + "=" + w.value.dump();
        // Removals are printed just for a command without writes. A text that shows both therefore
        // comes from separate children of a composite.
        if (c.writes.empty())
            for (const PathOp& op : c.ops) out += (out.empty() ? "-" : " -") + op.path;
    };
    // Children are flattened one level deep and in order; a command that is not composite is
    // printed as it stands.
    if (result.command->kind == CommandKind::Composite)
        for (const EditCommand& child : result.command->children) add(child);
    else
        add(*result.command);
    return out;
}

TEST(MultiSeriesStyle, SeriesGroups) {
    const Json line = J(R"({"chartType": "line"})");
    // The area chart starts with a gradient fill, so giving its series a plain colour also has to
    // write a solid fillType and a transparent gradientTarget.
    const Json area = J(R"({"chartType": "stackedArea", "area": {"fillOpacity": 0.6, "fillType": "gradient",
                                                               "strokeOpacity": "x", "gradientTarget": null}})");
    // A result of "not handled" means the selection or action does not belong to this function,
    // while "no command" means it was recognised but gave no edit. A single id is not handled, nor
    // is a mix of line and area series.
    const struct {
        const Json* doc;
        // The series index is parsed from the end of the id. "+3" reads as 3, while "3a" and "-1"
        // are dropped without rejecting the remaining ids.
        Ids ids;
        const char* action;
        // A stroke style is a width and a dash list split at the bar: "2|4,2" gives width 2.0 and
        // dashes "4,2", and "-1.5e1|" gives -15.0 with empty dashes. Without a bar, or with an
        // unfinished number such as "2e", there is no command. Colours in rgb form become hex,
        // while a name like "blue" is kept. Smoothness takes a boolean on line charts, so "yes" is
        // not handled.
        Json value;
        const char* expected;
    } cases[] = {
        {&line, {"line-series-0"}, "line.seriesColor", "red", "not handled"},
        {&line, {"line-series-0", "area-series-1"}, "line.seriesColor", "red", "not handled"},
        {&line, {"line-series-1", "line-series-+3", "line-series-3a", "line-series--1"}, "line.seriesColor",
         "rgb(255, 0, 0)", R"(legend.colors.1="#FF0000" legend.colors.3="#FF0000")"},
        {&area, {"area-series-0", "area-series-1"}, "line.seriesColor", "blue",
         R"(legend.colors.0="blue" legend.colors.1="blue" area.fillType="solid" area.gradientTarget="transparent")"},
        {&line, {"line-series-0", "line-series-1"}, "line.strokeStyle", "2|4,2",
         R"(line.overrides.0.width=2.0 line.overrides.0.strokeDashArray="4,2" line.overrides.1.width=2.0 line.overrides.1.strokeDashArray="4,2")"},
        {&line, {"line-series-0", "line-series-1"}, "line.strokeStyle", "2", "no command"},
        {&line, {"line-series-0", "line-series-1"}, "line.strokeStyle", "2e|4", "no command"},
        {&line, {"line-series-0", "line-series-1"}, "line.strokeStyle", "-1.5e1|", R"(line.overrides.0.width=-15.0 line.overrides.0.strokeDashArray="" line.overrides.1.width=-15.0 line.overrides.1.strokeDashArray="")"},
        {&line, {"line-series-0", "line-series-2"}, "line.smoothness.curve", true,
         R"(line.overrides.0.curveType="cardinal" line.overrides.0.curveParameter=0.85 line.overrides.2.curveType="cardinal" line.overrides.2.curveParameter=0.85)"},
        {&line, {"line-series-0", "line-series-2"}, "line.smoothness.curve", "yes", "not handled"},
        {&area, {"area-series-0", "area-series-2"}, "line.smoothness.curve", true, "not handled"},
        {&area, {"area-series-0", "area-series-2"}, "line.fillOpacity", 0.3,
         R"(area.overrides.0.fillOpacity=0.3 area.overrides.2.fillOpacity=0.3)"},
        {&line, {"line-series-0", "line-series-2"}, "line.fillOpacity", 0.3, "not handled"},
        {&line, {"line-series-0", "line-series-2"}, "line.drawPoints.on", false,
         R"(line.overrides.0.drawPoints=false line.overrides.2.drawPoints=false)"},
    };
    for (const auto& c : cases) EXPECT_EQ(multi_text(*c.doc, c.ids, c.action, c.value), c.expected) << c.action;
}

TEST(MultiSeriesStyle, PieSlices) {
    const Json pie = J(R"({"chartType": "pie", "pie": {"line": {"color": "#000", "glow": 1},
                                                      "overrides": {"0": {"stroke": "red", "fill": "x"}, "1": {"strokeWidth": 2}}}})");
    // Three ids match the default series count of 3, not the category count of 4, so this
    // selection counts as all slices.
    const Ids all{"pie-0", "pie-1", "pie-2"};
    // With all slices selected the whole pie object is replaced. The shared line gets the reset
    // values but keeps its unrelated key glow, the per-series stroke lists are emptied, and stroke
    // keys leave the overrides. Slice 0 keeps its fill; slice 1 had just a strokeWidth, so its
    // entry disappears.
    EXPECT_EQ(multi_text(pie, all, "fillAndStroke.resetStroke", nullptr),
              R"(pie={"line":{"color":"#ffffff","dashArray":"","glow":1,"width":0},"overrides":{"0":{"fill":"x"}},"seriesStrokeDashArrays":[],"seriesStrokeWidths":[],"seriesStrokes":[]})");
    // Setting just the colour for all slices also clears each slice's own stroke width, so slice 1
    // loses its entry here too.
    EXPECT_EQ(multi_text(pie, all, "fillAndStroke.strokeColor", "blue"),
              R"(pie={"line":{"color":"blue","glow":1},"overrides":{"0":{"fill":"x"}},"seriesStrokeDashArrays":[],"seriesStrokeWidths":[],"seriesStrokes":[]})");
    // Two of three slices touch the overrides alone and leave the shared line as it was.
    EXPECT_EQ(multi_text(pie, {"pie-0", "pie-1"}, "fillAndStroke.resetStroke", nullptr),
              R"(pie.overrides={"0":{"fill":"x"}})");
    EXPECT_EQ(multi_text(J("{}"), {"pie-0", "pie-1"}, "fillAndStroke.resetStroke", nullptr), "pie.overrides={}");
    // One series never counts as all slices.
    EXPECT_EQ(multi_text(pie, {"pie-0", "pie-0"}, "fillAndStroke.strokeStyle", "1|2", 4, 1),
              R"(pie.overrides={"0":{"fill":"x","stroke":"red","strokeDashArray":"2","strokeWidth":1.0},"1":{"strokeWidth":2}})");
    // A width that is not a number is not handled here, whereas the line series action answers
    // such a value with no command.
    EXPECT_EQ(multi_text(pie, all, "fillAndStroke.strokeStyle", "x|2"), "not handled");
    // Fill colours go to the legend, in selection order rather than by index.
    EXPECT_EQ(multi_text(pie, {"pie-2", "pie-0"}, "fillAndStroke.fillColor", "#123456"),
              R"(legend.colors.2="#123456" legend.colors.0="#123456")");
}

TEST(MultiSeriesStyle, LinePoints) {
    const Json doc = J(R"({"chartType": "line", "line": {"pointMarker": {
        "overrides": {"0": {"1": {"radius": 3}}, "1": {"0": {"radius": 2, "shape": "x"}}}, "series": {"0": {"radius": 9}}}}})");
    // Two series of four points match the counts 4 and 2 passed below, so these ids cover every
    // point of the chart.
    Ids eight;
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 4; ++p) eight.push_back("linePoint-" + std::to_string(s) + "-" + std::to_string(p));
    // A full selection writes one shared radius, then removes the radius of each narrower level,
    // which would otherwise still hold the old sizes 3, 2 and 9. Removal is per key, so the shape
    // stored on point 1-0 stays.
    EXPECT_EQ(multi_text(doc, eight, "fillAndStroke.size", 6, 4, 2),
              "line.pointMarker.radius=6 -line.pointMarker.overrides.0.1.radius -line.pointMarker.overrides.1.0.radius "
              "-line.pointMarker.series.0.radius");
    // Series 1 is selected in full and series 0 only at point 2. The size then becomes one
    // series-level write for series 1 and one point override for 0-2, followed by removing the old
    // radius of point 1-0.
    const Ids some{"linePoint-1-0", "linePoint-1-1", "linePoint-0-2", "linePoint-1-2", "linePoint-1-3"};
    EXPECT_EQ(multi_text(doc, some, "fillAndStroke.size", 6, 4, 2),
              "line.pointMarker.overrides.0.2.radius=6 line.pointMarker.series.1.radius=6 "
              "-line.pointMarker.overrides.1.0.radius");
    // With a category count of 0 no series counts as complete, so each of the five points gets its
    // own override. They come out ordered by series and point, although the selection starts with
    // series 1.
    EXPECT_EQ(multi_text(doc, some, "fillAndStroke.shape", "circle", 0, 2),
              R"(line.pointMarker.overrides.0.2.shape="circle" line.pointMarker.overrides.1.0.shape="circle" )"
              R"(line.pointMarker.overrides.1.1.shape="circle" line.pointMarker.overrides.1.2.shape="circle" )"
              R"(line.pointMarker.overrides.1.3.shape="circle")");
    EXPECT_EQ(multi_text(doc, some, "fillAndStroke.glow", 1, 4, 2), "not handled");
    EXPECT_EQ(multi_text(J(R"({"chartType": "pie"})"), some, "fillAndStroke.size", 6, 4, 2), "not handled");
}

TEST(MultiSeriesStyle, ScatterPointsAndConnectors) {
    const Json scatter = J(R"({"chartType": "scatter", "scatter": {"overrides": {"2": {"stroke": "red", "strokeWidth": 1}}}})");
    // The second number of the id picks the override: "0-1" writes to scatter.overrides.1. The
    // same ids on a line chart are not handled.
    EXPECT_EQ(multi_text(scatter, {"0-1", "0-2"}, "fillAndStroke.shape", "square"),
              R"(scatter.overrides.1.shape="square" scatter.overrides.2.shape="square")");
    EXPECT_EQ(multi_text(J(R"({"chartType": "line"})"), {"0-1", "0-2"}, "fillAndStroke.shape", "square"), "not handled");
    // The stored override has stroke keys only, and resetting the colour yields no command.
    EXPECT_EQ(multi_text(scatter, {"0-1", "0-2"}, "fillAndStroke.resetColor", nullptr), "no command");
    // Only keys that exist are removed, so point 1, which has no override, adds nothing.
    EXPECT_EQ(multi_text(scatter, {"0-1", "0-2"}, "fillAndStroke.resetStroke", nullptr),
              "-scatter.overrides.2.stroke -scatter.overrides.2.strokeWidth");

    const Json waterfall = J(R"({"chartType": "waterfall", "waterfall": {"connectorOverrides": {"1": {"connectorWidth": 3}}}})");
    // Connector overrides are written as whole objects, so existing keys must be merged in:
    // connector 1 keeps its width of 3, while connector 4 starts with the colour alone.
    EXPECT_EQ(multi_text(waterfall, {"waterfallConnector-1", "waterfallConnector-4"}, "waterfallConnector.lineColor", "red"),
              R"(waterfall.connectorOverrides.1={"connectorColor":"red","connectorWidth":3} )"
              R"(waterfall.connectorOverrides.4={"connectorColor":"red"})");
    EXPECT_EQ(multi_text(waterfall, {"waterfallConnector-1", "waterfallConnector-4"}, "waterfallConnector.strokeStyle", "2|"),
              R"(waterfall.connectorOverrides.1={"connectorDasharray":"","connectorWidth":2.0} )"
              R"(waterfall.connectorOverrides.4={"connectorDasharray":"","connectorWidth":2.0})");
    // An infinite width is refused even though it has the bar.
    EXPECT_EQ(multi_text(waterfall, {"waterfallConnector-1", "waterfallConnector-4"}, "waterfallConnector.strokeStyle", "inf|"),
              "not handled");
}

}  // namespace
}  // namespace kg::addin
