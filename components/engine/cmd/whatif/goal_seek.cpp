// Goal seek: a secant search on a private what-if copy for the value of one
// constant cell at which one formula cell reaches a target; the best point
// found is written back in one edit, converged or not.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/unicode_text.h"
#include "components/core/cell_input.h"
#include "components/engine/cmd/support/whatif/what_if_eval.h"
#include "components/engine/cmd/whatif/whatif_commands.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kGoalSeek = "data.goalSeek";
// A ceiling on the caller's limit, since each iteration costs a full what-if evaluation.
constexpr std::uint32_t kMaxGoalSeekIterations = 10'000;
constexpr double kDefaultTolerance = 0.001;

bool finite(double v) { return std::isfinite(v); }

// A Number for a finite x (minus zero made zero), else #NUM!.
Value trial_value(double x) {
    if (!finite(x)) return Value::error(CellError::Num);
    return Value::number(x == 0.0 ? 0.0 : x);
}

}  // namespace

// Shared by goal seek and the data table. It splits off a sheet name, resolves the sheet and then
// parses the address, and it fails with no workbook before it looks at the key, so callers may
// dereference the active document after a success.
kg::Result<WhatIfCell, CmdError> read_cell_arg(const Engine& engine, const kg::Json& args, std::string_view key,
                                               std::string_view command) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::optional<std::string_view> text = arg_str(args, key);
    if (!text) return CmdError::invalid_params_owned(command, "missing `" + std::string(key) + "`");
    const auto [sheet_name, address] = split_sheet_qualified_ref(*text);
    auto sheet = resolve_sheet_name(*doc->workbook, doc->workbook->active_sheet, sheet_name, command);
    if (!sheet.ok()) return std::move(sheet).error();
    const std::optional<A1CellParse> cell = parse_cell_ref_a1(trim_unicode_space(address));
    // Text left over after the cell makes the argument invalid, so a range such as A1:B2 is
    // refused rather than cut down to A1.
    if (!cell || !cell->rest.empty()) {
        return CmdError::invalid_params_owned(command, "`" + std::string(key) + "` is not a cell: `" + std::string(*text) + "`");
    }
    return WhatIfCell{*sheet, cell->row, cell->col};
}

// Looks for a zero of `f`, which may return NaN where it has no value. It runs secant steps until
// two neighbouring points differ in sign, then keeps that bracket and mixes secant steps with
// bisection. The result is the best point seen, not the last one tried.
GoalSeekOutcome goal_seek_solve(double x0, const std::function<double(double)>& f, std::uint32_t limit_in,
                                double tolerance) {
    // Zero, negative, NaN and infinite tolerances all fall back to the default; NaN fails the `>
    // 0` test.
    const double tol = tolerance > 0 && finite(tolerance) ? tolerance : kDefaultTolerance;
    const std::uint32_t limit = std::min(limit_in, kMaxGoalSeekIterations);
    if (!finite(x0)) x0 = 0;
    const double f0 = f(x0);
    if (finite(f0) && std::fabs(f0) <= tol) return {x0, f0, 0, true};
    // The second point lies 1% above the first: 200 gives 202 and -50 gives -49.5. Zero needs its
    // own step, because 1% of it would give the same point again.
    const double x1 = x0 == 0 ? 0.01 : x0 + 0.01 * std::fabs(x0);
    const double f1 = f(x1);
    GoalSeekOutcome out;
    out.iterations = 1;
    double best_x = x0;
    double best_f = f0;
    // Keeps the point with the smallest finite residual. The first finite residual replaces a NaN
    // one, and on a tie the earlier point stays.
    const auto consider = [&](double x, double fx) {
        if (finite(fx) && (!finite(best_f) || std::fabs(fx) < std::fabs(best_f))) {
            best_x = x;
            best_f = fx;
        }
    };
    consider(x1, f1);
    // The probe at `x1` counts as iteration 1 and is made whatever the limit is; a limit of 0 or 1
    // ends the search there.
    if (limit >= 2) {
        double xp = x0, fp = f0, xc = x1, fc = f1;
        bool bracket = false;
        double g = 0, h = 0, fb = 0, i = 0;  // the bracket [g, fb] with the residuals h at g and i at fb
        std::uint32_t stalls = 0;
        while (true) {
            if (finite(fc) && std::fabs(fc) <= tol) break;
            // Opposite signs at two neighbouring points mean that a continuous function has a zero
            // between them. From here on the search stays inside these ends.
            if (!bracket && finite(fp) && finite(fc) && ((fp < 0) != (fc < 0))) {
                bracket = true;
                g = xp;
                h = fp;
                fb = xc;
                i = fc;
            }
            double c = std::numeric_limits<double>::quiet_NaN();
            if (finite(fp) && finite(fc) && fc != fp) c = xc - fc * (xc - xp) / (fc - fp);
            if (bracket) {
                // A NaN `c` fails both comparisons, so a failed secant step falls through to the
                // midpoint like one that lands outside. Two poor shrinks in a row also force the
                // midpoint.
                const bool inside = c > std::min(g, fb) && c < std::max(g, fb);
                if (stalls >= 2 || !inside) c = (g + fb) / 2;
            } else {
                const double dx = xc - xp;
                if (!finite(fc)) {
                    // The last step reached a point without a usable residual, so go halfway back
                    // towards the previous one.
                    c = (xp + xc) / 2;
                } else if (!finite(c)) {
                    // No slope is available, because the residuals are equal or the earlier one is
                    // not finite. Go on in the same direction by twice the step: 200 then 202
                    // leads to 206.
                    c = xc + 2 * dx;
                } else {
                    // Caps how far a nearly flat slope can throw the next point. For 2x = 10 from
                    // 1, the points 1 and 1.01 put the secant at 5, but the cap is 100 * 0.01 + 1
                    // = 2, so 3.01 is tried first; the next step then reaches 5.
                    const double s = 100 * std::max(std::fabs(dx), std::numeric_limits<double>::min()) + 1;
                    if (std::fabs(c - xc) > s) c = xc + std::copysign(s, c - xc);
                }
            }
            if (!finite(c)) break;
            const double fn = f(c);
            consider(c, fn);
            if (bracket) {
                const double width = std::fabs(fb - g);
                if (finite(fn)) {
                    // The new point replaces the end whose residual has the same sign, which keeps
                    // the zero between `g` and `fb`.
                    if ((fn < 0) == (h < 0)) {
                        g = c;
                        h = fn;
                    } else {
                        fb = c;
                        i = fn;
                    }
                } else if (std::fabs(i) > std::fabs(h)) {
                    fb = c;
                } else {
                    g = c;
                }
                // A step must at least halve the bracket to count as progress. Widths 8, 7, 6.5
                // make two stalls, so the next step bisects to 3.25 and resets the count.
                stalls = std::fabs(fb - g) <= width / 2 ? 0 : stalls + 1;
                // The ends are now as close as doubles of this size can usefully be told apart.
                // The evaluation just made is counted here because the `break` skips the common
                // increment.
                if ((std::max(std::fabs(g), std::fabs(fb)) + 1) * std::numeric_limits<double>::epsilon() >=
                    std::fabs(fb - g)) {
                    ++out.iterations;
                    break;
                }
            }
            ++out.iterations;
            xp = xc;
            fp = fc;
            xc = c;
            fc = fn;
            if (out.iterations == limit) break;
        }
    }
    out.x = best_x;
    out.residual = best_f;
    // Judged from the best residual, so each way out of the loop gives a consistent answer; with
    // no finite residual at all it is false and `x` is the starting value.
    out.converged = finite(best_f) && std::fabs(best_f) <= tol;
    return out;
}

