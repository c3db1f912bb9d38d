// The shared evaluation helpers, the method dispatch and Simplex LP.
#include "components/engine/cmd/solver/engine/solver_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kg::sheet {

// Routes a solve request to one of three methods and supplies the model reading and scoring they
// share. Cell readings pass through evaluate_model, which counts them and can refuse; model_merit
// then turns a reading into a form where lower is better and an inequality holds at or below zero.
// The Simplex path measures coefficients from such readings, tests that the model really is
// linear, and hands a LinearModel to simplex_solve. That solver shifts variables to nonnegative
// columns, finds a feasible basis in a first phase and optimises in a second. Integer variables
// wrap the Simplex or GRG path in branch_and_bound.
std::vector<bool> phase_two_column_mask(std::size_t structural, std::size_t slack, std::size_t columns) {
    std::vector<bool> mask(columns, false);
    for (std::size_t c = 0; c < columns && c < structural + slack; ++c) mask[c] = true;
    return mask;
}

// Shifts each value by an uneven amount with alternating sign: the first six offsets are 1.7,
// -0.8, 2.3, -0.6, 2.9 and -1.0. Moving all variables at once exposes curvature and products that
// single unit steps miss. Bounds are not consulted, so the point may lie outside the box.
std::vector<double> solver_probe_point(std::span<const double> values) {
    std::vector<double> point(values.begin(), values.end());
    for (std::size_t k = 0; k < point.size(); ++k) {
        point[k] += (k % 2 == 1) ? -0.6 - 0.2 * static_cast<double>(k % 3) : 1.7 + 0.3 * static_cast<double>(k % 5);
    }
    return point;
}
namespace {


double lower_at(std::span<const double> lower, std::size_t i) { return i < lower.size() ? lower[i] : -kSolverInf; }
double upper_at(std::span<const double> upper, std::size_t i) { return i < upper.size() ? upper[i] : kSolverInf; }

// Only indices present in both spans can cross, since a missing bound is infinite. Equal bounds
// are allowed and fix the variable.
bool crossed_bounds(std::span<const double> lower, std::span<const double> upper) {
    const std::size_t n = std::min(lower.size(), upper.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (lower[i] > upper[i]) return true;
    }
    return false;
}

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    // Testing by division avoids the overflow itself, and the zero check guards that division.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

}  // namespace

std::optional<ModelEvaluation> evaluate_model(SolverEvalContext& context, std::span<const double> values) {
    // Refusals come before the count is raised, so only evaluations that go ahead are charged.
    // Callers must treat an empty result as a stop, not as a bad point.
    if (context.evaluation_count >= context.evaluation_limit) return std::nullopt;
    if (context.stop && context.stop->load(std::memory_order_relaxed)) return std::nullopt;
    ++context.evaluation_count;
    if (context.progress) context.progress->store(context.evaluation_count, std::memory_order_relaxed);
    const std::vector<double> read = context.evaluate_cells ? context.evaluate_cells(values) : std::vector<double>{};
    std::size_t next = 0;
    // Hands out the cell values strictly in order and yields NaN once they run out, so a short
    // reading shows up as an invalid model value.
    const auto take = [&]() { return next < read.size() ? read[next++] : std::numeric_limits<double>::quiet_NaN(); };
    ModelEvaluation out;
    // The slot is consumed even when the objective turns out to be a variable; skipping it would
    // shift each constraint onto its neighbour's value.
    out.objective = take();
    if (context.objective_var_index) {
        const std::size_t k = *context.objective_var_index;
        out.objective = k < values.size() ? values[k] : std::numeric_limits<double>::quiet_NaN();
    }
    out.residuals.reserve(context.constraints.size());
    for (const EngineConstraint& c : context.constraints) {
        const double lhs = take();
        // A cell on the right-hand side takes up a slot of its own, while a constant takes none,
        // so the flag must agree with what evaluate_cells delivers.
        const double rhs = c.rhs_is_cell ? take() : c.rhs_constant;
        out.residuals.push_back(lhs - rhs);
    }
    return out;
}

std::optional<double> evaluate_objective_at(SolverEvalContext& context,
                                            const std::optional<std::vector<double>>& values) {
    // Grants one extra evaluation, so the value can be read even after a solve has used up its
    // limit. The maximum is left alone because adding 1 would wrap it to 0. A raised stop flag can
    // still refuse.
    if (context.evaluation_limit != std::numeric_limits<std::uint64_t>::max()) ++context.evaluation_limit;
    if (!values) return std::nullopt;
    const auto e = evaluate_model(context, *values);
    if (!e) return std::nullopt;
    return e->objective;
}

