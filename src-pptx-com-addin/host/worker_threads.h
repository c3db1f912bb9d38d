#pragma once

// The add-in's own worker threads (the data sheet's pipe threads and its
// start ahead of use, the AI clients' actions): each is started here and
// kept, so that disconnection can wait for them to end before the host
// unloads the add-in and removes its folders. A worker ended this way writes
// nothing after disconnection and runs no longer than the add-in is
// connected, so none is left running while the process tears down.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::addin {

// Starts `body` on a thread of its own, kept under `name` (a "kg-" name, its
// role). Workers that ended since the last start are joined here. Throws
// std::system_error, as std::thread does, when no thread can be had.
void start_worker_thread(std::string name, std::function<void()> body);

// Workers whose name starts with `prefix` (all of them for "") that have not
// ended yet.
std::size_t live_worker_threads_for_tests(std::string_view prefix = {});

// Waits until every worker whose name starts with `prefix` has ended, at
// most `bound`, and joins them. The caller has told each to stop and woken
// it first. One still running then is logged at WARN and left running (it
// is no longer waited for); the answer holds the names of those.
std::vector<std::string> end_worker_threads(std::string_view prefix, std::chrono::milliseconds bound);

}  // namespace kg::addin
