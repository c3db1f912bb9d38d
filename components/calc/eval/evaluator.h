// The formula evaluator: the value of one parsed formula at one cell of a
// workbook. It never writes to the workbook and keeps nothing between
// evaluations; everything it reads goes through an EvalHost.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/stop_request.h"
#include "components/calc/eval/eval_types.h"
#include "components/model/formula/expr.h"

namespace kg::sheet {

struct Workbook;

// ---- entry points
// Evaluates the tree at (sheet, row, col) with a fresh WorkbookEvalHost (the
// clock read once, random numbers from a fixed seed) and dereferences the
// result. Runs on the caller's thread: callers with little stack use
// run_with_eval_stack.
Value evaluate_expr_at(const Workbook& workbook, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                       const Expr& expr);
// One leading "=" removed, parsed and evaluated; a text that does not parse
// gives #NAME?.
Value evaluate_formula_text_at(const Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                               std::uint32_t col, std::string_view text);
// The same within what is left of a budget shared by many evaluations (the
// formulas of a drawing's conditional formats): the evaluation may spend
// at most `steps_left` (and its own limit), which is lowered by what it
// spent, reading the text a step for every kParseBytesPerStep bytes; an
// evaluation cut short by it gives #CALC!.
inline constexpr std::uint64_t kParseBytesPerStep = 8;
// Charges the reading of a formula text of `bytes` bytes to the budget:
// false, with the budget spent, when it does not cover it (the text then
// gives #CALC!).
bool charge_formula_reading(std::size_t bytes, std::uint64_t& steps_left);
Value evaluate_formula_text_at(const Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                               std::uint32_t col, std::string_view text, std::uint64_t& steps_left);
// The same for a tree already parsed (its reading charged by the caller).
// `spent`, when given, tells whether the evaluation ran out of its budget:
// its #CALC! is then the budget's, not the tree's value.
Value evaluate_expr_at(const Workbook& workbook, std::uint64_t sheet, std::uint32_t row, std::uint32_t col,
                       const Expr& expr, std::uint64_t& steps_left, bool* spent = nullptr);

// ---- the steps every part of the evaluator uses
EvalResult eval_expr(EvalContext& context, const Expr& expr);
// eval_expr then deref_result.
Value eval_to_value(EvalContext& context, const Expr& expr);
// deref_result(eval_expr(...)) with numbers, value operators, IF, ROW() and
// MOD taken in direct steps: the same value, reads and step charges.
Value eval_formula_value(EvalContext& context, const Expr& expr);
// eval_formula_value of a whole formula: an allocation that fails inside it
// (memory the budgets did not foresee) gives #CALC! with the budget spent,
// never an exception out of the evaluation.
Value eval_value_or_calc(EvalContext& context, const Expr& expr);
// A value stays; a lambda gives #CALC!; a reference with one area its value,
// with zero or several areas #VALUE!.
Value deref_result(EvalContext& context, const EvalResult& result);
// One cell's value, or an Array of the area (cut to the used extent when it
// has more than 16,384 cells, the array's tail then keeping the area's size;
// more than 16,000,000 cells give #NUM!). The read is charged a step per
// cell read; with ByCall, an array the host kept for the pass is charged
// nothing here and listed in the context's kept_reads instead, for the
// registry call it is an argument of to charge what it walked of it
// (settle_kept_reads).
enum class KeptCharge : std::uint8_t { Now, ByCall };
Value read_area_value(EvalContext& context, const Area& area, KeptCharge kept_charge = KeptCharge::Now);
// The area ended at the sheet's last used row and column, never before its
// own start; a sheet without used cells leaves its top-left cell. Only for
// reading values: what asks for a reference's shape (ROW, COLUMN, ROWS,
// COLUMNS) sees the whole reference, so unrelated data cannot change it.
Area clip_to_used_extent(EvalContext& context, const Area& area);
// The number of the area's cells read_area_value leaves out (all empty).
std::uint64_t cells_cut_from_area(EvalContext& context, const Area& area);
// Arithmetic and comparison of two values by binary operator code 0..11,
// element-wise over arrays. Arrays that stand for areas of one size (see
// ArrayTail) meet cell for cell over the larger block, and the result's
// tail is the operator on their tails' values.
Value combine_values(EvalContext& context, int op, const Value& left, const Value& right);
// A finite number as a Number (-0 as +0), anything else #NUM!. Inline:
// every arithmetic operator's result passes through it.
inline Value numeric_result(double x) {
    if (!std::isfinite(x)) return Value::error(CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}
// Charges n steps to the evaluation's budget (kMaxEvalSteps); false once the
// budget is spent. Builders of arrays charge their cells before they build.
// Inline: every node evaluated charges a step. Each time the count passes a
// multiple of 65,536 is a budget point: a program asked to stop (a close
// signal), or a calculation nobody waits for any more, spends the rest of
// the budget there, so one long formula ends in #CALC! within that many
// steps rather than at its ten millionth.
inline constexpr unsigned kStepsPerStopPointShift = 16;
inline bool budget_spent(const EvalContext& context) { return context.steps > context.step_budget; }
inline bool charge_steps(EvalContext& context, std::uint64_t n) {
    const std::uint64_t budget = context.step_budget;
    const std::uint64_t before = context.steps;
    const std::uint64_t left = budget - std::min(before, budget);
    context.steps = n > left ? budget + 1 : before + n;
    if (((before ^ context.steps) >> kStepsPerStopPointShift) != 0 && !budget_spent(context) &&
        formula_stop_at_point())
        context.steps = budget + 1;
    return !budget_spent(context);
}
// The budget point of the k-th cell (from 0) an array builder or a walk
// over an array's cells makes, the steps for them charged up front: asked
// to stop there, the evaluation spends the rest of its budget (and ends in
// #CALC!, as at a point of charge_steps).
inline bool stop_seen_at_cell(EvalContext& context, std::uint64_t k) {
    if (!formula_stop_at_cell(k)) return false;
    context.steps = context.step_budget + 1;
    return true;
}
// Charges the bytes of a text built into an array; once past the text
// budget the step budget is spent as well. False once spent.
inline bool charge_text_bytes(EvalContext& context, std::uint64_t n) {
    const std::uint64_t left = context.text_byte_budget - std::min(context.text_bytes, context.text_byte_budget);
    if (n > left) {
        context.text_bytes = context.text_byte_budget;
        context.steps = context.step_budget + 1;
        return false;
    }
    context.text_bytes += n;
    return !budget_spent(context);
}
// charge_text_bytes of a value just built: a text no other value shares
// (one this evaluation made), nothing for any other value.
inline bool charge_built_text(EvalContext& context, const Value& v) {
    if (!v.is_text() || v.shared_text().use_count() > 1) return !budget_spent(context);
    return charge_text_bytes(context, v.as_text().size());
}

// ---- dependencies
struct ExprReferences {
    std::vector<Area> areas;
    bool is_volatile = false;
    bool reads_position = false;  // ROW, COLUMN, ADDRESS, FORMULATEXT and the like
    bool spans_sheets = false;    // a 3-D reference ("Sheet1:Sheet3!A1")
};
// The areas a formula may read and whether it must run on every
// recalculation (names, table references, volatile and unknown functions);
// whether its result may change when cells move although no read value does
// (functions of positions and formula texts), and whether it reads through a
// 3-D reference.
ExprReferences collect_expr_references(const Workbook& workbook, std::uint64_t sheet, const Expr& expr);
// The outermost calls of a tree (none inside another), in the order they
// stand, found in one walk, that each give one value wherever on its sheet
// the formula stands, a value and never a reference: worksheet functions
// of the registry (none of the evaluator's own forms, which may give
// references) whose arguments hold no relative reference, name, table
// reference, "@", call of a lambda value, unknown function or function of
// the formula's place, the clock or random numbers, and no call spelled
// like a defined name. Such a call over a whole column is worked out once
// for every cell a rule formula is moved to.
std::vector<Expr*> calls_reading_no_position(const Workbook& workbook, Expr& tree);

// ---- clock and stack
// The system time in milliseconds since 1970 (fractions kept); 0 before 1970.
double now_unix_millis();
// The date-time serial of NOW at this moment: milliseconds / 86,400,000 +
// 25569; 46302.5 when the clock reads a time before 1970.
double clock_now_serial();

// The stack of deep evaluations. The deepest the nesting limit allows (400
// levels of calls, with a defined name parsed on the way) takes about 4 MiB
// in sanitizer builds; 64 MiB leaves room for costlier frames.
inline constexpr std::size_t kEvalStackBytes = std::size_t{64} << 20;
// Runs fn on a thread with kEvalStackBytes of stack and waits for it: on one
// such thread kept for the process (ended at exit), or on a fresh one while
// the kept thread is busy (a nested call, another thread's pass) or once it
// has ended; runs it on the calling thread when no such thread can be
// started.
void run_with_eval_stack(void (*fn)(void*), void* data);
template <class Fn>
void run_with_eval_stack(Fn&& fn) {
    run_with_eval_stack([](void* p) { (*static_cast<std::remove_reference_t<Fn>*>(p))(); },
                        const_cast<void*>(static_cast<const void*>(&fn)));
}

}  // namespace kg::sheet
