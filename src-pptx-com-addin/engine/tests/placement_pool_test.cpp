#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "src-pptx-com-addin/engine/placement/placement_pool.h"

namespace kg::chart {
namespace {

// More jobs than threads, jobs that wait on groups of their own (a group
// waiting on a placement thread), and two callers at once: every job runs
// once and every wait returns.
TEST(PlacementPool, NestedAndConcurrentGroupsFinishEveryJob) {
    constexpr std::size_t kOuter = 9, kInner = 7;
    const auto run_nested = [](std::vector<std::atomic<int>>& ran) {
        PlacementJobGroup outer;
        for (std::size_t i = 0; i < kOuter; ++i) {
            const auto job = [&ran, i] {
                PlacementJobGroup inner;
                for (std::size_t j = 0; j < kInner; ++j) {
                    const auto leaf = [&ran, i, j] { ++ran[i * kInner + j]; };
                    if (!inner.run(leaf)) leaf();
                }
                inner.wait();
            };
            if (!outer.run(job)) job();
        }
        outer.wait();
    };
    std::vector<std::atomic<int>> first(kOuter * kInner), second(kOuter * kInner);
    std::thread other([&] { run_nested(second); });
    run_nested(first);
    other.join();
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(first[k].load(), 1) << k;
        EXPECT_EQ(second[k].load(), 1) << k;
    }
    // A group left without waiting waits as it goes; one with no jobs returns at once.
    std::atomic<int> done{0};
    {
        PlacementJobGroup group;
        for (int k = 0; k < 5; ++k)
            if (!group.run([&done] { ++done; })) ++done;
    }
    EXPECT_EQ(done.load(), 5);
    PlacementJobGroup().wait();
}

}  // namespace
}  // namespace kg::chart