// Brings the three goals to minimisation: for Max, 12 becomes -12; for ValueOf with target 10, a
// reading of 7 becomes 9. Residuals of >= constraints change sign, so a positive value means a
// breach for either inequality.
MeritValues model_merit(const ModelEvaluation& evaluation, std::span<const std::uint8_t> relations, SolverGoal goal,
                        double target) {
    MeritValues m;
    const double f = evaluation.objective;
    switch (goal) {
    case SolverGoal::Max: m.objective = -f; break;
    case SolverGoal::Min: m.objective = f; break;
    case SolverGoal::ValueOf: m.objective = (f - target) * (f - target); break;
    }
    m.constraint_values.reserve(evaluation.residuals.size());
    for (std::size_t i = 0; i < evaluation.residuals.size(); ++i) {
        const double r = evaluation.residuals[i];
        const bool ge = i < relations.size() && relations[i] == kRelGe;
        m.constraint_values.push_back(ge ? -r : r);
    }
    return m;
}

// Takes the largest single breach, not the sum, so the result compares directly with
// feasibility_tolerance.
double merit_violation(std::span<const double> constraint_values, std::span<const std::uint8_t> relations) {
    double worst = 0.0;
    for (std::size_t i = 0; i < constraint_values.size(); ++i) {
        const double c = constraint_values[i];
        const bool eq = i < relations.size() && relations[i] == kRelEq;
        // The argument order matters: std::max returns its first argument when the comparison
        // fails, so a NaN in c survives to the test below. Swapped, it would become 0 and pass as
        // satisfied.
        const double v = eq ? std::fabs(c) : std::max(c, 0.0);
        // NaN makes the point as bad as it gets.
        if (std::isnan(v)) return kSolverInf;
        worst = std::max(worst, v);
    }
    return worst;
}

// Keeps the order of the constraints, which is also the order of the residuals, so one index
// serves both.
std::vector<std::uint8_t> constraint_relations(const SolverEvalContext& context) {
    std::vector<std::uint8_t> out;
    out.reserve(context.constraints.size());
    for (const EngineConstraint& c : context.constraints) out.push_back(c.relation);
    return out;
}

double feasibility_tolerance(const SolverEvalContext& context) {
    if (context.constraints.empty()) return 1e-6;
    double scale = 1.0;
    // Scales the allowance to the largest constant, but not below 1: constants of 5000 and 3 give
    // 5e-3 for all constraints.
    for (const EngineConstraint& c : context.constraints) scale = std::fmax(scale, std::fabs(c.rhs_constant));
    return 1e-6 * scale;
}

// ---- Simplex LP ----

void tableau_pivot(TableauRows& rows, std::vector<double>& objective, std::size_t pivot_row, std::size_t pivot_col) {
    std::vector<double>& pr = rows[pivot_row];
    // Copied out because the division below overwrites the pivot entry itself.
    const double p = pr[pivot_col];
    if (p == 0.0) return;
    // The pivot row must be scaled to a leading 1 before any elimination, since the other rows
    // subtract multiples of the scaled row.
    for (double& v : pr) v /= p;
    const auto eliminate = [&](std::vector<double>& row) {
        const double e = row[pivot_col];
        if (e == 0.0) return;  // NaN counts as non-zero
        for (std::size_t k = 0; k < row.size() && k < pr.size(); ++k) row[k] -= pr[k] * e;
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r != pivot_row) eliminate(rows[r]);
    }
    // The objective row is carried along like a constraint row, which keeps the reduced costs and
    // the value in its last cell current.
    eliminate(objective);
}

