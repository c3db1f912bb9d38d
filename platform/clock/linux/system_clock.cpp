// The machine's clocks on Linux: the steady clock and the system clock of
// the standard library.
#include "platform/clock/clock.h"

namespace kg::platform {

double SystemClock::now_ms() const {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(since).count();
}

std::chrono::system_clock::time_point SystemClock::wall_now() const {
    return std::chrono::system_clock::now();
}

Clock& system_clock() {
    // Never destroyed: workers of the process may wait on it until it ends.
    static SystemClock* const clock = new SystemClock;
    return *clock;
}

}  // namespace kg::platform
