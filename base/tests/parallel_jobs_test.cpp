#include "base/parallel_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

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

}  // namespace
}  // namespace kg
