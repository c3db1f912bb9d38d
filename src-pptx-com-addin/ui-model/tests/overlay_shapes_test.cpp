// The overlay's small shape producers: glow rings, boxes with one rounded
// side, the show-axis button, dash pieces and previewed tick values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"

namespace kg::addin::overlay {
namespace {

// Checks what the shape producers return for small round numbers. The glow, button and arrow come
// as lists of paint items, where std::get on an index checks an item's kind and its place at once;
// outlines and dashes are bare points, and tick values plain numbers. The button and the arrow are
// sized in units of a scale, 2 in these tests.
TEST(OverlayShapeHelpers, SelectionGlowIsThreeFadingRingsAndTheRectangle) {
    const PaintColour accent = overlay_accent();
    const std::vector<PaintItem> rings = selection_glow_shapes(10, 20, 110, 70, accent, 1);
    ASSERT_EQ(rings.size(), 4u);
    // Each ring is 2 wide and 2 further out than the next, so they meet without overlapping: the
    // rectangle's own 1.5 line reaches 0.75 out, and the rings cover 0.75 to 2.75, 2.75 to 4.75
    // and 4.75 to 6.75.
    const float grows[] = {5.75f, 3.75f, 1.75f, 0};
    const float alphas[] = {0.05f, 0.12f, 0.22f, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& r = std::get<RoundRectItem>(rings[i]);
        EXPECT_FALSE(r.fill);
        EXPECT_TRUE(r.stroke);
        EXPECT_EQ(r.radius, 0);
        EXPECT_FLOAT_EQ(r.rect.left, 10 - grows[i]);
        EXPECT_FLOAT_EQ(r.rect.bottom, 70 + grows[i]);
        EXPECT_FLOAT_EQ(r.stroke_colour.a, alphas[i]);
        EXPECT_FLOAT_EQ(r.stroke_colour.g, accent.g);
        EXPECT_FLOAT_EQ(r.stroke_width, i < 3 ? 2 : 1.5f);
    }
}

TEST(OverlayShapeHelpers, RoundedCornerOutline) {
    // 10 x 40 with radius 8 on the top: the radius is cut to 5; two arcs of 7
    // points and two sharp corners, starting at (left, top + 5).
    std::vector<PaintPoint> top = rounded_corner_outline({10, 40}, {0, 0}, 0, 8);
    // The corners were passed bottom right first and are put in order. Points 0 to 6 and 7 to 13
    // are the arcs, 14 and 15 the sharp corners. Both arcs share the width of 10, so neither
    // radius can exceed 5.
    ASSERT_EQ(top.size(), 16u);
    EXPECT_NEAR(top[0].x, 0, 1e-5);
    EXPECT_NEAR(top[0].y, 5, 1e-5);
    EXPECT_NEAR(top[6].x, 5, 1e-5);  // the arc ends on the top edge
    EXPECT_NEAR(top[6].y, 0, 1e-5);
    EXPECT_EQ(top[14], (PaintPoint{10, 40}));
    EXPECT_EQ(top[15], (PaintPoint{0, 40}));
    // Radius 0 on the left: the four corners, clockwise from the top-left.
    EXPECT_EQ(rounded_corner_outline({0, 0}, {10, 40}, 2, 0),
              (std::vector<PaintPoint>{{0, 0}, {10, 0}, {10, 40}, {0, 40}}));
    // A right side: the second arc ends at (right, bottom - r).
    const std::vector<PaintPoint> right = rounded_corner_outline({0, 0}, {20, 20}, 3, 4);
    ASSERT_EQ(right.size(), 16u);
    // After one sharp corner and two arcs of 7 points, index 14 is the last arc point, 4 left of
    // the corner at 20.
    EXPECT_NEAR(right[14].x, 16, 1e-5);
    EXPECT_NEAR(right[14].y, 20, 1e-5);
    // A NaN radius is no radius.
    EXPECT_EQ(rounded_corner_outline({0, 0}, {10, 10}, 1, std::numeric_limits<float>::quiet_NaN()).size(), 4u);
}

TEST(OverlayShapeHelpers, ShowAxisButtonPlainAndHovered) {
    const std::vector<PaintItem> plain = show_axis_button_shapes(50, 60, 2, false);
    ASSERT_EQ(plain.size(), 3u);
    const auto& square = std::get<RoundRectItem>(plain[0]);
    // 8 units of 2 px either way of (50, 60).
    EXPECT_EQ(square.rect, (PaintRect{34, 44, 66, 76}));
    EXPECT_FLOAT_EQ(square.radius, 6);
    EXPECT_EQ(square.fill_colour, (PaintColour{1, 1, 1, 1}));
    const auto& eye = std::get<PolylineItem>(plain[1]);
    ASSERT_EQ(eye.paths.size(), 1u);
    EXPECT_EQ(eye.paths[0].size(), 24u);
    EXPECT_TRUE(eye.closed);
    EXPECT_FLOAT_EQ(eye.paths[0][0].x, 61);  // 50 + 5.5 x 2
    EXPECT_FLOAT_EQ(eye.stroke_width, 2.4f);
    EXPECT_EQ(eye.stroke_colour, overlay_accent());
    EXPECT_FLOAT_EQ(std::get<CircleItem>(plain[2]).radius, 3.2f);

    const std::vector<PaintItem> hovered = show_axis_button_shapes(50, 60, 2, true);
    // Hovering swaps the colours: the square takes the accent, and the eye turns white so that it
    // still shows on it.
    EXPECT_EQ(std::get<RoundRectItem>(hovered[0]).fill_colour, overlay_accent());
    EXPECT_EQ(std::get<PolylineItem>(hovered[1]).stroke_colour, (PaintColour{1, 1, 1, 1}));
    EXPECT_EQ(std::get<CircleItem>(hovered[2]).fill_colour, (PaintColour{1, 1, 1, 1}));
    EXPECT_EQ(std::get<CircleItem>(hovered[2]).stroke_width, 0);
}

TEST(OverlayShapeHelpers, OrientationArrow) {
    const PaintColour blue = overlay_accent();
    const std::vector<PaintItem> plain = orientation_arrow_shapes(100, 50, 2, false, false, blue);
    ASSERT_EQ(plain.size(), 1u);
    const auto& stroke = std::get<PolylineItem>(plain[0]);
    ASSERT_EQ(stroke.paths.size(), 2u);
    // 13 points take the arc from straight above the centre at (100, 18) to its right at (132,
    // 50), where the middle point of the second path lies.
    EXPECT_EQ(stroke.paths[0].size(), 13u);
    EXPECT_NEAR(stroke.paths[0].front().y, 50 - 32, 1e-4);  // straight above, radius 16 u
    EXPECT_EQ(stroke.paths[1][1], (PaintPoint{132, 50}));   // the tip at the arc's right end
    EXPECT_FLOAT_EQ(stroke.stroke_width, 3);
    EXPECT_FALSE(stroke.closed);

    const std::vector<PaintItem> hovered = orientation_arrow_shapes(100, 50, 2, true, true, blue);
    ASSERT_EQ(hovered.size(), 2u);
    const auto& sweep = std::get<PolygonItem>(hovered[0]);
    // The centre and 13 arc points make the 14 points of the sweep, which comes before the stroke
    // in the list.
    EXPECT_EQ(sweep.points.size(), 14u);
    EXPECT_EQ(sweep.points[0], (PaintPoint{100, 50}));
    EXPECT_FLOAT_EQ(sweep.fill_colour.a, 0.12f);
    EXPECT_EQ(sweep.stroke_width, 0);
    EXPECT_FLOAT_EQ(std::get<PolylineItem>(hovered[1]).stroke_width, 4.8f);
}

TEST(OverlayShapeHelpers, DashPieces) {
    // A dash starts every 4 + 3 = 7; the second would reach 11 and is cut at 10. On a line of
    // exactly 7 it would begin at the end point, so no empty piece is made.
    EXPECT_EQ(dash_segments({0, 0}, {10, 0}, 4, 3),
              (std::vector<PaintPath>{{{0, 0}, {4, 0}}, {{7, 0}, {10, 0}}}));
    EXPECT_EQ(dash_segments({0, 0}, {0, 7}, 4, 3), (std::vector<PaintPath>{{{0, 0}, {0, 4}}}));
    EXPECT_TRUE(dash_segments({0, 0}, {10, 0}, 0, 3).empty());
    EXPECT_TRUE(dash_segments({5, 5}, {5, 5}, 4, 3).empty());
    EXPECT_TRUE(dash_segments({0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, 4, 3).empty());
    // A gap that cancels the dash ends after the first piece; a long line
    // is capped.
    EXPECT_EQ(dash_segments({0, 0}, {100, 0}, 4, -4).size(), 1u);
    // One piece every 2 units would make 500 million of them.
    EXPECT_EQ(dash_segments({0, 0}, {1e9f, 0}, 1, 1).size(), kMaxDashPieces);
}

TEST(OverlayShapeHelpers, PreviewTickValues) {
    struct Case {
        const char* name;
        AxisPreviewScale axis;
        std::vector<double> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ticks are multiples of the interval and not counted from the low end: -30 to 60 by 25 starts
    // at -25.
    const std::vector<Case> cases = {
        {"tenths with the end included", {0.1, std::nullopt, std::nullopt, 0, 1},
         {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
        {"range in either order", {std::nullopt, 1, std::nullopt, 5, 1}, {1, 2, 3, 4, 5}},
        {"automatic interval", {std::nullopt, std::nullopt, 25, -30, 60}, {-25, 0, 25, 50}},
        {"nothing set: interval 1", {std::nullopt, std::nullopt, std::nullopt, 0.5, 2.5}, {1, 2}},
        {"200 steps are drawn", {std::nullopt, 1, std::nullopt, 0, 200}, {}},
        {"more than 200 steps are not", {std::nullopt, 1, std::nullopt, 0, 1000}, {}},
        {"negative interval", {-2.0, std::nullopt, std::nullopt, 0, 10}, {}},
        {"infinite range", {1.0, std::nullopt, std::nullopt, 0, std::numeric_limits<double>::infinity()}, {}},
        {"NaN range", {1.0, std::nullopt, std::nullopt, nan, 4}, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> expected = c.expected;
        // The 201 values are filled in here for the case found by its name, so the two texts must
        // stay the same. Beyond 200 steps the list is empty and not cut short.
        if (std::string_view(c.name) == "200 steps are drawn")
            for (int i = 0; i <= 200; ++i) expected.push_back(i);
        // Doubles are compared exactly: 3 × 0.1 gives 0.30000000000000004, not the expected 0.3,
        // so plain multiplying would fail the tenths.
        EXPECT_EQ(axis_preview_tick_values(c.axis), expected) << c.name;
    }
}

}  // namespace
}  // namespace kg::addin::overlay