// Expects a tableau whose basic columns are unit columns with zero reduced cost and whose
// right-hand sides are not negative. The last objective entry holds the negated value. The budget
// is a reference, so both phases and all branch nodes can draw on one allowance.
IterateResult simplex_iterate(TableauRows& rows, std::vector<std::size_t>& basis, std::vector<double>& objective,
                              const std::vector<bool>& allowed, std::uint64_t& budget) {
    const std::size_t width = objective.size();
    // Charges about one unit per tableau cell touched by a pivot: 3 rows and a width of 8 cost 4 *
    // 8 = 32. The final pass that finds no entering column is charged too.
    const std::uint64_t cost = saturating_mul(rows.size() + 1, width == 0 ? 1 : width);
    std::uint32_t degenerate = 0;
    for (;;) {
        if (budget < cost) return IterateResult::BudgetExhausted;
        budget -= cost;
        if (width < 2) return IterateResult::Optimal;
        const std::size_t rhs = width - 1;
        std::optional<std::size_t> enter;
        for (std::size_t c = 0; c < rhs; ++c) {
            if (c < allowed.size() && !allowed[c]) continue;
            const double rc = objective[c];
            if (!(rc < -1e-9)) continue;
            // The most negative cost is usually quick but can cycle when pivots make no progress.
            // After 51 such pivots in a row the first eligible column is taken instead, as in
            // Bland's rule, until a pivot moves again.
            if (degenerate > 50) {
                enter = c;
                break;
            }
            if (!enter || rc < objective[*enter]) enter = c;
        }
        if (!enter) return IterateResult::Optimal;
        std::optional<std::size_t> leave;
        double best = 0.0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const double e = rows[r][*enter];
            // Only a positive entry makes its basic variable shrink as the entering one grows, so
            // the other rows set no limit.
            if (!(e > 1e-9)) continue;
            const double ratio = rows[r][rhs] / e;
            // The smallest ratio leaves, which keeps right-hand sides nonnegative: with 4 / 2 and
            // 9 / 3 the limit is 2, and going on to 3 would drive the first row to -2. Near ties
            // go to the lowest basis index, which the anti-cycling rule relies on.
            if (!leave || ratio < best - 1e-12 || (ratio <= best + 1e-12 && basis[r] < basis[*leave])) {
                leave = r;
                best = ratio;
            }
        }
        // Nothing limits the entering variable, so the objective can fall without end.
        if (!leave) return IterateResult::Unbounded;
        degenerate = best <= 1e-9 ? degenerate + 1 : 0;
        tableau_pivot(rows, objective, *leave, *enter);
        basis[*leave] = *enter;
    }
}

// Makes each right-hand side nonnegative, as the starting basis requires. For example, x - y <= -3
// becomes -x + y >= 3, while an equality changes sign but keeps its relation.
std::vector<ConstraintRow> normalize_constraint_signs(std::vector<ConstraintRow> rows) {
    for (ConstraintRow& row : rows) {
        if (!(row.rhs < 0.0)) continue;
        for (double& c : row.coefficients) c = -c;
        row.rhs = -row.rhs;
        if (row.relation == kRelLe) row.relation = kRelGe;
        else if (row.relation == kRelGe) row.relation = kRelLe;
    }
    return rows;
}

