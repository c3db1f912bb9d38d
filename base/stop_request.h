// The program's request to stop: a close signal (the session ending, a
// terminal's Ctrl+C) asks the whole process to end. Its handler sets the
// request (a lock-free store, safe in a signal handler); work that can run
// long checks it where it checks its budgets and ends early, so the
// program's loop reaches its end promptly and closes cleanly. Nothing
// clears it: once asked, the process is on its way out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kg {

void request_program_stop() noexcept;
bool program_stop_requested() noexcept;

// The long loops that look at the request at their budget points: a file's
// read (its rows), a paste (its cells), a sort (between its steps), a
// formula's evaluation (every 65,536 of its steps), a fill (its cells
// written: fill down/right/up/left, autofill, a series; and the rows or
// columns whose format a fill of whole lines carries past the used cells)
// and a replace (the matches it finds and the cells it rewrites).
enum class BudgetPoint : std::uint8_t { FileRead, Paste, Sort, Formula, Fill, Replace };
// A budget point of a long loop: whether the program is asked to stop, the
// hook (when one is set) called first.
bool stop_at_budget_point(BudgetPoint where) noexcept;
// For the session tests: called at every budget point before the request
// is looked at (it may ask to stop, as a signal there would); null for none.
using BudgetPointHook = void (*)(BudgetPoint where) noexcept;
void set_budget_point_hook(BudgetPointHook hook) noexcept;
// "file-read", "paste", "sort", "formula", "fill", "replace" and back.
std::string_view budget_point_name(BudgetPoint where) noexcept;
std::optional<BudgetPoint> budget_point_from_name(std::string_view name) noexcept;

}  // namespace kg
