#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kg::platform {
namespace {

TEST(TestClock, MovesOnlyWhenTold) {
    TestClock clock;
    EXPECT_EQ(clock.now_ms(), 0.0);
    clock.advance_ms(50.4);
    clock.advance_ms(-3);  // ignored: time never runs back
    EXPECT_DOUBLE_EQ(clock.now_ms(), 50.4);
    auto since = clock.wall_now().time_since_epoch();
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(since).count(),
              1704067200LL * 1000000 + 50400);
}

// A worker that wakes every 100 ms of the clock or when woken, noting the
// clock's time each time; settle_workers is the point where the test may
// look, whatever the scheduling.
TEST(TestClock, WorkersMoveWithTheClockAndSettle) {
    auto clock = std::make_unique<TestClock>();
    std::atomic<int> wakes{0};
    std::vector<double> seen;  // read by the test only after a settle
    clock->worker_begins();
    std::thread worker([&, c = clock.get()] {
        double next = 100;
        for (;;) {
            const std::uint64_t word = c->wake_count();
            if (c->now_ms() >= next) {
                seen.push_back(c->now_ms());
                next = c->now_ms() + 100;
                continue;
            }
            if (!c->wait_for_wake(word, next)) break;
            ++wakes;
        }
        c->worker_ends();
    });
    clock->settle_workers();
    EXPECT_TRUE(seen.empty());
    clock->advance_ms(99);
    clock->settle_workers();
    EXPECT_TRUE(seen.empty());
    clock->advance_ms(1);
    clock->settle_workers();
    EXPECT_EQ(seen, std::vector<double>{100});
    clock->advance_ms(250);  // one due time passed: one reaction, at the clock's time
    clock->settle_workers();
    EXPECT_EQ(seen, (std::vector<double>{100, 350}));
    const int before = wakes.load();
    clock->wake_workers();  // a word without a due time: woken, nothing done
    clock->settle_workers();
    EXPECT_EQ(wakes.load(), before + 1);
    EXPECT_EQ(seen.size(), 2u);
    // The clock ends: the worker is told to stop, and the end waits for it.
    clock.reset();
    worker.join();
}

TEST(SystemClock, IsMonotonic) {
    Clock& clock = system_clock();
    double a = clock.now_ms();
    double b = clock.now_ms();
    EXPECT_LE(a, b);
}

}  // namespace
}  // namespace kg::platform
