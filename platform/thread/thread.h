// Named threads: the name a thread is started with is what log lines show
// for it. The system's own thread name (15 bytes on Linux) carries as much
// of it as fits, for debuggers and process lists.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "base/result.h"

namespace kg::platform {

// Starts a thread named `name` running `body`. Errors: "thread_failed" with
// the system's reason.
Result<std::thread> start_named_thread(std::string name, std::function<void()> body);
// Starts a named thread and detaches it at once.
Result<void> start_detached_thread(std::string name, std::function<void()> body);
// The name the calling thread was started with ("" when it was not started
// through this service).
const std::string& current_thread_name();
// Whether the caller is the process's first thread.
bool is_main_thread();
// Background work that must not slow the window's frames (an open's
// recalculation, fonts made for later) gives way to the process's other
// threads: the calling thread's scheduling priority is lowered (Linux: its
// own nice value raised by 10). Nothing happens where the system refuses.
void lower_current_thread_priority();

}  // namespace kg::platform
