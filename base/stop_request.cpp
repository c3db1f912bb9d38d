#include "base/stop_request.h"

#include <atomic>

namespace kg {
namespace {

std::atomic<bool> g_stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

}  // namespace

void request_program_stop() noexcept { g_stop_requested.store(true, std::memory_order_relaxed); }

bool program_stop_requested() noexcept { return g_stop_requested.load(std::memory_order_relaxed); }

}  // namespace kg