// Minimises the linear objective over the rows and bounds by the two-phase tableau method. Without
// a budget in the model the work is in effect unlimited. The returned point is in the original
// variables, not the shifted columns.
SolveOutcome simplex_solve(const LinearModel& model, std::span<const double> lower, std::span<const double> upper) {
    using Kind = SolveOutcome::Kind;
    if (crossed_bounds(lower, upper)) return SolveOutcome::of(Kind::Infeasible);
    const std::size_t n = model.objective.size();
    std::uint64_t local_budget = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t& budget = model.budget != nullptr ? *model.budget : local_budget;

    // Nonnegative columns standing for the variables.
    struct Column {
        std::size_t var;
        double sign;
    };
    std::vector<Column> columns;
    std::vector<double> shift(n, 0.0);
    std::vector<std::pair<std::size_t, double>> bound_rows;  // (variable, upper - lower)
    std::vector<std::size_t> var_first_col(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const double lo = lower_at(lower, i);
        const double up = upper_at(upper, i);
        var_first_col[i] = columns.size();
        // Columns must be nonnegative, so a variable is written as lower + column, or as upper -
        // column if only the upper bound is finite, or as the difference of two columns if it is
        // free. Bounds 2 to 7 give x = 2 + c plus an extra row c <= 5.
        if (std::isfinite(lo)) {
            columns.push_back({i, 1.0});
            shift[i] = lo;
            if (std::isfinite(up)) bound_rows.emplace_back(i, up - lo);
        } else if (std::isfinite(up)) {
            columns.push_back({i, -1.0});
            shift[i] = up;
        } else {
            columns.push_back({i, 1.0});
            columns.push_back({i, -1.0});
        }
    }
    const std::size_t ns = columns.size();

    // Rows over the columns.
    std::vector<ConstraintRow> rows;
    rows.reserve(model.rows.size() + bound_rows.size());
    for (const ConstraintRow& r : model.rows) {
        ConstraintRow row{std::vector<double>(ns, 0.0), r.relation, r.rhs};
        for (std::size_t k = 0; k < ns; ++k) {
            const std::size_t v = columns[k].var;
            const double coef = v < r.coefficients.size() ? r.coefficients[v] : 0.0;
            row.coefficients[k] = coef * columns[k].sign;
        }
        // Moves the constant part of the substitution to the right: 3x <= 12 with x = 2 + c
        // becomes 3c <= 6.
        for (std::size_t v = 0; v < n && v < r.coefficients.size(); ++v) row.rhs -= r.coefficients[v] * shift[v];
        rows.push_back(std::move(row));
    }
    for (const auto& [v, room] : bound_rows) {
        ConstraintRow row{std::vector<double>(ns, 0.0), kRelLe, room};
        row.coefficients[var_first_col[v]] = 1.0;
        rows.push_back(std::move(row));
    }
    // Has to follow the shift, which can turn a right-hand side negative, and come before the
    // counts below, which depend on the final relations.
    rows = normalize_constraint_signs(std::move(rows));
    double largest_rhs = 0.0;
    for (const ConstraintRow& row : rows) largest_rhs = std::fmax(largest_rhs, std::fabs(row.rhs));

    std::size_t slack_count = 0;
    std::size_t art_count = 0;
    // A <= row needs just a slack, a >= row a surplus and an artificial, and an equality just an
    // artificial. The columns are laid out as variables, slacks, artificials and then the
    // right-hand side.
    for (const ConstraintRow& row : rows) {
        if (row.relation != kRelEq) ++slack_count;
        if (row.relation != kRelLe) ++art_count;
    }
    const std::size_t width = ns + slack_count + art_count + 1;
    const std::size_t rhs_col = width - 1;
    const std::size_t art_start = ns + slack_count;
    TableauRows tab(rows.size(), std::vector<double>(width, 0.0));
    std::vector<std::size_t> basis(rows.size(), 0);
    std::size_t next_slack = ns;
    std::size_t next_art = art_start;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::copy(rows[r].coefficients.begin(), rows[r].coefficients.end(), tab[r].begin());
        tab[r][rhs_col] = rows[r].rhs;
        if (rows[r].relation == kRelLe) {
            // With a nonnegative right-hand side the slack itself can start in the basis; the
            // other rows have no such column and start on their artificial.
            tab[r][next_slack] = 1.0;
            basis[r] = next_slack++;
        } else {
            if (rows[r].relation == kRelGe) tab[r][next_slack++] = -1.0;
            tab[r][next_art] = 1.0;
            basis[r] = next_art++;
        }
    }

    std::vector<double> obj(width, 0.0);
    if (art_count > 0) {
        for (std::size_t c = art_start; c < rhs_col; ++c) obj[c] = 1.0;
        // The objective is the sum of the artificials, which are basic at the start, so their rows
        // are subtracted to bring their reduced costs to zero. The last cell then holds minus the
        // sum.
        for (std::size_t r = 0; r < tab.size(); ++r) {
            if (basis[r] < art_start) continue;
            for (std::size_t c = 0; c < width; ++c) obj[c] -= tab[r][c];
        }
        const std::vector<bool> all(width, true);
        if (simplex_iterate(tab, basis, obj, all, budget) == IterateResult::BudgetExhausted) {
            return SolveOutcome::of(Kind::LimitReached);
        }
        // If the artificials cannot be driven to zero, no point meets all rows. The limit grows
        // with the largest right-hand side to absorb rounding.
        if (-obj[rhs_col] > 1e-7 * std::max(1.0, largest_rhs)) return SolveOutcome::of(Kind::Infeasible);
        // An artificial can remain basic at about zero. Swapping in any real column with a usable
        // entry removes it without moving the point; a row with no such entry is redundant and may
        // keep its artificial.
        for (std::size_t r = 0; r < tab.size(); ++r) {
            if (basis[r] < art_start) continue;
            for (std::size_t c = 0; c < art_start; ++c) {
                if (std::fabs(tab[r][c]) > 1e-9) {
                    tableau_pivot(tab, obj, r, c);
                    basis[r] = c;
                    break;
                }
            }
        }
    }

    std::fill(obj.begin(), obj.end(), 0.0);
    for (std::size_t k = 0; k < ns; ++k) {
        const std::size_t v = columns[k].var;
        obj[k] = model.objective[v] * columns[k].sign;
    }
    // Costs of basic columns must be zero before iterating. The factor is copied first because the
    // loop overwrites the entry it came from.
    for (std::size_t r = 0; r < tab.size(); ++r) {
        const double cost = obj[basis[r]];
        if (cost == 0.0) continue;
        for (std::size_t c = 0; c < width; ++c) obj[c] -= tab[r][c] * cost;
    }
    // Artificial columns are barred from entering again, since a positive one would mean that a
    // constraint no longer holds.
    const std::vector<bool> allowed = phase_two_column_mask(ns, slack_count, rhs_col);
    switch (simplex_iterate(tab, basis, obj, allowed, budget)) {
    case IterateResult::BudgetExhausted: return SolveOutcome::of(Kind::LimitReached);
    case IterateResult::Unbounded: return SolveOutcome::of(Kind::Unbounded);
    case IterateResult::Optimal: break;
    }

    // Columns outside the basis are zero; basic ones take their row's right-hand side.
    std::vector<double> col_value(width, 0.0);
    for (std::size_t r = 0; r < tab.size(); ++r) col_value[basis[r]] = tab[r][rhs_col];
    std::vector<double> x = shift;
    // Undoes the substitution: shift 2 with column value 3 gives 5, and an upper-only variable
    // with bound 7 gives 4. A free variable adds up both of its columns.
    for (std::size_t k = 0; k < ns; ++k) x[columns[k].var] += columns[k].sign * col_value[k];
    double objective = 0.0;
    // Recomputed from the original costs because the tableau's own value leaves out the part
    // contributed by the shifts.
    for (std::size_t i = 0; i < n; ++i) objective += model.objective[i] * x[i];
    return SolveOutcome::solved(std::move(x), objective, true);
}

