#include "platform/clock/clock.h"

#include <gtest/gtest.h>

namespace kg::platform {
namespace {

TEST(TestClock, MovesOnlyWhenTold) {
    TestClock clock;
    EXPECT_EQ(clock.now_ms(), 0.0);
    clock.advance_ms(50.4);
    clock.advance_ms(-3);  // ignored: time never runs back
    EXPECT_DOUBLE_EQ(clock.now_ms(), 50.4);
    auto since = clock.wall_now().time_since_epoch();
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(since).count(),
              1704067200LL * 1000000 + 50400);
}

TEST(SystemClock, IsMonotonic) {
    Clock& clock = system_clock();
    double a = clock.now_ms();
    double b = clock.now_ms();
    EXPECT_LE(a, b);
}

}  // namespace
}  // namespace kg::platform
