// Waits of tests on another thread or process, and temporary names of their
// own, for tests only. A test waits for the state it wants, asked again and
// again; the time bound only ends a test whose program hangs (a loaded
// machine under the sanitizers may take many seconds for what takes a
// moment), so it never decides a pass.
#pragma once

#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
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

// The name with the process id before its extension ("book.json" →
// "book-<pid>.json"): a file or folder of the temporary folder that runs
// side by side (other checkouts of the machine running the same tests)
// never share.
inline std::string own_temp_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t at = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    return std::string(name.substr(0, at)) + "-" + std::to_string(::getpid()) + std::string(name.substr(at));
}

}  // namespace kg::test_waits
