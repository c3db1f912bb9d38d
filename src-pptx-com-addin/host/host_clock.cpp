/*
 * Holds a borrowed clock pointer; the release store pairs with the acquire load, so readers see a
 * fully set up clock.
 */
#include "src-pptx-com-addin/host/host_clock.h"

#include <atomic>

namespace kg::addin {
namespace {
std::atomic<platform::Clock*> g_clock{nullptr};
}

platform::Clock& host_clock() {
    platform::Clock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : platform::system_clock();
}

void set_host_clock(platform::Clock* clock) { g_clock.store(clock, std::memory_order_release); }

}  // namespace kg::addin
