#include "platform/clock/clock.h"

#include <thread>

namespace kg::platform {

void Clock::sleep_ms(double ms) {
    if (ms > 0.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

TestClock::TestClock(std::chrono::system_clock::time_point wall) : wall_(wall) {}

void TestClock::advance_ms(double ms) {
    if (!(ms > 0.0)) return;
    now_ms_ += ms;
    wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double, std::milli>(ms));
}

}  // namespace kg::platform
