/*
 * Starts threads that carry a name, and answers questions about the calling thread through a
 * thread-local name and a main-thread id taken during static initialization.
 */
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

#include "platform/thread/thread.h"

namespace kg::platform {

namespace {

// Stays empty on threads not started by `start_named_thread`.
thread_local std::string t_name;
const pthread_t g_main_thread = pthread_self();

}  // namespace

Result<std::thread> start_named_thread(std::string name, std::function<void()> body) {
    try {
        return std::thread([name = std::move(name), body = std::move(body)]() mutable {
            t_name = name;
            // Linux allows 15 bytes plus the terminator and rejects longer names; `t_name` keeps
            // the full one.
            const std::string system_name = name.substr(0, 15);
            (void)pthread_setname_np(pthread_self(), system_name.c_str());
            body();
        });
    } catch (const std::system_error& e) {
        return Error{"thread_failed", e.what()};
    }
}

const std::string& current_thread_name() { return t_name; }

void lower_current_thread_priority() {
    // On Linux a nice value belongs to a thread: PRIO_PROCESS with a thread id.
    const auto tid = static_cast<id_t>(gettid());
    // -1 is also a valid nice value, so only errno tells a failure apart.
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, tid);
    if (now == -1 && errno != 0) return;
    (void)setpriority(PRIO_PROCESS, tid, std::min(now + 10, 19));
}

bool is_main_thread() { return pthread_equal(pthread_self(), g_main_thread) != 0; }

}  // namespace kg::platform
