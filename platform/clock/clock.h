// The clock the add-in and its stand-ins read: a monotonic millisecond clock
// for timing steps and timers, and the wall clock for log time stamps. Code
// takes a Clock& so that tests can hand it a TestClock and move time by hand.
#pragma once

#include <chrono>
#include <cstdint>

namespace kg::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock, as a floating-point number (the
    // performance counter's resolution is kept).
    virtual double now_ms() const = 0;
    // The wall clock, for time stamps people read.
    virtual std::chrono::system_clock::time_point wall_now() const = 0;
    // Waits `ms` milliseconds of this clock (a caller polling for something
    // another program does). The machine's clock sleeps; a TestClock moves on
    // at once, so polls run in no wall time.
    virtual void sleep_ms(double ms);
};

// The machine's clocks.
class SystemClock final : public Clock {
public:
    double now_ms() const override;
    std::chrono::system_clock::time_point wall_now() const override;
};

// A clock that moves only when told to. Starts at 0 ms on the monotonic clock
// and at the given wall time (default 2024-01-01T00:00:00Z).
class TestClock final : public Clock {
public:
    explicit TestClock(std::chrono::system_clock::time_point wall =
                           std::chrono::system_clock::time_point(std::chrono::seconds(1704067200)));
    double now_ms() const override { return now_ms_; }
    std::chrono::system_clock::time_point wall_now() const override { return wall_; }
    // Moves both clocks forward by `ms` milliseconds (negative values are ignored).
    void advance_ms(double ms);
    void sleep_ms(double ms) override { advance_ms(ms); }

private:
    double now_ms_ = 0.0;
    std::chrono::system_clock::time_point wall_;
};

// The process's system clock.
Clock& system_clock();

}  // namespace kg::platform
