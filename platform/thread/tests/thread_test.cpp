/*
 * Exercises the thread service from inside workers: each test has a worker report through a
 * promise, joins it and then reads the future, so the worker's values are compared on the test's
 * own thread.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <future>

#include "platform/thread/thread.h"

namespace kg::platform {

TEST(NamedThread, TheNameItStartedWithIsItsOwnAndTheMainThreadIsKnown) {
    EXPECT_TRUE(is_main_thread());
    EXPECT_EQ(current_thread_name(), "");
    std::promise<std::pair<std::string, bool>> seen;
    auto thread = start_named_thread("cellforge-desktop-theme", [&] { seen.set_value({current_thread_name(), is_main_thread()}); });
    ASSERT_TRUE(thread.ok());
    thread->join();
    const auto [name, main] = seen.get_future().get();
    EXPECT_EQ(name, "cellforge-desktop-theme");  // longer than the system's 15 bytes, kept whole
    EXPECT_FALSE(main);
}

TEST(NamedThread, ALoweredPriorityIsTheCallingThreadsAlone) {
    // On Linux a thread id given to PRIO_PROCESS reads that one thread's nice value.
    const int main_before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    std::promise<std::pair<int, int>> seen;
    std::thread worker([&] {
        const auto tid = static_cast<id_t>(gettid());
        const int before = getpriority(PRIO_PROCESS, tid);
        lower_current_thread_priority();
        seen.set_value({before, getpriority(PRIO_PROCESS, tid)});
    });
    worker.join();
    const auto [before, after] = seen.get_future().get();
    // Nice values stop at 19: a start at 0 gives 10, a start at 12 gives 19.
    EXPECT_EQ(after, std::min(before + 10, 19));
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), main_before);
}

}  // namespace kg::platform
