// Waits of tests on another thread or process, for tests only. A test
// waits for the state it wants, asked again and again; the time bound only
// ends a test whose program hangs (a loaded machine under the sanitizers may
// take many seconds for what takes a moment), so it never decides a pass.
#pragma once

#include <chrono>
#include <thread>

namespace kg::test_waits {

inline constexpr std::chrono::seconds kHangGuard{120};

// Asks `done` until it holds, `pause` between tries; false once kHangGuard
// has passed on the steady clock.
template <class F>
bool eventually(F&& done, std::chrono::milliseconds pause = std::chrono::milliseconds(2)) {
    const auto until = std::chrono::steady_clock::now() + kHangGuard;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace kg::test_waits
