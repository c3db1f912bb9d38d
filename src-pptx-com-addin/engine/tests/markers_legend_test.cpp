// Legend markers of line and area series.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/markers/legend_marker.h"

namespace kg::chart {
namespace {

std::optional<DrawElement> legend_marker_of(const Json& document, std::string_view block, std::size_t series,
                                            std::optional<std::string_view> color, double cx, double cy,
                                            double text_size) {
    return build_legend_marker(read_point_marker_options(document, block), series, color, cx, cy, text_size);
}

Json marker_doc(Json point_marker, bool draw_points = true) {
    return Json{{"line", {{"drawPoints", draw_points}, {"pointMarker", std::move(point_marker)}}}};
}

TEST(MarkersLegend, Radius) {
    struct Case { double radius, text_size, expected; };
    const Case cases[] = {
        {3, 12, 3},    // 3 / 3 x 3; cap 5.4, floor 2
        {30, 40, 18},  // 30 / 3 x 10 = 100, capped at 0.45 x 40
        {3, 4, 2},     // 3 / 3 x 2 = 2, cap 1.8, floor 2
        {1, 12, 2},    // 1, raised to the floor
        {6, 20, 9},    // 6 / 3 x 5 = 10, cap 9
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(legend_marker_radius(c.radius, c.text_size), c.expected) << c.radius << " " << c.text_size;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(legend_marker_radius(3, nan), 2);  // no usable size: the smallest marker
    EXPECT_EQ(legend_marker_radius(nan, 12), 2);
}

TEST(MarkersLegend, Element) {
    const auto circle = legend_marker_of(marker_doc(Json::object()), "line", 2, "#1E90FF", 40, 20, 12);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->id, "legendMarker-2");
    EXPECT_EQ(circle->kind, ElementKind::LegendItem);
    EXPECT_DOUBLE_EQ(circle->x, (40 - 3) * 0.75);
    EXPECT_DOUBLE_EQ(circle->y, (20 - 3) * 0.75);
    EXPECT_DOUBLE_EQ(circle->width, 6 * 0.75);
    EXPECT_EQ(circle->corner_radius, 3 * 0.75);
    EXPECT_FALSE(circle->path);
    EXPECT_EQ(circle->fill, (PaletteColor{"#1E90FF", 1, 4}));
    EXPECT_EQ(circle->stroke, (PaletteColor{"#1770C7", 0, 0}));
    EXPECT_EQ(circle->stroke_width, 1 * 0.75);  // sqrt of strokeWidth 1

    const auto square = legend_marker_of(marker_doc({{"shape", "square"}}), "line", 0, "#000000", 40, 20, 12);
    ASSERT_TRUE(square && square->path);
    EXPECT_DOUBLE_EQ(square->width, 2 * 2.1 * 0.75);
    EXPECT_FALSE(square->corner_radius);
    EXPECT_EQ(square->path->front(), PathCommand::move_to((40 - 2.1) * 0.75, (20 - 2.1) * 0.75));
    EXPECT_TRUE(square->fill);

    const auto cross = legend_marker_of(marker_doc({{"shape", "cross"}}), "line", 0, "#000000", 40, 20, 12);
    ASSERT_TRUE(cross);
    EXPECT_DOUBLE_EQ(cross->width, 2 * 3.6 * 0.75);
    EXPECT_FALSE(cross->fill);
    EXPECT_EQ(cross->stroke_width, 1 * 0.75);  // a legend cross keeps the ordinary stroke width
}

TEST(MarkersLegend, StrokeWidth) {
    struct Case { Json width; double expected; };
    const Case cases[] = {{4, 2 * 0.75}, {0.25, 0.75 * 0.75}, {-4, 0.75 * 0.75}, {"9", 3 * 0.75}};
    for (const Case& c : cases) {
        const auto m = legend_marker_of(marker_doc({{"strokeWidth", c.width}}), "line", 0, "#000000", 0, 0, 12);
        ASSERT_TRUE(m);
        EXPECT_DOUBLE_EQ(*m->stroke_width, c.expected) << c.width;
    }
}

TEST(MarkersLegend, NoMarker) {
    // Without a colour, with hidden markers (the default documents' drawPoints
    // false), or for a series switched off by its own drawPoints.
    EXPECT_FALSE(legend_marker_of(marker_doc(Json::object()), "line", 0, std::nullopt, 0, 0, 12));
    EXPECT_FALSE(legend_marker_of(marker_doc(Json::object(), false), "line", 0, "#000000", 0, 0, 12));
    const Json off = {{"line", {{"drawPoints", true}, {"overrides", {{"1", {{"drawPoints", false}}}}}}}};
    EXPECT_TRUE(legend_marker_of(off, "line", 0, "#000000", 0, 0, 12));
    EXPECT_FALSE(legend_marker_of(off, "line", 1, "#000000", 0, 0, 12));
    // A point's own `visible` does not reach the legend.
    const Json point_on = {{"line", {{"pointMarker", {{"overrides", {{"0", {{"0", {{"visible", true}}}}}}}}}}}};
    EXPECT_FALSE(legend_marker_of(point_on, "line", 0, "#000000", 0, 0, 12));
    // The block names whose options are read.
    EXPECT_FALSE(legend_marker_of(marker_doc(Json::object()), "area", 0, "#000000", 0, 0, 12));
}

}  // namespace
}  // namespace kg::chart
