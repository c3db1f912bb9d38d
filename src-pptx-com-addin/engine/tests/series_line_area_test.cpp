// Line and stacked-area series: paths, paint, outline runs and markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/series/area_series.h"
#include "src-pptx-com-addin/engine/series/line_series.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

AxisScale series_scale_0_10() {
    AxisScale scale;
    scale.min = 0;
    scale.max = 10;
    scale.step = 1;
    return scale;
}

constexpr Rect kSeriesPlot{0, 0, 400, 100};

std::vector<DrawElement> series_lines_of(const Json& doc) {
    const ChartContext ctx = test::context_of(doc);
    const std::optional<AxisScale> secondary = secondary_axis_scale(ctx);
    return build_line_series(ctx, series_scale_0_10(), secondary ? &*secondary : nullptr, kSeriesPlot);
}

std::vector<DrawElement> series_areas_of(const Json& doc) {
    const ChartContext ctx = test::context_of(doc);
    return build_area_series(ctx, series_scale_0_10(), kSeriesPlot);
}

std::vector<std::string> series_ids_of(const std::vector<DrawElement>& elements) {
    std::vector<std::string> ids;
    for (const DrawElement& e : elements) ids.push_back(e.id);
    return ids;
}

TEST(SeriesLine, DefaultCurveThroughIncreasingX) {
    // Points (0, 90), (200, 80), (400, 70): equal slopes, so the default
    // cardinal curve (the monotone curve here) is the straight line.
    const auto out = series_lines_of(test::category_doc("line", test::numbered_labels(3), {{"A", 1, 2, 3}}));
    ASSERT_EQ(out.size(), 1u);
    const DrawElement& line = out[0];
    EXPECT_EQ(line.id, "line-0");
    EXPECT_EQ(line.kind, ElementKind::Line);
    EXPECT_EQ(line.series, 0u);
    EXPECT_FALSE(line.category);
    ASSERT_TRUE(line.path);
    ASSERT_EQ(line.path->size(), 25u);
    EXPECT_EQ(line.path->front(), PathCommand::move_to(0, 67.5));
    EXPECT_NEAR((*line.path)[6].a, 75, 1e-9);
    EXPECT_NEAR((*line.path)[6].b, 63.75, 1e-9);
    EXPECT_EQ((std::vector<double>{line.x, line.y, line.width, line.height}),
              (std::vector<double>{0, 52.5, 300, 15}));
    ASSERT_TRUE(line.stroke);
    EXPECT_EQ(line.stroke->color, "#8B0000");  // no legend colours: the palette's first
    EXPECT_EQ(line.stroke_width, 1.5);
    EXPECT_FALSE(line.dash);
    EXPECT_FALSE(line.fill);
}

TEST(SeriesLine, CurveWidthDashAndMarkers) {
    Json extra = {{"legend", {{"colors", {"#1E90FF", "#8B0000"}}}},
                  {"line", {{"drawPoints", true}, {"curveType", "linear"}, {"strokeDashArray", "4,2"},
                            {"overrides", {{"1", {{"curveType", "basis"}, {"width", 4}}}}}}}};
    const auto out =
        series_lines_of(test::category_doc("line", test::numbered_labels(3), {{"A", 1, 5, 3}, {"B", 2, 6, 4}}, extra));
    EXPECT_EQ(series_ids_of(out), (std::vector<std::string>{"line-0", "point-0-0", "point-1-0", "point-2-0", "line-1",
                                                     "point-0-1", "point-1-1", "point-2-1"}));
    EXPECT_EQ(out[0].path->size(), 3u);  // "linear"
    EXPECT_EQ(out[0].dash, (std::vector<double>{2, 1}));
    EXPECT_EQ(out[4].path->size(), 27u);  // the series override's "basis"
    EXPECT_EQ(out[4].stroke_width, 3.0);
    EXPECT_EQ(out[4].dash, (std::vector<double>{1, 0.5}));

    // The default marker: a circle of radius 3 px around the point, the
    // series colour darkened for its outline.
    const DrawElement& marker = out[1];
    EXPECT_EQ(marker.kind, ElementKind::Point);
    EXPECT_EQ((std::vector<double>{marker.x, marker.y, marker.width, marker.height}),
              (std::vector<double>{-2.25, 65.25, 4.5, 4.5}));
    EXPECT_EQ(marker.corner_radius, 2.25);
    EXPECT_EQ(marker.fill->color, "#1E90FF");
    EXPECT_EQ(marker.stroke->color, "#1770C7");
    EXPECT_EQ(out[5].stroke->color, "#6C0000");
}

