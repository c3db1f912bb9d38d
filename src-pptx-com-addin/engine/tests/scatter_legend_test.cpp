/*
 * Checks three independent pieces of the scatter legend and border code against exact values,
 * without building a chart model or a layout. The colour lookup and the icon builder read their
 * options from small JSON literals, and the border snap works on bare coordinates. The icon is
 * given its colour by the caller, so the lookup and the drawing meet only through that text. Boxes
 * go in as pixels and icons come out in points, hence the factor 0.75.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/markers/scatter_legend_icon.h"
#include "src-pptx-com-addin/engine/scatter/box_border_snap.h"
#include "src-pptx-com-addin/engine/scatter/legend_color.h"

namespace kg::chart {
namespace {

// A listed entry counts only when it is a usable colour text. The word "spreadsheet", the empty
// text and the number 5 fall through to the palette, and so does an index past the list. Indices 7
// and 15 share a colour.
TEST(ScatterLegendColor, LegendColoursThenThePalette) {
    const LegendOptions legend = read_legend_options({{"legend", {{"colors", {"spreadsheet", "", "#123456", 5}}}}});
    EXPECT_EQ(legend_color_at(legend, 0), "#8B0000");
    EXPECT_EQ(legend_color_at(legend, 1), "#FF4500");
    EXPECT_EQ(legend_color_at(legend, 2), "#123456");
    EXPECT_EQ(legend_color_at(legend, 3), "#ADFF2F");  // not a text
    EXPECT_EQ(legend_color_at(legend, 7), "#FF00FF");
    EXPECT_EQ(legend_color_at(legend, 15), "#FF00FF");
    EXPECT_EQ(legend_color_at(read_legend_options(Json::object()), 4), "#1E90FF");
}

// The circle has no path: its 12 point box with a corner radius of 6, half the width, is what
// makes it round. The fill is mixed with white, so 0x8B (139) gives 0.9 x 139 + 25.5 = 150.6,
// which is 0x97.
TEST(ScatterLegendIcon, ShapesFillsAndStrokes) {
    // Box (10, 20, 20, 10): centre (20, 25), r = 8.
    const DrawElement circle = scatter_legend_icon(read_scatter_series_style(Json::object()), 3, 10, 20, 20, 10, "#8B0000");
    EXPECT_EQ(circle.id, "legendIcon-3");
    EXPECT_EQ(circle.kind, ElementKind::LegendItem);
    EXPECT_EQ(circle.x, 12 * 0.75);
    EXPECT_EQ(circle.y, 17 * 0.75);
    EXPECT_EQ(circle.width, 16 * 0.75);
    EXPECT_EQ(circle.corner_radius, 6);
    EXPECT_FALSE(circle.path);
    ASSERT_TRUE(circle.fill);
    EXPECT_EQ(circle.fill->color, "#971919");  // 0.9 opacity
    EXPECT_FALSE(circle.stroke);

    // A null entry in "shapes" falls back to "shape", so series 0 is a square while series 1 is a
    // cross.
    const Json stroked = {{"scatter",
                           {{"shape", "square"},
                            {"shapes", {nullptr, "cross"}},
                            {"seriesStrokeWidths", {4, 4}},
                            {"seriesStrokes", {"#0000FF", "#0000FF"}},
                            {"seriesStrokeDashArrays", {"4,2", "4,2"}}}}};
    const DrawElement square = scatter_legend_icon(read_scatter_series_style(stroked), 0, 10, 20, 20, 10, "#8B0000");
    ASSERT_TRUE(square.path);
    // The path opens at the upper left corner, half a side from the centre: 5.6 = 0.7 x 8.
    EXPECT_EQ((*square.path)[0], PathCommand::move_to((20 - 5.6) * 0.75, (25 - 5.6) * 0.75));
    EXPECT_FALSE(square.corner_radius);
    EXPECT_EQ(square.stroke, (PaletteColor{"#0000FF", 1, 5}));
    EXPECT_EQ(square.stroke_width, 1.5);  // sqrt(4) x 0.75
    EXPECT_EQ(square.dash, (std::vector<double>{2, 1}));

    const DrawElement cross = scatter_legend_icon(read_scatter_series_style(stroked), 1, 10, 20, 20, 10, "#8B0000");
    ASSERT_TRUE(cross.path);
    EXPECT_FALSE(cross.fill);
    // A cross is all line, so it takes the legend colour and not the series' stroke colour, and
    // its width comes from the radius. The dash stays the same as the square's.
    EXPECT_EQ(cross.stroke, (PaletteColor{"#8B0000", 1, 0}));
    EXPECT_DOUBLE_EQ(*cross.stroke_width, 0.3 * 8 * 0.75);
    EXPECT_EQ(cross.dash, (std::vector<double>{2, 1}));

    // A colour that can't be read leaves the fill unset.
    EXPECT_FALSE(scatter_legend_icon(read_scatter_series_style(Json::object()), 0, 0, 0, 10, 10, "not a colour").fill);
}

// An inside point moves along one axis only, while an outside point is clamped on both.
TEST(ScatterBoxBorderSnap, OutsideClampsInsideMovesToTheNearestEdge) {
    const struct {
        double x, y;
        SnappedPoint snapped;
    } kSnapRows[] = {
        {-5, 50, {0, 50}},      // left of the box
        {120, 130, {100, 100}}, // beyond a corner
        {50, 50, {0, 50}},      // the middle: ties go to the left edge
        {90, 50, {100, 50}},    // nearest the right edge
        {50, 3, {50, 0}},       // nearest the top
        {50, 97, {50, 100}},
        {100, 100, {100, 100}}, // on the border already
        {95, 5, {100, 5}},      // right and top tie: right first
    };
    for (const auto& row : kSnapRows)
        EXPECT_EQ(snap_to_box_border(0, 0, 100, 100, row.x, row.y), row.snapped) << row.x << "," << row.y;
}

}  // namespace
}  // namespace kg::chart
