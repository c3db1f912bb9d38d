// Recalculation: brings the stored values of a workbook's formula cells up to
// date after an edit and places the arrays formulas spill.
//
// Evaluation is demand-driven: the cells of a pass are evaluated in (sheet,
// row, col) order and a formula that reads another cell due in the pass
// evaluates it on the spot (RecalcHost), so there is no separate topological
// sort; cycles are found when a cell is reached again while it runs.
//
// With CELLFORGE_PROFILE set (to anything) every pass prints its timing lines
// on standard error, and recalc_cells a summary line.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "components/calc/recalc/cell_key.h"
#include "components/calc/recalc/dependency_graph.h"
#include "components/calc/recalc/recalc_host.h"

namespace kg::sheet {

struct Workbook;

inline constexpr std::uint64_t kIterationStepBudget = 10'000'000;

// The sorted closure of the last recalc_cells, kept for the same seeds over
// the same graph version: typing into one cell again and again walks the
// graph once.
struct ClosureMemo {
    std::uint64_t graph_version = 0;  // 0: nothing kept
    std::vector<CellKey> seeds;
    std::vector<CellKey> closure;  // sorted, without repeats
};

// The recalculation state of one open document.
struct CalcEngine {
    // Where the passes met a cycle, in the order met: a whole calculation's,
    // then kept up by the passes of each edit for the cells they reach.
    std::vector<CellKey> circular_cells;
    DependencyGraph graph;
    std::uint64_t random_state = 0x9E3779B97F4A7C15ull;
    std::uint64_t last_formula_count = 0;
    // The evaluation steps iterative calculation may spend in one pass after
    // its first round (as much as one evaluation may spend, under a second of
    // work): a hostile iteration limit then costs no more than that.
    std::uint64_t iteration_step_budget = kIterationStepBudget;
    // The steps and the result memory one pass may spend over all its
    // formulas (RecalcHost::set_budgets).
    std::uint64_t pass_step_budget = kMaxPassSteps;
    std::uint64_t pass_result_bytes = kMaxPassResultBytes;
    ClosureMemo closure_memo;
    // The formulas the last recalculation cut short with #CALC! because its
    // passes had spent their step budget (kMaxPassSteps); 0 when none.
    std::uint64_t formulas_over_budget = 0;
    // The evaluation steps the last recalculation's passes spent (each pass
    // bounded by pass_step_budget on its own).
    std::uint64_t steps_spent = 0;
    // Set once nobody wants the result any more (a document closed while
    // its open's recalculation runs on a worker): the passes spend no more
    // steps, the formula running ends at its next budget point and those
    // left in #CALC!, and the recalculation ends soon.
    std::shared_ptr<const std::atomic<bool>> stop;
};

// Rebuilds the graph and recalculates every formula cell (whatever the
// calculation mode); a formula whose text does not parse shows #NAME?.
void recalc_full(CalcEngine& engine, Workbook& workbook);
// The same values, for a workbook that is written and then dropped (a
// conversion): the graph, which only later edits read, is built only when
// the passes need it to place arrays, and is otherwise left empty.
void recalc_full_values(CalcEngine& engine, Workbook& workbook);
// Recalculates what the changed cells affect (in Manual mode only the
// changed cells themselves).
void recalc_cells(CalcEngine& engine, Workbook& workbook, const std::vector<CellKey>& changed);
// As recalc_cells, but the passes run here only while what they would
// evaluate costs at most `work_bound` (closure_work): past it the graph has
// followed the edit (as recalc_cells leaves it) and the cells the passes
// would have started from are returned, unevaluated, for recalc_write_back
// elsewhere (the window hands them to a worker). Empty when they ran here.
std::vector<CellKey> recalc_cells_within(CalcEngine& engine, Workbook& workbook, const std::vector<CellKey>& changed,
                                         std::uint64_t work_bound);
// An estimate of what evaluating `cells` of `workbook` costs: one for each
// formula cell and one for each cell its formula reads, a large area cut at
// the sheet's last used row and column as the evaluator cuts it (a whole
// column of a short list counts the list); a total of one column (SUM,
// COUNT, AVERAGE of it alone) counts only the rows no total from the same
// first row reached before, as the pass carries its running totals on
// (SUM($A$1:A9) filled down, or B1/SUM($B$1:$B$99) down a column); the
// exact lookups into one table written with "$" on every side
// (VLOOKUP(x, $C$1:$D$5000, 2, FALSE) down a column) count one walk of the
// table and of its answer column, then one probe each, as the pass answers
// them from the table's shared index; both are shared only while the
// pass's caches hold at most their 4,000,000 cells, past which each formula
// counts its whole area. ROW and COLUMN of a reference count the numbers
// they make, one a line of it. The count stops once it passes `stop_above`.
std::uint64_t closure_work(const DependencyGraph& graph, const Workbook& workbook, std::span<const CellKey> cells,
                           std::uint64_t stop_above);
// After rows or columns were inserted or deleted (the cells moved, every
// formula rewritten, the moves listed in the order made): the graph follows
// the moves, and only what they can change is recalculated: the formulas
// whose reads a move cut, grew or spread apart, those reading positions or
// formula texts, the `changed` cells, what depends on them, and the
// volatile cells. False, with nothing done, when the workbook needs
// recalc_full instead: Manual or iterative calculation, a cycle met by the
// last pass, or spilled arrays on a moved sheet.
bool recalc_after_line_moves(CalcEngine& engine, Workbook& workbook, const std::vector<LineMove>& moves,
                             const std::vector<CellKey>& changed);
// The formula cells whose values follow which rows show: those calling
// SUBTOTAL or AGGREGATE, the functions that skip hidden or filtered rows
// (sorted). None when a defined name's formula may call one: the cells
// reading such a name are not told by their own trees.
std::optional<std::vector<CellKey>> formulas_reading_row_visibility(const Workbook& workbook);
// After rows were hidden or shown (a filter applied or cleared, rows hidden
// by hand) and the `changed` cells edited: only what that can change is
// recalculated: the formulas reading row visibility, the `changed` cells,
// what depends on them, and the volatile cells. False, with nothing done,
// when the workbook needs recalc_full instead: Manual or iterative
// calculation, a cycle met by the last pass, formulas cut short by the
// last recalculation's budget, or a defined name calling those functions.
bool recalc_after_rows_shown(CalcEngine& engine, Workbook& workbook, const std::vector<CellKey>& changed);
// Up to eight evaluation passes over `cells` and what they turn up, writing
// results and spills into the workbook.
void recalc_write_back(CalcEngine& engine, Workbook& workbook, std::vector<CellKey> cells);
// The registered seeds, every formula cell that depends on a seed directly
// or indirectly, and every volatile cell (unordered).
std::vector<CellKey> affected_closure(const CalcEngine& engine, const std::vector<CellKey>& seeds);

// "Circular References: Sheet1!A1" for the first cell of the last pass that
// met a cycle; empty when there was none.
std::string circular_reference_status(const CalcEngine& engine, const Workbook& workbook);
// "Calculation stopped: ..." when the last recalculation cut formulas short
// for the work it had done; empty otherwise.
std::string calculation_budget_status(const CalcEngine& engine);

}  // namespace kg::sheet
