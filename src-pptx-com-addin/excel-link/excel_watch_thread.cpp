/*
 * Offers a check round to the overlay window at intervals and, when a request comes back, checks
 * the linked items on a background thread. Requests travel from the caller through the channel in
 * the sender slot, and statuses return through the results slot, with a posted message telling the
 * window when to look. Starting fills the sender slot and stopping empties it, and later starts
 * and sends test it. Closing the channel or its clock ends the loop at its next wait, so a round
 * already running finishes first.
 */
#include "src-pptx-com-addin/excel-link/excel_watch_thread.h"

#include <pthread.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/worker_threads.h"

namespace kg::addin::excel {

namespace win = platform::window;

// The request channel: first in, first out, unbounded; woken through the
// clock the thread waits on.
class WatchChannel {
public:
    WatchChannel(const platform::Clock& clock, std::function<std::uintptr_t()> overlay_window)
        : clock_(&clock), overlay_window_(std::move(overlay_window)) {}
    void send(WatchRequest request) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(request));
        }
        clock_->wake_workers();
    }
    // Ends the thread at its next wait (disconnection).
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        clock_->wake_workers();
    }
    bool closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }
    std::optional<WatchRequest> take() {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return std::nullopt;
        WatchRequest out = std::move(queue_.front());
        queue_.pop_front();
        return out;
    }
    const platform::Clock& clock() const { return *clock_; }
    std::uintptr_t overlay_window() const { return overlay_window_ ? overlay_window_() : 0; }

private:
    const platform::Clock* clock_;
    std::function<std::uintptr_t()> overlay_window_;
    std::mutex mutex_;
    std::deque<WatchRequest> queue_;
    bool closed_ = false;
};

namespace {

constexpr double kWatchThreadPeriodMs = kWatchIntervalMs;

// Process-wide, never freed: the thread may outlive every other part.
struct WatchShared {
    std::mutex sender_mutex;
    std::shared_ptr<WatchChannel> sender;
    std::mutex results_mutex;
    WatchResults results;
    std::atomic<std::uint64_t> rounds{0};
};
WatchShared& watch_shared() {
    // Initialised once even if two threads get here together. Held through a pointer, so no
    // destructor runs at process exit while the thread may still lock the mutexes.
    static WatchShared* const shared = new WatchShared;
    return *shared;
}

// Waits on the clock until it reads `deadline`; false when the clock or the
// channel closes.
bool watch_sleep_until(WatchChannel& channel, double deadline) {
    const platform::Clock& clock = channel.clock();
    for (;;) {
        // Read before the checks: a wake that comes between them and the wait changes the count,
        // and wait_for_wake is given the old one to compare with, so a close in that gap is not
        // slept through.
        const std::uint64_t seen = clock.wake_count();
        if (channel.closed()) return false;
        if (clock.now_ms() >= deadline) return true;
        if (!clock.wait_for_wake(seen, deadline)) return false;
    }
}

enum class WatchWait { request, none, closed };

WatchWait watch_wait_for_request(WatchChannel& channel, double deadline, std::optional<WatchRequest>& out) {
    const platform::Clock& clock = channel.clock();
    for (;;) {
        const std::uint64_t seen = clock.wake_count();
        // Closing wins over queued requests, which are then dropped. The queue is looked at before
        // the deadline, so a request already there is served even when the time is up.
        if (channel.closed()) return WatchWait::closed;
        if ((out = channel.take())) return WatchWait::request;
        if (clock.now_ms() >= deadline) return WatchWait::none;
        if (!clock.wait_for_wake(seen, deadline)) return WatchWait::closed;
    }
}

// Linux thread names hold 15 characters at most, and pthread_setname_np refuses longer ones; this
// one has 14.
constexpr const char* kExcelWatchThreadName = "kg-excel-watch";

bool watch_post(std::uintptr_t hwnd, std::uintptr_t phase) {
    return hwnd && win::PostMessage(win::Hwnd(hwnd), kExcelWatchMessage, phase, 0);
}

void run_excel_watch_thread(std::shared_ptr<WatchChannel> receiver) {
    pthread_setname_np(pthread_self(), kExcelWatchThreadName);
    excel_watch_thread_main(receiver);
    const platform::Clock& clock = receiver->clock();
    {
        // The clock closed: later starts make a new thread.
        WatchShared& shared = watch_shared();
        std::lock_guard lock(shared.sender_mutex);
        // After a stop and a new start the slot holds another channel, which this older thread has
        // to leave alone.
        if (shared.sender == receiver) shared.sender.reset();
    }
    receiver.reset();
    clock.worker_ends();
}

}  // namespace