CmdResult cmd_data_goal_seek(Engine& engine, kg::Json args) {
    auto set = read_cell_arg(engine, args, "set", kGoalSeek);
    if (!set.ok()) return std::move(set).error();
    auto changing = read_cell_arg(engine, args, "changing", kGoalSeek);
    if (!changing.ok()) return std::move(changing).error();
    const OpenWorkbook& doc = *engine.active_document();
    // A JSON number is taken first; text is then parsed with the workbook's date system.
    std::optional<double> target = arg_f64(args, "to");
    if (!target) {
        if (const auto text = arg_str(args, "to")) target = parse_cell_number_text(*text, doc.workbook->date_system);
    }
    if (!target || !finite(*target)) return CmdError::invalid_params(kGoalSeek, "`to` must be a number");
    if (!cell_has_formula(doc, set->sheet, set->row, set->col)) return CmdError::msg("Cell must contain a formula.");
    if (cell_has_formula(doc, changing->sheet, changing->row, changing->col)) {
        return CmdError::msg("Cell must contain a value.");
    }
    const Workbook& wb = *doc.workbook;
    const Value start = changing->sheet < wb.sheet_count()
                            ? cell_value_at(wb.sheet(changing->sheet), changing->row, changing->col)
                            : Value();
    // A blank or text cell starts the search at 0, so its second trial is 0.01.
    const double x0 = start.is_number() ? start.as_number() : 0.0;
    WhatIfFrame frame = what_if_frame_new(doc);
    const std::vector<SheetCellRef> output{{set->sheet, set->row, set->col}};
    // Puts `x` into the changing cell on the what-if copy and returns how far the set cell is from
    // the target: 97 for a target of 100 gives -3. A result that is not a number becomes NaN,
    // which the solver steps away from.
    const auto residual = [&](double x) {
        const Value v = what_if_eval(frame, {{changing->sheet, changing->row, changing->col, trial_value(x)}}, output)[0];
        return v.is_number() ? v.as_number() - *target : std::numeric_limits<double>::quiet_NaN();
    };
    const GoalSeekOutcome outcome = goal_seek_solve(x0, residual, wb.calc.max_iterations, wb.calc.max_change);
    const WhatIfCell at = *changing;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, at.sheet);
        if (!sheet.ok()) return std::move(sheet).error();
        store_what_if_value(**sheet, at.row, at.col, trial_value(outcome.x));
        ctx.changed_cells.push_back(ChangedCell{at.sheet, at.row, at.col});
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    // The document is fetched again after the edit, so `result` is what the set cell now holds and
    // not a value remembered from the search.
    const Workbook& after = *engine.active_document()->workbook;
    const Value result = set->sheet < after.sheet_count() ? cell_value_at(after.sheet(set->sheet), set->row, set->col)
                                                          : Value();
    return kg::Json{{"converged", outcome.converged},
                    {"iterations", outcome.iterations},
                    {"result", what_if_value_to_json(result)},
                    {"value", finite(outcome.x) ? kg::Json(outcome.x) : kg::Json(nullptr)}};
}

}  // namespace kg::sheet