// ---- the engine entry ----

namespace {

// Measures the linear model at x0 and unit steps, checks it at one more
// point, and solves it (with branch and bound for integer variables).
SolveOutcome simplex_method(SolverEvalContext& context, const SolveRequest& req, bool has_integer) {
    using Kind = SolveOutcome::Kind;
    const std::size_t n = req.x0.size();
    const std::size_t m0 = context.constraints.size();
    // The base reading is used by all the slopes, so a non-finite value in it rules out a linear
    // model at once.
    const auto base = evaluate_model(context, req.x0);
    if (!base) return SolveOutcome::of(Kind::LimitReached);
    if (!std::isfinite(base->objective)) return SolveOutcome::infeasible_not_linear();
    for (double r : base->residuals) {
        if (!std::isfinite(r)) return SolveOutcome::infeasible_not_linear();
    }
    std::vector<double> c(n, 0.0);
    std::vector<std::vector<double>> a(m0, std::vector<double>(n, 0.0));
    std::vector<double> step = req.x0;
    for (std::size_t j = 0; j < n; ++j) {
        // For a linear model the change over a unit step is exactly the coefficient. The entry is
        // put back afterwards so that each reading varies a single variable.
        step[j] = req.x0[j] + 1.0;
        const auto e = evaluate_model(context, step);
        if (!e) return SolveOutcome::of(Kind::LimitReached);
        step[j] = req.x0[j];
        c[j] = e->objective - base->objective;
        for (std::size_t i = 0; i < m0 && i < e->residuals.size(); ++i) a[i][j] = e->residuals[i] - base->residuals[i];
    }
    // Recovers the constant term: for 3x + 4 at x = 2 the base is 10, the slope 3 and d0 = 10 - 6
    // = 4. The residuals get the same treatment in b.
    double d0 = base->objective;
    for (std::size_t j = 0; j < n; ++j) d0 -= c[j] * req.x0[j];
    std::vector<double> b(m0, 0.0);
    for (std::size_t i = 0; i < m0; ++i) {
        b[i] = base->residuals[i];
        for (std::size_t j = 0; j < n; ++j) b[i] -= a[i][j] * req.x0[j];
    }

    const std::vector<double> t = solver_probe_point(req.x0);
    const auto test = evaluate_model(context, t);
    if (!test) return SolveOutcome::of(Kind::LimitReached);
    {
        double predicted = d0;
        double spread = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            predicted += c[j] * t[j];
            spread += std::fabs(c[j] * t[j]);
        }
        const double f = test->objective;
        // The allowance grows with the size of the terms, so cancellation of large ones is not
        // mistaken for curvature. For x squared from 0, the slope reads 1 and the probe at 1.7
        // predicts 1.7 but measures 2.89, which is rejected. The negated comparison also rejects
        // NaN.
        if (!std::isfinite(f) || !(std::fabs(f - predicted) <= (std::fabs(f) + 1.0 + spread) * 1e-6)) {
            return SolveOutcome::infeasible_not_linear();
        }
        for (std::size_t i = 0; i < m0; ++i) {
            const double r = i < test->residuals.size() ? test->residuals[i] : std::numeric_limits<double>::quiet_NaN();
            double pr = b[i];
            double sp = 0.0;
            for (std::size_t j = 0; j < n; ++j) {
                pr += a[i][j] * t[j];
                sp += std::fabs(a[i][j] * t[j]);
            }
            if (!std::isfinite(r) || !(std::fabs(r - pr) <= (std::fabs(r) + 1.0 + sp) * 1e-6)) {
                return SolveOutcome::infeasible_not_linear();
            }
        }
    }