void excel_watch_thread_main(const std::shared_ptr<WatchChannel>& receiver) {
    // On Windows the thread joins a single-threaded apartment here and
    // installs no message filter: a call a busy Excel rejects fails at once.
    const platform::Clock& clock = receiver->clock();
    // Kept from round to round and used by this thread alone, so it needs no lock.
    WatchCaches caches;
    WatchShared& shared = watch_shared();
    for (;;) {
        const std::uintptr_t hwnd = receiver->overlay_window();
        if (!watch_post(hwnd, 0)) {
            if (!watch_sleep_until(*receiver, clock.now_ms() + kWatchThreadPeriodMs)) return;
            continue;
        }
        std::optional<WatchRequest> request;
        const WatchWait waited = watch_wait_for_request(*receiver, clock.now_ms() + kWatchThreadPeriodMs, request);
        if (waited == WatchWait::closed) return;
        if (waited == WatchWait::none) continue;
        const double t0 = clock.now_ms();
        // A failed round is logged and the watch goes on with the next one.
        (void)run_thread_body(kExcelWatchThreadName, [&] {
            WatchResults results = check_watch_round(request->items, request->folder, request->declined, caches);
            shared.rounds.fetch_add(1);
            {
                std::lock_guard lock(shared.results_mutex);
                // Replaces statuses nobody has taken, so only the latest round is kept. The lock
                // ends before phase 1 is posted, so the window finds them in place.
                shared.results = std::move(results);
            }
            (void)watch_post(receiver->overlay_window(), 1);
        });
        // Measured from t0, not from the end of the round: with a 3000 ms period, a round that
        // took 1200 ms is followed by 1800 ms of sleep, and one that took 4000 ms by none.
        if (!watch_sleep_until(*receiver, t0 + kWatchThreadPeriodMs)) return;
    }
}

void start_excel_watch(std::function<std::uintptr_t()> overlay_window) {
    WatchShared& shared = watch_shared();
    std::shared_ptr<WatchChannel> channel;
    {
        std::lock_guard lock(shared.sender_mutex);
        if (shared.sender) return;
        channel = std::make_shared<WatchChannel>(win::message_clock(), std::move(overlay_window));
        shared.sender = channel;
    }
    // Counted here and not on the new thread, so the clock knows of the worker before
    // start_excel_watch returns; run_excel_watch_thread gives the count back as its last step.
    channel->clock().worker_begins();
    try {
        start_worker_thread(kExcelWatchThreadName, [channel] { run_excel_watch_thread(channel); });
    } catch (const std::system_error& e) {
        channel->clock().worker_ends();
        write_log("WARN", std::string("excel watch: thread not started: ") + e.what());
    }
}

void stop_excel_watch() {
    WatchShared& shared = watch_shared();
    std::shared_ptr<WatchChannel> channel;
    {
        std::lock_guard lock(shared.sender_mutex);
        channel = std::exchange(shared.sender, nullptr);
    }
    if (channel) channel->close();
}

bool excel_watch_started() {
    WatchShared& shared = watch_shared();
    std::lock_guard lock(shared.sender_mutex);
    return bool(shared.sender);
}

bool send_watch_request(WatchRequest request) {
    WatchShared& shared = watch_shared();
    std::lock_guard lock(shared.sender_mutex);
    if (!shared.sender) return false;
    // Sent while sender_mutex is held, so a stop cannot close the channel in between. The lock
    // order is sender_mutex, then the channel's own mutex.
    shared.sender->send(std::move(request));
    return true;
}

WatchResults take_watch_results() {
    WatchShared& shared = watch_shared();
    std::lock_guard lock(shared.results_mutex);
    return std::exchange(shared.results, {});
}

std::uint64_t excel_watch_rounds() { return watch_shared().rounds.load(); }

}  // namespace kg::addin::excel
