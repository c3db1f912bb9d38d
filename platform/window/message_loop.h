// This thread's message loop, as far as the add-in needs it today: thread
// timers (a timer without a window, whose procedure the loop calls when the
// timer is due) on an injectable clock. A timer repeats every `ms` until it
// is killed, as the system's does; a procedure that wants one shot kills its
// own timer first. Timers belong to the thread that set them; the loop runs
// only that thread's.
//
// A shared library: the program that runs the loop and the libraries it
// loads set and run the same thread's timers.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock/clock.h"

namespace kg::platform::window {

using TimerId = std::uintptr_t;
using TimerProc = void (*)(TimerId id);

// Starts a thread timer due `ms` milliseconds from now (0: at the loop's
// next run); its id, never 0.
TimerId SetTimer(std::uint32_t ms, TimerProc proc);
// False when this thread has no such timer.
bool KillTimer(TimerId id);

// The clock the timers of every thread read; null: the machine's.
void set_message_clock(const Clock* clock);

// Now on the message clock, in milliseconds.
double message_clock_now_ms();
// The message clock itself (the machine's when none is set): background
// threads that post to a thread's windows wait on it.
const Clock& message_clock();

// Runs this thread's timers that are due now, earliest first (a timer set
// by a procedure runs in the same run when it is already due); how many
// procedures ran. A procedure's failure is its own: the loop catches and
// drops it, as the system drops a failure of a timer procedure.
int run_due_timers();
// When this thread's next timer is due, on the message clock; none without one.
std::optional<double> next_timer_due_ms();
// This thread's timers not yet killed.
std::size_t pending_timers();
// Kills every timer of this thread (a loop that ends); how many there were.
std::size_t kill_thread_timers();

}  // namespace kg::platform::window
