// The eight handles of a chart's frame.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/targets/box_handles.h"

namespace kg::addin::overlay {
namespace {

// The view scales first, then shifts: the left edge 10 becomes 10 * 2 + 5 = 25 and the bottom edge
// 70 becomes 70 * 2 + 7 = 147. Codes 0 to 3 are the corners, 4 to 7 the edge middles.
TEST(BoxHandles, PlacedOnTheBoxThroughTheView) {
    // Unlike the box that places the handles, this one is carried along unchanged by the view.
    const chart::Rect own{1, 2, 3, 4};
    const auto h = box_handles(kFrameHandleCodes, {10, 20, 100, 50}, "c1", own, OverlayView{5, 7, 2, 2});
    const double expected[8][2] = {{25, 47}, {225, 47}, {25, 147}, {225, 147},
                                   {125, 47}, {125, 147}, {25, 97}, {225, 97}};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(h[i].code, i);
        EXPECT_EQ(h[i].x, expected[i][0]) << i;
        EXPECT_EQ(h[i].y, expected[i][1]) << i;
        EXPECT_EQ(h[i].element_id, "c1");
        EXPECT_EQ(h[i].element_box, own);
        EXPECT_FALSE(h[i].active);
    }
    // With no width or height, all eight handles fall on the one point.
    for (const BoxHandle& p : box_handles(kFrameHandleCodes, {3, 4, 0, 0}, "c", own, {}))
        EXPECT_TRUE(p.x == 3 && p.y == 4) << int(p.code);
    const auto odd = box_handles(0x09, {0, 0, 10, 10}, "c", own, {});
    EXPECT_EQ(odd[0].code, 9);
    EXPECT_TRUE(odd[0].x == 10 && odd[0].y == 10) << "beyond 7: the bottom-right corner";
}

}  // namespace
}  // namespace kg::addin::overlay
