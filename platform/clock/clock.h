// The clock the add-in and its stand-ins read: a monotonic millisecond clock
// for timing steps and timers, and the wall clock for log time stamps. Code
// takes a Clock& so that tests can hand it a TestClock and move time by hand.
//
// Background threads (workers) wait on the clock: until it reads a deadline
// or until another thread wakes them, whichever comes first. Wakes are
// counted: a worker reads `wake_count()` before it looks for work and passes
// it to `wait_for_wake`, which returns at once when a wake came in between,
// so none is lost. On a TestClock the workers move only with the clock and
// their wakes, and `settle_workers()` returns once every worker waits with
// nothing due: a test that moves the clock and then settles sees every
// worker's reaction, whatever the scheduling.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace kg::platform {

class Clock {
public:
    Clock() = default;
    // A copy is a clock of its own: no worker waits on it.
    Clock(const Clock&) : waits_(std::make_unique<WorkerWaits>()) {}
    Clock& operator=(const Clock&) { return *this; }
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock, as a floating-point number (the
    // performance counter's resolution is kept).
    virtual double now_ms() const = 0;
    // The wall clock, for time stamps people read.
    virtual std::chrono::system_clock::time_point wall_now() const = 0;
    // Waits `ms` milliseconds of this clock (a caller polling for something
    // another program does). The machine's clock sleeps; a TestClock moves on
    // at once, so polls run in no wall time. Workers wait with
    // `wait_for_wake` instead: they never move the clock.
    virtual void sleep_ms(double ms);

    // A worker is counted from before its thread starts (so that a settle
    // right after the start waits for it) until it ends.
    void worker_begins() const;
    void worker_ends() const;
    std::uint64_t wake_count() const;
    // Wakes every waiting worker.
    void wake_workers() const;
    // Waits until a wake came after `seen` was read or the clock reads
    // `deadline_ms` (none: no deadline). False when the clock is closing:
    // the worker must end and touch the clock no more (but `worker_ends`).
    bool wait_for_wake(std::uint64_t seen, std::optional<double> deadline_ms) const;
    // Returns once every counted worker waits with nothing due (at most
    // 30 s of the machine's time, a guard against a hung worker). At once on
    // a clock that is not moved by hand.
    void settle_workers() const;

protected:
    // A clock moved by hand: its waiting workers see time only through
    // `move_time`, and `settle_workers` waits for them.
    virtual bool moves_by_hand() const { return false; }
    // Runs `move` (which changes what now_ms() reads) under the workers'
    // lock and wakes the workers whose deadline came.
    template <class F>
    void move_time(F&& move) {
        {
            std::lock_guard lock(waits_->mutex);
            move();
        }
        waits_->changed.notify_all();
    }
    // The clock ends: waiting workers are told to end, and this returns once
    // every counted worker has ended. A clock with workers calls it first
    // thing in its destructor.
    void close_workers();

private:
    struct Waiter {
        std::uint64_t seen = 0;
        std::optional<double> deadline_ms;
    };
    struct WorkerWaits {
        std::mutex mutex;
        std::condition_variable changed;
        std::uint64_t wakes = 0;
        std::size_t workers = 0;
        bool closing = false;
        std::list<Waiter> waiting;
    };
    bool waiter_due(const Waiter& w) const;
    std::unique_ptr<WorkerWaits> waits_ = std::make_unique<WorkerWaits>();
};

// The machine's clocks.
class SystemClock final : public Clock {
public:
    double now_ms() const override;
    std::chrono::system_clock::time_point wall_now() const override;
};

// A clock that moves only when told to. Starts at 0 ms on the monotonic clock
// and at the given wall time (default 2024-01-01T00:00:00Z). Its readings
// and moves may come from any thread.
class TestClock final : public Clock {
public:
    explicit TestClock(std::chrono::system_clock::time_point wall =
                           std::chrono::system_clock::time_point(std::chrono::seconds(1704067200)));
    TestClock(const TestClock& other);
    TestClock& operator=(const TestClock& other);
    ~TestClock() override;
    double now_ms() const override { return now_ms_.load(); }
    std::chrono::system_clock::time_point wall_now() const override {
        return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(wall_.load()));
    }
    // Moves both clocks forward by `ms` milliseconds (negative values are ignored).
    void advance_ms(double ms);
    void sleep_ms(double ms) override { advance_ms(ms); }

protected:
    bool moves_by_hand() const override { return true; }

private:
    std::atomic<double> now_ms_{0.0};
    std::atomic<std::chrono::system_clock::duration::rep> wall_;
};

// The process's system clock.
Clock& system_clock();

}  // namespace kg::platform
