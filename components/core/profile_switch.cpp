/*
 * Caches a three-state flag that the first query fills from the environment; if a setter gets
 * there first, the compare-exchange leaves its value alone and the reload returns it.
 */
#include "components/core/profile_switch.h"

#include <atomic>
#include <cstdlib>

namespace kg::sheet {
namespace {

// -1 until first asked or set; then 0 or 1.
std::atomic<int> g_profiling{-1};

}  // namespace

bool sheet_profiling() {
    int state = g_profiling.load(std::memory_order_relaxed);
    if (state < 0) {
        int unread = -1;
        g_profiling.compare_exchange_strong(unread, std::getenv("CELLFORGE_PROFILE") != nullptr ? 1 : 0);
        state = g_profiling.load(std::memory_order_relaxed);
    }
    return state == 1;
}

void set_sheet_profiling(bool on) { g_profiling.store(on ? 1 : 0, std::memory_order_relaxed); }

}  // namespace kg::sheet
