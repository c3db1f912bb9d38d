// The program's request to stop: a close signal (the session ending, a
// terminal's Ctrl+C) asks the whole process to end. Its handler sets the
// request (a lock-free store, safe in a signal handler); work that can run
// long checks it where it checks its budgets and ends early, so the
// program's loop reaches its end promptly and closes cleanly. Nothing
// clears it: once asked, the process is on its way out.
#pragma once

namespace kg {

void request_program_stop() noexcept;
bool program_stop_requested() noexcept;

}  // namespace kg
