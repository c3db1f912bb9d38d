#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

#include "platform/thread/thread.h"

namespace kg::platform {

namespace {

thread_local std::string t_name;
const pthread_t g_main_thread = pthread_self();

}  // namespace

Result<std::thread> start_named_thread(std::string name, std::function<void()> body) {
    try {
        return std::thread([name = std::move(name), body = std::move(body)]() mutable {
            t_name = name;
            const std::string system_name = name.substr(0, 15);
            (void)pthread_setname_np(pthread_self(), system_name.c_str());
            body();
        });
    } catch (const std::system_error& e) {
        return Error{"thread_failed", e.what()};
    }
}

const std::string& current_thread_name() { return t_name; }

bool is_main_thread() { return pthread_equal(pthread_self(), g_main_thread) != 0; }

}  // namespace kg::platform
