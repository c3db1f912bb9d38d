/*
 * Checks colour packing and the edge rules of rectangles and boxes against values worked out by
 * hand. Colours go from straight to premultiplied to a packed 32-bit number and back. Rectangles
 * are written as x, y, width and height, boxes as left, top, right and bottom, so the same four
 * numbers mean different areas in the two.
 */
#include "base/color.h"
#include "base/geometry.h"

#include <gtest/gtest.h>

namespace kg {
namespace {

TEST(Colors, PremultipliedPixelsPackAlphaRedGreenBlue) {
    EXPECT_EQ(Color::rgb(0xFF0000).premultiplied().argb32(), 0xFFFF0000u);
    // Half of 0x33, 0x66 and 0x99 is 25.5, 51 and 76.5; halves round up, giving 1A, 33 and 4D,
    // with alpha 127.5 as 80.
    EXPECT_EQ(Color::rgb(0x336699, 0.5f).premultiplied().argb32(), 0x801A334Du);
    EXPECT_EQ((Color{1, 1, 1, 0}).premultiplied().argb32(), 0u);
    // Out-of-range and NaN channels are clamped, never wrap.
    EXPECT_EQ((Color{2, -1, NAN, 1}).premultiplied().argb32(), 0xFFFF0000u);
    // A premultiplied channel above alpha is cut to alpha.
    EXPECT_EQ((PremultipliedColor{1, 0, 0, 0.5f}).argb32(), 0x80800000u);
}

TEST(Colors, StraightAndPremultipliedRoundTrip) {
    const Color c{0.2f, 0.4f, 0.6f, 0.25f};
    const Color back = c.premultiplied().straight();
    EXPECT_NEAR(back.r, c.r, 1e-6);
    EXPECT_NEAR(back.g, c.g, 1e-6);
    EXPECT_NEAR(back.b, c.b, 1e-6);
    EXPECT_EQ(back.a, c.a);
    // At zero alpha the straight colour cannot be recovered by division, so the answer is all
    // zeros rather than infinities.
    EXPECT_EQ((PremultipliedColor{0.5f, 0.5f, 0.5f, 0}).straight(), (Color{0, 0, 0, 0}));
    EXPECT_EQ(PremultipliedColor::from_argb32(0x80402010u).argb32(), 0x80402010u);
}

TEST(Rects, InflateContainAndEmpty) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.inflated(2), (Rect{8, 18, 34, 44}));
    // Each side moves in by 20: width 30 becomes -10 and height 40 becomes 0.
    EXPECT_TRUE(r.inflated(-20).empty());
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_FALSE(r.contains({40, 20}));  // right edge is outside
    EXPECT_TRUE((Rect{0, 0, NAN, 1}).empty());
}

TEST(Rects, IntersectAndUnite) {
    EXPECT_EQ(intersect({0, 0, 10, 10}, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(intersect({0, 0, 10, 10}, {20, 0, 5, 5}).empty());
    // The union reaches x 20 + 5 = 25 and y 5 + 10 = 15, covering the gap between the two.
    EXPECT_EQ(unite({0, 0, 10, 10}, {20, 5, 5, 10}), (Rect{0, 0, 25, 15}));
}

TEST(Boxes, EmptyUnlessEachEdgeLiesBeforeItsOpposite) {
    EXPECT_FALSE((BoxI{0, 0, 1, 1}).empty());
    EXPECT_TRUE((BoxI{0, 0, 0, 5}).empty());
    EXPECT_TRUE((BoxI{3, 0, 1, 5}).empty());
    EXPECT_TRUE((Box{0, 0, NAN, 1}).empty());
}

TEST(Boxes, HoldTheirLeftAndTopEdgesAndNeitherOther) {
    const BoxI b{10, 20, 13, 22};
    const struct {
        PointI p;
        bool in;
    } cases[] = {{{10, 20}, true},  {{12, 21}, true},  {{13, 20}, false}, {{10, 22}, false},
                 {{9, 20}, false},  {{10, 19}, false}};
    for (const auto& c : cases) EXPECT_EQ(b.contains(c.p), c.in) << c.p.x << "," << c.p.y;
    // No pixel lies in a box without width, height or order.
    for (const BoxI& e : {BoxI{5, 5, 5, 9}, BoxI{5, 5, 9, 5}, BoxI{9, 5, 5, 9}})
        for (const PointI p : {PointI{5, 5}, PointI{6, 6}, PointI{7, 7}}) EXPECT_FALSE(e.contains(p));
}

}  // namespace
}  // namespace kg
