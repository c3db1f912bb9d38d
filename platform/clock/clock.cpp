#include "platform/clock/clock.h"

#include <algorithm>
#include <thread>

namespace kg::platform {

void Clock::sleep_ms(double ms) {
    if (ms > 0.0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

void Clock::worker_begins() const {
    std::lock_guard lock(waits_->mutex);
    ++waits_->workers;
}

void Clock::worker_ends() const {
    // Notified under the lock: once it is released, a closing clock may go.
    std::lock_guard lock(waits_->mutex);
    if (waits_->workers) --waits_->workers;
    waits_->changed.notify_all();
}

std::uint64_t Clock::wake_count() const {
    std::lock_guard lock(waits_->mutex);
    return waits_->wakes;
}

void Clock::wake_workers() const {
    {
        std::lock_guard lock(waits_->mutex);
        ++waits_->wakes;
    }
    waits_->changed.notify_all();
}

bool Clock::waiter_due(const Waiter& w) const {
    return waits_->closing || waits_->wakes != w.seen || (w.deadline_ms && now_ms() >= *w.deadline_ms);
}

bool Clock::wait_for_wake(std::uint64_t seen, std::optional<double> deadline_ms) const {
    std::unique_lock lock(waits_->mutex);
    const auto me = waits_->waiting.insert(waits_->waiting.end(), Waiter{seen, deadline_ms});
    // A settle waiting for this worker sees it waiting now.
    waits_->changed.notify_all();
    while (!waiter_due(*me)) {
        if (moves_by_hand() || !deadline_ms) {
            waits_->changed.wait(lock);
        } else {
            const double left = std::clamp(*deadline_ms - now_ms(), 0.0, 3.6e6);
            waits_->changed.wait_for(lock, std::chrono::duration<double, std::milli>(left));
        }
    }
    waits_->waiting.erase(me);
    return !waits_->closing;
}

void Clock::settle_workers() const {
    if (!moves_by_hand()) return;
    std::unique_lock lock(waits_->mutex);
    (void)waits_->changed.wait_for(lock, std::chrono::seconds(30), [&] {
        if (waits_->closing) return true;
        if (waits_->waiting.size() < waits_->workers) return false;
        return std::none_of(waits_->waiting.begin(), waits_->waiting.end(), [&](const Waiter& w) { return waiter_due(w); });
    });
}

void Clock::close_workers() {
    std::unique_lock lock(waits_->mutex);
    waits_->closing = true;
    waits_->changed.notify_all();
    (void)waits_->changed.wait_for(lock, std::chrono::seconds(30), [&] { return waits_->workers == 0; });
}

TestClock::TestClock(std::chrono::system_clock::time_point wall) : wall_(wall.time_since_epoch().count()) {}

TestClock::TestClock(const TestClock& other) : Clock(other), now_ms_(other.now_ms()), wall_(other.wall_.load()) {}

TestClock& TestClock::operator=(const TestClock& other) {
    move_time([&] {
        now_ms_ = other.now_ms();
        wall_ = other.wall_.load();
    });
    return *this;
}

TestClock::~TestClock() { close_workers(); }

void TestClock::advance_ms(double ms) {
    if (!(ms > 0.0)) return;
    move_time([&] {
        now_ms_ = now_ms_.load() + ms;
        wall_ = wall_.load() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double, std::milli>(ms))
                                   .count();
    });
}

}  // namespace kg::platform
