/*
 * Starts the thread through start_named_thread, then gives up its handle; a failed start returns
 * that call's error.
 */
#include "platform/thread/thread.h"

namespace kg::platform {

Result<void> start_detached_thread(std::string name, std::function<void()> body) {
    auto thread = start_named_thread(std::move(name), std::move(body));
    if (!thread) return thread.error();
    thread->detach();
    return {};
}

}  // namespace kg::platform
