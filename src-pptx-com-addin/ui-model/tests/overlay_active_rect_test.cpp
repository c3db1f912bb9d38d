// The overlay's active-rectangle point test.
#include "src-pptx-com-addin/ui-model/overlay/pointer/active_rect.h"

#include <gtest/gtest.h>

namespace kg::addin::overlay {
namespace {

TEST(ActiveRect, LeftAndTopEdgesInsideRightAndBottomOutside) {
    const BoxF r{10, 20, 30, 40};
    EXPECT_TRUE(point_in_active_rect(true, r, 10, 20));
    EXPECT_TRUE(point_in_active_rect(true, r, 29, 39));
    EXPECT_FALSE(point_in_active_rect(true, r, 30, 25));
    EXPECT_FALSE(point_in_active_rect(true, r, 15, 40));
    EXPECT_FALSE(point_in_active_rect(true, r, 9, 25));
    // Hidden, or no rectangle: every point is outside.
    EXPECT_FALSE(point_in_active_rect(false, r, 15, 25));
    EXPECT_FALSE(point_in_active_rect(true, std::nullopt, 15, 25));
}

}  // namespace
}  // namespace kg::addin::overlay