    LinearModel lm;
    // A residual is a * x + b compared with zero, so the constant changes sign as it moves to the
    // right.
    for (std::size_t i = 0; i < m0; ++i) lm.rows.push_back(ConstraintRow{a[i], context.constraints[i].relation, -b[i]});
    switch (req.goal) {
    case SolverGoal::Max:
        lm.objective.resize(n);
        for (std::size_t j = 0; j < n; ++j) lm.objective[j] = -c[j];
        break;
    case SolverGoal::Min: lm.objective = c; break;
    // Reaching a target becomes an equality row with a zero objective, so any feasible point will
    // do. The constant d0 is taken off because c covers only the variable part.
    case SolverGoal::ValueOf:
        lm.rows.push_back(ConstraintRow{c, kRelEq, req.target - d0});
        lm.objective.assign(n, 0.0);
        break;
    }
    const std::uint64_t m = lm.rows.size();
    const std::uint64_t work = saturating_mul(4 * n + 2 * m + 1, m + 2 * n + 1);
    // Held in a local variable that outlives the solves below; the model keeps a pointer to it, so
    // all branch nodes share one allowance. Large models raise it above the fixed minimum.
    std::uint64_t budget = std::max<std::uint64_t>(2'000'000'000ull, work);
    lm.budget = &budget;
    if (!has_integer) return simplex_solve(lm, req.lower, req.upper);
    return branch_and_bound(req.lower, req.upper, req.kinds, 10000, req.integer_optimality,
                            [&](const std::vector<double>& lo, const std::vector<double>& up) {
                                return simplex_solve(lm, lo, up);
                            });
}

}  // namespace

SolveOutcome solve_model(SolverEvalContext& context, const SolveRequest& req) {
    // Only kind 1 triggers branching. The evolutionary method gets the kinds directly and rounds
    // on its own, so it needs no wrapper.
    const bool has_integer = std::any_of(req.kinds.begin(), req.kinds.end(), [](std::uint8_t k) { return k == 1; });
    if (crossed_bounds(req.lower, req.upper)) return SolveOutcome::of(SolveOutcome::Kind::Infeasible);
    switch (req.method) {
    case SolverMethod::Grg: {
        // Without integers a single solve is enough. Otherwise up to 200 nodes are tried, far
        // fewer than for Simplex, since each one is a full iterative solve on the live model.
        if (!has_integer) return nonlinear_solve(context, req.x0, req.lower, req.upper, req.goal, req.target);
        // Every node starts afresh from the start values clamped into its box.
        return branch_and_bound(req.lower, req.upper, req.kinds, 200, req.integer_optimality,
                                [&](const std::vector<double>& lo, const std::vector<double>& up) {
                                    std::vector<double> start = req.x0;
                                    for (std::size_t i = 0; i < start.size(); ++i) {
                                        start[i] = std::max(start[i], lower_at(lo, i));
                                        start[i] = std::min(start[i], upper_at(up, i));
                                    }
                                    // All nodes use the same context, so their evaluations add up
                                    // against one limit, and a node that reports LimitReached ends
                                    // the whole search.
                                    return nonlinear_solve(context, start, lo, up, req.goal, req.target);
                                });
    }
    case SolverMethod::Evolutionary:
        return evolutionary_solve(context, req.evolutionary, req.goal, req.target, req.x0, req.lower, req.upper,
                                  req.kinds);
    case SolverMethod::Simplex: break;
    }
    return simplex_method(context, req, has_integer);
}

}  // namespace kg::sheet