TEST(SeriesLine, SinglePointAndHiddenSeries) {
    Json extra = {{"line", {{"drawPoints", true}}}, {"seriesVisibility", {{"overrides", {{"1", false}}}}}};
    const auto out = series_lines_of(test::category_doc("line", test::numbered_labels(3),
                                                 {{"A", nullptr, 5, nullptr}, {"B", 1, 2, 3}}, extra));
    // One point draws no line but keeps its marker; series 1 is hidden.
    EXPECT_EQ(series_ids_of(out), (std::vector<std::string>{"point-1-0"}));
}

TEST(SeriesLineArea, SeriesPastTheLegendColoursTakeThePaletteEntry) {
    // Series 1 has an empty colour, series 2 "spreadsheet" (a line has no
    // cells to take it from), series 3 none listed; series 9 wraps round.
    const Json extra = {{"legend", {{"colors", {"#123456", "", "spreadsheet"}}}}, {"line", {{"drawPoints", true}}},
                        {"area", {{"drawPoints", true}}}};
    std::vector<Json> rows;
    for (int s = 0; s < 10; ++s) rows.push_back(Json::array({"S" + std::to_string(s), 1, 2, 3}));
    const auto by_id = [](const std::vector<DrawElement>& elements, const std::string& id) -> const DrawElement* {
        for (const DrawElement& e : elements)
            if (e.id == id) return &e;
        return nullptr;
    };
    const struct {
        std::size_t series;
        const char* color;
    } expected[] = {{0, "#123456"}, {1, "#FF4500"}, {2, "#FFD700"}, {3, "#ADFF2F"}, {9, "#FF4500"}};
    for (const char* type : {"line", "stackedArea"}) {
        const Json doc = test::category_doc(type, test::numbered_labels(3), rows, extra);
        const std::vector<DrawElement> out =
            std::string_view(type) == "line" ? series_lines_of(doc) : series_areas_of(doc);
        for (const auto& e : expected) {
            const std::string s = std::to_string(e.series);
            const bool line = std::string_view(type) == "line";
            const DrawElement* mark = by_id(out, (line ? "line-" : "area-") + s);
            ASSERT_NE(mark, nullptr) << type << " " << s;
            EXPECT_EQ(line ? mark->stroke : mark->fill, match_palette_color(e.color)) << type << " " << s;
            const DrawElement* marker = by_id(out, "point-0-" + s);
            ASSERT_NE(marker, nullptr) << type << " " << s;
            EXPECT_EQ(marker->fill, match_palette_color(e.color)) << type << " " << s;
        }
    }
}

TEST(SeriesArea, FillsOutlinesAndMarkersInThatOrder) {
    Json extra = {{"area", {{"drawPoints", true}}}};
    const auto out =
        series_areas_of(test::category_doc("stackedArea", test::numbered_labels(3), {{"A", 1, 2, 3}, {"B", 1, 1, 1}}, extra));
    EXPECT_EQ(series_ids_of(out),
              (std::vector<std::string>{"area-0", "area-1", "areaLine-0-0", "areaLine-1-0", "point-0-0", "point-1-0",
                                        "point-2-0", "point-0-1", "point-1-1", "point-2-1"}));
    const DrawElement& fill = out[0];
    EXPECT_EQ(fill.kind, ElementKind::Other);
    ASSERT_TRUE(fill.path);
    // Straight by default: three top points, three base points, close.
    ASSERT_EQ(fill.path->size(), 7u);
    EXPECT_EQ(fill.path->front().verb, PathVerb::MoveTo);
    EXPECT_EQ((*fill.path)[3].verb, PathVerb::LineTo);
    EXPECT_EQ(fill.path->back().verb, PathVerb::Close);
    // The base of series 0 is the axis (y 100 px = 75 pt); its top reaches 3 (70 px).
    EXPECT_EQ(fill.y, 52.5);
    EXPECT_EQ(fill.height, 22.5);
    EXPECT_EQ(fill.fill->color, "#8B0000");
    EXPECT_FALSE(fill.fill_opacity);
    EXPECT_FALSE(fill.stroke);
    EXPECT_EQ(out[2].kind, ElementKind::Line);
    EXPECT_EQ(out[2].stroke_width, 1.5);
    // Series 1's outline runs over its top, stacked on series 0.
    EXPECT_EQ(out[3].path->front().b, 60.0);
}

