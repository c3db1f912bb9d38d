#include "platform/clock/clock.h"

namespace kg::platform {

double SystemClock::now_ms() const {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(since).count();
}

std::chrono::system_clock::time_point SystemClock::wall_now() const {
    return std::chrono::system_clock::now();
}

TestClock::TestClock(std::chrono::system_clock::time_point wall) : wall_(wall) {}

void TestClock::advance_ms(double ms) {
    if (!(ms > 0.0)) return;
    now_ms_ += ms;
    wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double, std::milli>(ms));
}

Clock& system_clock() {
    static SystemClock clock;
    return clock;
}

}  // namespace kg::platform
