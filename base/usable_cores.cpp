/*
 * Counts the CPUs in the calling thread's affinity mask on Linux, with the hardware thread count
 * as the fallback.
 */
#include "base/usable_cores.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace kg {

std::size_t usable_cores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int allowed = CPU_COUNT(&set);
        if (allowed > 0) return static_cast<std::size_t>(allowed);
    }
#endif
    // hardware_concurrency may return 0, which becomes 1 here.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace kg
