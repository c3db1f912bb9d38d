/*
 * Keeps a list of timers for each thread and calls the procedures of those that are due. Setting,
 * killing and running touch only the calling thread's list and so take no lock; the clock and the
 * id counter are shared by all threads and are atomic. Due times are absolute readings of the
 * message clock.
 */
#include "platform/window/message_loop.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace kg::platform::window {

namespace {

struct Timer {
    TimerId id = 0;
    TimerProc proc = nullptr;
    double interval_ms = 0;
    double due_ms = 0;
    std::uint64_t order = 0;  // ties of due times run in the order set
};

// Only the pointer is kept, so a clock set here must outlive its use by every thread.
std::atomic<const Clock*> g_clock{nullptr};
// One counter for all threads, so a thread's KillTimer does not match another thread's timer by
// its id.
std::atomic<TimerId> g_next_id{1};

struct ThreadTimers {
    std::vector<Timer> timers;
    std::uint64_t next_order = 0;
};

ThreadTimers& thread_timers() {
    thread_local ThreadTimers t;
    return t;
}

double now_ms() {
    const Clock* c = g_clock.load();
    return (c ? *c : system_clock()).now_ms();
}

}  // namespace

TimerId SetTimer(std::uint32_t ms, TimerProc proc) {
    ThreadTimers& t = thread_timers();
    Timer timer{.id = g_next_id.fetch_add(1), .proc = proc, .interval_ms = double(ms),
                .due_ms = now_ms() + double(ms), .order = t.next_order++};
    t.timers.push_back(timer);
    return timer.id;
}

bool KillTimer(TimerId id) {
    auto& timers = thread_timers().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.id == id; });
    if (it == timers.end()) return false;
    timers.erase(it);
    return true;
}

void set_message_clock(const Clock* clock) { g_clock.store(clock); }

double message_clock_now_ms() { return now_ms(); }

const Clock& message_clock() {
    const Clock* c = g_clock.load();
    return c ? *c : system_clock();
}

int run_due_timers() {
    int ran = 0;
    // Each procedure may set or kill timers: look for the next due one anew.
    // A repeating timer is moved past now before its procedure runs, so one
    // run calls it at most once.
    for (;;) {
        auto& timers = thread_timers().timers;
        const double now = now_ms();
        auto due = timers.end();
        for (auto it = timers.begin(); it != timers.end(); ++it) {
            if (it->due_ms > now) continue;
            // The earliest due time wins; equal times go to the lower order number.
            if (due == timers.end() || it->due_ms < due->due_ms ||
                (it->due_ms == due->due_ms && it->order < due->order))
                due = it;
        }
        if (due == timers.end()) break;
        // Copied out because the procedure may set or kill timers, which can move or erase the
        // entry `due` points at.
        const TimerId id = due->id;
        const TimerProc proc = due->proc;
        // Counted from now, not from the missed due time: a 50 ms timer due at 100 and run at 230
        // is next due at 280, and the turns at 150 and 200 are not made up. The minimum of 1 moves
        // a 0 ms timer past now too.
        due->due_ms = now + std::max(due->interval_ms, 1.0);
        due->order = thread_timers().next_order++;
        ++ran;
        try {
            if (proc) proc(id);
        } catch (...) {
        }
        if (ran > 10000) break;  // a procedure that keeps setting due timers
    }
    return ran;
}

std::optional<double> next_timer_due_ms() {
    std::optional<double> next;
    for (const Timer& t : thread_timers().timers)
        if (!next || t.due_ms < *next) next = t.due_ms;
    return next;
}

std::size_t pending_timers() { return thread_timers().timers.size(); }

std::size_t kill_thread_timers() {
    auto& timers = thread_timers().timers;
    const std::size_t n = timers.size();
    timers.clear();
    return n;
}

}  // namespace kg::platform::window
