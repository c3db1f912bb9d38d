#include "base/parallel_jobs.h"
#include "base/usable_cores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace kg {
namespace {

TEST(ParallelJobs, EveryJobRunsOnceAndThrowersAreListed) {
    for (const std::size_t threads : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
        std::vector<std::atomic<int>> runs(100);
        const auto failed = run_parallel_jobs(runs.size(), threads, [&](std::size_t i) {
            ++runs[i];
            if (i % 30 == 7) throw std::runtime_error("job fails");
        });
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << i << " on " << threads;
        EXPECT_EQ(failed, (std::vector<std::size_t>{7, 37, 67, 97})) << threads;
    }
    EXPECT_TRUE(run_parallel_jobs(0, 4, [](std::size_t) { FAIL(); }).empty());
}

#if defined(__linux__)
// A thread allowed one processor (as `taskset` allows a process) counts
// one, and the jobs it shares out run on it alone: threads are sized from
// the affinity mask, not the machine.
TEST(ParallelJobs, SizedFromTheProcessorsAllowed) {
    EXPECT_GE(usable_cores(), 1u);
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    int first = 0;
    while (!CPU_ISSET(first, &mine)) ++first;
    std::size_t allowed = 0;
    std::set<std::thread::id> workers;
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) return;
        allowed = usable_cores();
        std::mutex m;
        (void)run_parallel_jobs(64, 8, [&](std::size_t) {
            std::lock_guard lock(m);
            workers.insert(std::this_thread::get_id());
        });
    });
    pinned.join();
    EXPECT_EQ(allowed, 1u);
    EXPECT_EQ(workers.size(), 1u);
}
#endif

}  // namespace
}  // namespace kg
