/*
 * Keeps one atomic, process-wide count of COM objects, which note_com_object moves up or down.
 */
#include <atomic>

#include "platform/com/unknown.h"

namespace kg::platform::com {

namespace {
std::atomic<std::int64_t> g_live{0};
}

std::int64_t live_com_objects() { return g_live.load(); }

void detail::note_com_object(int delta) { g_live.fetch_add(delta); }

}  // namespace kg::platform::com
