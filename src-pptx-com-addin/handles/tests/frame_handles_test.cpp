#include <gtest/gtest.h>

#include "src-pptx-com-addin/handles/frame_handles.h"

namespace kg::addin::handles {
namespace {

using Points = std::vector<PixelPoint>;

TEST(FrameHandles, Polylines) {
    const PixelBox big{0, 0, 200, 100};
    EXPECT_EQ(frame_handle_polyline(big, 0, 13, 16), (Points{{0, 13}, {0, 0}, {13, 0}}));
    EXPECT_EQ(frame_handle_polyline(big, 3, 13, 16), (Points{{200, 87}, {200, 100}, {187, 100}}));
    EXPECT_EQ(frame_handle_polyline(big, 5, 13, 16), (Points{{92, 100}, {108, 100}}));
    EXPECT_EQ(frame_handle_polyline(big, 6, 13, 16), (Points{{0, 42}, {0, 58}}));
    // A frame 20 px wide: arms of at most 20 / 4, bars of at most 20 / 6 each way.
    const PixelBox narrow{0, 0, 20, 100};
    EXPECT_EQ(frame_handle_polyline(narrow, 1, 13, 16), (Points{{20, 5}, {20, 0}, {15, 0}}));
    const Points top = frame_handle_polyline(narrow, 4, 13, 16);
    EXPECT_DOUBLE_EQ(top[1].x - top[0].x, 20.0 / 3);
    // An upside-down box never gives negative arms.
    EXPECT_EQ(frame_handle_polyline(PixelBox{10, 10, 0, 0}, 0, 13, 16), (Points{{10, 10}, {10, 10}, {10, 10}}));
}

TEST(FrameHandles, HitTest) {
    const PixelBox f{0, 0, 200, 100};
    const std::uint8_t all[] = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case { double x, y; std::uint8_t want; const char* why; };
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
    EXPECT_EQ(hit_frame_handle(tiny, corners_first, 3, 0, 13, 16, 3.5), 0);
}

TEST(FrameHandles, SideGripsKeptFarFromTheOtherBox) {
    const PixelBox frame{0, 0, 200, 100};
    // Plot edges 11 px (left), 11.5 px (top), 30 px (right) and 0 px (bottom) away.
    const PixelBox plot{11, 11.5, 170, 100};
    EXPECT_EQ(filter_side_grips(frame, plot, 11), (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 7}));
}

}  // namespace
}  // namespace kg::addin::handles