TEST(SeriesArea, OutlineRunsSkipFlatStretches) {
    const auto out = series_areas_of(test::category_doc("stackedArea", test::numbered_labels(8),
                                                 {{"A", 1, 2, 3, 0, 0, 4, 5, 6}, {"B", 0, 0, 0, 0, 0, 0, 0, 0}}));
    // Series 1 is flat throughout: a fill of no thickness and no outline.
    EXPECT_EQ(series_ids_of(out), (std::vector<std::string>{"area-0", "area-1", "areaLine-0-0", "areaLine-0-1"}));
    EXPECT_EQ(out[2].path->size(), 4u);  // points 0 ... 3
    EXPECT_EQ(out[3].path->size(), 4u);  // points 4 ... 7
    EXPECT_EQ(out[2].path->back().b, 75.0);  // point 3 lies on the axis
    EXPECT_EQ(out[3].path->front().b, 75.0);
}

TEST(SeriesArea, OptionsCases) {
    const auto labels = test::numbered_labels(2);
    // A single category draws nothing, a hidden series nothing either.
    EXPECT_TRUE(series_areas_of(test::category_doc("stackedArea", test::numbered_labels(1), {{"A", 3}})).empty());
    EXPECT_TRUE(series_areas_of(test::category_doc("stackedArea", labels, {{"A", 3, 4}},
                                            {{"seriesVisibility", {{"overrides", {{"0", false}}}}}}))
                    .empty());
    // Not an area chart.
    EXPECT_TRUE(series_areas_of(test::category_doc("line", labels, {{"A", 3, 4}})).empty());

    // Width 0 for series 0 keeps the fill, drops outline and markers.
    Json zero = {{"area", {{"drawPoints", true}, {"overrides", {{"0", {{"width", 0}}}}}}}};
    EXPECT_EQ(series_ids_of(series_areas_of(test::category_doc("stackedArea", labels, {{"A", 3, 4}}, zero))),
              (std::vector<std::string>{"area-0"}));

    // Opacity blends the fill toward white; the outline keeps the colour.
    Json half = {{"legend", {{"colors", {"#000000"}}}}, {"area", {{"fillOpacity", 0.5}}}};
    const auto grey = series_areas_of(test::category_doc("stackedArea", labels, {{"A", 3, 4}}, half));
    EXPECT_EQ(grey[0].fill->color, "#808080");
    EXPECT_EQ(grey[1].stroke->color, "#000000");

    // A gradient: the fill holds the top colour.
    Json gradient = {{"legend", {{"colors", {"#1E90FF"}}}}, {"area", {{"fillType", "gradient"}}}};
    const auto shaded = series_areas_of(test::category_doc("stackedArea", labels, {{"A", 3, 4}}, gradient));
    EXPECT_EQ(shaded[0].fill->color, "#B0D8FF");
    EXPECT_EQ(shaded[0].gradient, (std::pair<std::string, std::string>{"#B0D8FF", "#FFFFFF"}));

    // A curve type on the area shapes both edges and the outline.
    Json curved = {{"area", {{"curveType", "monotone"}}}};
    const auto smooth =
        series_areas_of(test::category_doc("stackedArea", test::numbered_labels(3), {{"A", 3, 4, 6}}, curved));
    EXPECT_EQ(smooth[0].path->size(), 1u + 24 + 1 + 24 + 1);
    EXPECT_EQ(smooth[1].path->size(), 25u);
}

TEST(SeriesArea, HorizontalTopEdgeRunsThroughValueEnds) {
    Json horizontal = {{"orientation", "horizontal"}};
    const auto out = series_areas_of(test::category_doc("stackedArea", test::numbered_labels(2), {{"A", 5, 5}}, horizontal));
    ASSERT_FALSE(out.empty());
    // Value 5 of 10 over a 400 px wide plot: x 200 px = 150 pt.
    EXPECT_EQ(out[0].path->front().a, 150.0);
    EXPECT_EQ(out[0].x, 0.0);
    EXPECT_EQ(out[0].width, 150.0);
}

}  // namespace
}  // namespace kg::chart
