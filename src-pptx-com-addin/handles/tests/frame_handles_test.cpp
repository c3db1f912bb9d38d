/*
 * Checks the outlines, hit test and side filter of the frame handles, the resizing of a frame
 * around its content, and the orientation arrow. Handles are known by number: 0, 1 and 3 are the
 * top-left, top-right and bottom-right corners, 4 to 7 the top, bottom, left and right sides. The
 * hit test takes the same arm and bar lengths as the outlines, so both must agree on where a
 * handle lies. A PixelBox holds left, top, right and bottom edges, whereas a FrameRect holds x, y,
 * width and height, though their brace lists look alike.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/handles/frame_handles.h"

namespace kg::addin::handles {
namespace {

using Points = std::vector<PixelPoint>;

TEST(FrameHandles, Polylines) {
    const PixelBox big{0, 0, 200, 100};
    EXPECT_EQ(frame_handle_polyline(big, 0, 13, 16), (Points{{0, 13}, {0, 0}, {13, 0}}));
    EXPECT_EQ(frame_handle_polyline(big, 3, 13, 16), (Points{{200, 87}, {200, 100}, {187, 100}}));
    // The bar of 16 is centred on its side: 100 ± 8.
    EXPECT_EQ(frame_handle_polyline(big, 5, 13, 16), (Points{{92, 100}, {108, 100}}));
    EXPECT_EQ(frame_handle_polyline(big, 6, 13, 16), (Points{{0, 42}, {0, 58}}));
    // A frame 20 px wide: arms of at most 20 / 4, bars of at most 20 / 6 each way.
    const PixelBox narrow{0, 0, 20, 100};
    // Both arms shrink to 20 / 4 = 5, although the height alone would allow 25.
    EXPECT_EQ(frame_handle_polyline(narrow, 1, 13, 16), (Points{{20, 5}, {20, 0}, {15, 0}}));
    const Points top = frame_handle_polyline(narrow, 4, 13, 16);
    // Half the bar is the smaller of 16 / 2 and 20 / 6 = 3.33, so the whole is 6.67.
    EXPECT_DOUBLE_EQ(top[1].x - top[0].x, 20.0 / 3);
    // An upside-down box never gives negative arms.
    EXPECT_EQ(frame_handle_polyline(PixelBox{10, 10, 0, 0}, 0, 13, 16), (Points{{10, 10}, {10, 10}, {10, 10}}));
}

TEST(FrameHandles, HitTest) {
    const PixelBox f{0, 0, 200, 100};
    const std::uint8_t all[] = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case { double x, y; std::uint8_t want; const char* why; };
    // Distance is measured to the drawn line: (2, 2) is 2 px from either arm of the corner, and
    // (100, -3) is 3 px from the top bar.
    const Case cases[] = {
        {2, 2, 0, "inside the top-left mark"},
        {200, 103.5, 3, "exactly at the tolerance below the corner"},
        {200, 103.6, kNoFrameHandle, "just beyond it"},
        {100, -3, 4, "top bar"},
        {100, 50, kNoFrameHandle, "the middle"},
        {-1, 50, 6, "left bar"},
    };
    for (const Case& c : cases) EXPECT_EQ(hit_frame_handle(f, all, c.x, c.y, 13, 16, 3.5), c.want) << c.why;
    // On a tiny box the outlines overlap: the kind listed first wins.
    const PixelBox tiny{0, 0, 6, 6};
    const std::uint8_t sides_first[] = {4, 0};
    EXPECT_EQ(hit_frame_handle(tiny, sides_first, 3, 0, 13, 16, 3.5), 4);
    const std::uint8_t corners_first[] = {0, 4};
    // List order decides, not distance: (3, 0) lies on the top bar itself, while the corner's arm
    // ends 1.5 px away.
    EXPECT_EQ(hit_frame_handle(tiny, corners_first, 3, 0, 13, 16, 3.5), 0);
}

TEST(FrameHandles, SideGripsKeptFarFromTheOtherBox) {
    const PixelBox frame{0, 0, 200, 100};
    // Plot edges 11 px (left), 11.5 px (top), 30 px (right) and 0 px (bottom) away.
    const PixelBox plot{11, 11.5, 170, 100};
    // The distance must exceed 11, so exactly 11 on the left drops grip 6 and 0 at the bottom
    // drops grip 5. The corners stay.
    EXPECT_EQ(filter_side_grips(frame, plot, 11), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 7}));
}

}  // namespace
}  // namespace kg::addin::handles

namespace kg::addin::handles {
namespace {

TEST(FrameResize, TheGrabbedSidesFollowTheContentAndLeaveThirtySixPixels) {
    const FrameRect start{100, 100, 200, 100};
    const PixelBox insets{5, 6, 7, 8};
    // The grabbed edge goes to the content's edge plus its inset while the opposite edge stays:
    // for kind 7, 150 + 250 + 7 = 407, less the left edge 100, is a width of 307. For kind 0 the
    // fixed corner is (300, 200), so the smallest size of 36 puts the origin at (264, 164).
    struct Case {
        std::uint8_t kind;
        FrameRect content, expected;
    } cases[] = {
        {7, {150, 120, 250, 50}, {100, 100, 307, 100}},  // right: content right + 7
        {5, {150, 120, 100, 100}, {100, 100, 200, 128}},  // bottom: content bottom + 8
        {0, {400, 400, 1, 1}, {264, 164, 36, 36}},       // top-left past the far corner
        {4, {0, 50, 10, 10}, {100, 44, 200, 156}},       // top: content top - 6
    };
    for (const Case& c : cases) {
        const FrameResize r = resize_frame_by_handle(start, c.kind, c.content, start, insets);
        EXPECT_EQ(r.frame, c.expected) << int(c.kind);
        EXPECT_TRUE(r.changed);
    }
    // The new right edge is 100 + 192.96 + 7 = 299.96 against 300, too small a step to count as a
    // change.
    const FrameResize same = resize_frame_by_handle(start, 7, {100, 100, 192.96, 10}, start, insets);
    EXPECT_FALSE(same.changed) << "0.04 from the frame shown";
}

TEST(FrameResize, ARectangleWithoutItsHole) {
    const PixelBox r{0, 0, 100, 50};
    EXPECT_EQ(rect_minus_hole(r, std::nullopt), (std::vector<PixelBox>{r}));
    EXPECT_TRUE(rect_minus_hole(r, PixelBox{-10, -10, 200, 200}).empty());
    // The order is part of the result: full-width strips above and below the hole, then the left
    // and right pieces at the hole's height, so none overlap.
    EXPECT_EQ(rect_minus_hole(r, PixelBox{40, 20, 60, 30}),
              (std::vector<PixelBox>{{0, 0, 100, 20}, {0, 30, 100, 50}, {0, 20, 40, 30}, {60, 20, 100, 30}}));
}

TEST(OrientationArrow, AQuarterArcWithItsHeadAndTheTypesThatTurn) {
    const OrientationArrow a = orientation_arrow_geometry(10, 20, 1, false);
    ASSERT_EQ(a.arc.size(), 13u);
    EXPECT_NEAR(a.arc.front().x, 10, 1e-5);  // the arc's points are 32-bit floats
    EXPECT_NEAR(a.arc.front().y, 4, 1e-5);
    EXPECT_NEAR(a.arc.back().x, 26, 1e-5);
    EXPECT_NEAR(a.arc.back().y, 20, 1e-5);
    // The tip is the middle point, on the arc's end; the other two lie 5 px back and 4 px to
    // either side.
    EXPECT_EQ(a.head, (std::vector<PixelPoint>{{22, 15}, {26, 20}, {30, 15}}));
    // With the flag set the head sits at the arc's other end, its tip at (10, 4).
    const OrientationArrow b = orientation_arrow_geometry(10, 20, 1, true);
    EXPECT_EQ(b.head[0], (PixelPoint{15, 0}));
    EXPECT_NEAR(b.head[1].x, 10, 1e-12);
    EXPECT_EQ(b.head[1].y, 4);
    for (const char* t : {"line", "stackedBar100", "waterfall", "barMekko"}) EXPECT_TRUE(has_orientation_arrow(t)) << t;
    // The whole name must match: "lines" fails although it begins with "line".
    for (const char* t : {"pie", "scatter", "lines", ""}) EXPECT_FALSE(has_orientation_arrow(t)) << t;
}

}  // namespace
}  // namespace kg::addin::handles
