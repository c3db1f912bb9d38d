// The program's request to stop: a close signal (the session ending, a
// terminal's Ctrl+C) asks the whole process to end. Its handler sets the
// request (a lock-free store, safe in a signal handler); work that can run
// long checks it where it checks its budgets and ends early, so the
// program's loop reaches its end promptly and closes cleanly. Nothing
// clears it: once asked, the process is on its way out.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kg {

void request_program_stop() noexcept;
bool program_stop_requested() noexcept;

// The long loops that look at the request at their budget points: a file's
// read (its rows), a paste (its cells), a sort (between its steps), a
// formula's evaluation (every 65,536 of its steps, and of the cells an
// array's builder makes or a walk over an array reads), a fill (its cells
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
// The stop of the calculation running on this thread while the scope lives
// (a recalculation on a worker whose result nobody waits for any more, its
// flag set by the window): the formula budget points look at it as well as
// at the program's request. Scopes nest; null for none.
class ScopedCalculationStop {
public:
    explicit ScopedCalculationStop(const std::atomic<bool>* stop) noexcept;
    ~ScopedCalculationStop();
    ScopedCalculationStop(const ScopedCalculationStop&) = delete;
    ScopedCalculationStop& operator=(const ScopedCalculationStop&) = delete;

private:
    const std::atomic<bool>* outer_;
};
// A budget point of a formula's evaluation (BudgetPoint::Formula): whether
// the program or the calculation running on this thread is asked to stop.
bool formula_stop_at_point() noexcept;
// The same, without a budget point (no hook called): for a step that ended
// in #CALC! to tell whether a point within it saw the stop.
bool formula_stop_requested() noexcept;
// The long loops of one evaluation (an array's builder, a walk over an
// array's cells) look at the stop once every this many cells: a relaxed
// load that costs nothing next to the cells' own work.
inline constexpr std::uint64_t kCellsPerFormulaStopPoint = 65536;
// The budget point of the k-th cell (from 0) of such a loop: whether the
// evaluation is asked to stop there; false between points.
inline bool formula_stop_at_cell(std::uint64_t k) noexcept {
    return (k + 1) % kCellsPerFormulaStopPoint == 0 && formula_stop_at_point();
}
// "file-read", "paste", "sort", "formula", "fill", "replace" and back.
std::string_view budget_point_name(BudgetPoint where) noexcept;
std::optional<BudgetPoint> budget_point_from_name(std::string_view name) noexcept;

}  // namespace kg
