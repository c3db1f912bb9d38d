// GRG Nonlinear: an augmented Lagrangian whose inner problems are minimised
// over the bound box by projected gradient steps (backtracking line search,
// Barzilai-Borwein step lengths), with central finite differences measured
// on the model.
#include <algorithm>
#include <cmath>
#include <limits>

#include "components/engine/cmd/solver/engine/solver_engine.h"

namespace kg::sheet {
namespace {


// Minimises the merit objective under constraints by alternating two loops. The inner loop takes
// gradient steps on a Lagrangian with fixed multipliers and penalty; the outer loop then updates
// both from the constraint values left over. Every model reading goes through evaluate_model, so a
// refused evaluation surfaces as an empty result and is turned into a limit that ends the work.
// The last accepted point is judged by its violation alone, which decides between a solution, a
// limit and infeasibility. Bounds beyond the end of a span read as infinite.
double bound_lo(std::span<const double> lower, std::size_t i) { return i < lower.size() ? lower[i] : -kSolverInf; }
double bound_up(std::span<const double> upper, std::size_t i) { return i < upper.size() ? upper[i] : kSolverInf; }

// Lambda is held by reference but mu by value, so an object must be rebuilt once the penalty
// changes. It expects values from model_merit, where an inequality is met when c is at most 0.
struct Lagrangian {
    std::span<const std::uint8_t> relations;
    const std::vector<double>& lambda;
    double mu;

    double operator()(const MeritValues& m) const {
        double total = m.objective;
        for (std::size_t i = 0; i < m.constraint_values.size(); ++i) {
            const double c = m.constraint_values[i];
            const double l = i < lambda.size() ? lambda[i] : 0.0;
            if (i < relations.size() && relations[i] == kRelEq) {
                total += mu / 2.0 * c * c + l * c;
            } else {
                // Inequalities add cost only while l + mu * c is positive. With mu 10 and l 0, c =
                // 0.2 gives p = 2 and adds 4 / 20 = 0.2, while c = -0.2 adds nothing. Subtracting
                // l * l makes the term zero at c = 0.
                const double p = std::max(0.0, l + mu * c);
                total += (p * p - l * l) / (2.0 * mu);
            }
        }
        return total;
    }
};

// Costs two evaluations for each variable that has room to move, and gives up with no gradient as
// soon as one is refused.
std::optional<std::vector<double>> lagrangian_gradient(SolverEvalContext& context, std::span<const double> x,
                                                       std::span<const double> lower, std::span<const double> upper,
                                                       std::span<const std::uint8_t> relations, SolverGoal goal,
                                                       double target, const Lagrangian& lagrangian) {
    std::vector<double> g(x.size(), 0.0);
    std::vector<double> probe(x.begin(), x.end());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The offset grows with the value but does not vanish at zero: 1e-6 at x = 0 and 0.002 at
        // x = 2000.
        const double h = std::max(std::fabs(x[i]), 1.0) * 1e-6;
        // A side that would cross its bound collapses onto x, making the difference one-sided, so
        // the model is not read outside the box. If both sides collapse the variable is fixed and
        // its slope stays 0.
        const double a = bound_lo(lower, i) <= x[i] - h ? x[i] - h : x[i];
        const double b = bound_up(upper, i) >= x[i] + h ? x[i] + h : x[i];
        if (a >= b) continue;
        probe[i] = a;
        const auto ea = evaluate_model(context, probe);
        if (!ea) return std::nullopt;
        probe[i] = b;
        const auto eb = evaluate_model(context, probe);
        if (!eb) return std::nullopt;
        // The probe must be back at x before the next coordinate is varied, or the slopes would
        // mix.
        probe[i] = x[i];
        const double la = lagrangian(model_merit(*ea, relations, goal, target));
        const double lb = lagrangian(model_merit(*eb, relations, goal, target));
        // Dividing by the actual distance is right for both cases, 2h in the middle and h at a
        // bound. A non-finite slope becomes 0, which holds that variable still for the step.
        const double q = (lb - la) / (b - a);
        g[i] = std::isfinite(q) ? q : 0.0;
    }
    return g;
}

}  // namespace

SolveOutcome nonlinear_solve(SolverEvalContext& context, std::span<const double> x0, std::span<const double> lower,
                             std::span<const double> upper, SolverGoal goal, double target) {
    using Kind = SolveOutcome::Kind;
    const std::size_t n = x0.size();
    const std::vector<std::uint8_t> relations = constraint_relations(context);
    std::vector<double> x(x0.begin(), x0.end());
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = std::max(x[i], bound_lo(lower, i));
        x[i] = std::min(x[i], bound_up(upper, i));
    }
    const auto start = evaluate_model(context, x);
    if (!start) return SolveOutcome::of(Kind::LimitReached);
    MeritValues merit = model_merit(*start, relations, goal, target);
    // Descent needs a finite value to improve on, so a start where the objective cannot be
    // computed ends the solve.
    if (!std::isfinite(merit.objective)) return SolveOutcome::of(Kind::Infeasible);

    const double tol = feasibility_tolerance(context);
    // Recovers the size factor inside the tolerance: a largest right-hand constant of 500 gives a
    // tolerance of 5e-4 and a scale of 500.
    const double scale = tol / 1e-6;
    double previous_violation = merit_violation(merit.constraint_values, relations);
    const double divergence = (std::fabs(merit.objective) + 1.0) * 1e15;
    std::vector<double> lambda(relations.size(), 0.0);
    double mu = 10.0;
    double alpha = 1.0;
    bool limit_hit = false;
    bool converged = false;

    for (int outer = 0; outer < 40;) {
        const Lagrangian lagrangian{relations, lambda, mu};
        // Recomputed each round because the multipliers and penalty have changed since the last
        // one, although the point has not.
        double big_l = lagrangian(merit);
        auto g = lagrangian_gradient(context, x, lower, upper, relations, goal, target, lagrangian);
        if (!g) {
            limit_hit = true;
            break;
        }
        if (outer == 0) {
            double gmax = 0.0;
            for (double v : *g) gmax = std::fmax(gmax, std::fabs(v));
            // Sizes the very first step so that the steepest variable moves by 1 at most: a
            // gradient of 4 and -2 gives alpha 0.25 and moves of 1 and 0.5. Later rounds inherit
            // alpha from the previous one.
            alpha = gmax > 0.0 ? 1.0 / gmax : 1.0;
        }
        ++outer;
        int accepted = 0;
        int small_steps = 0;
        bool stop_all = false;
        while (accepted < 500) {
            std::vector<double> trial(n);
            std::optional<ModelEvaluation> trial_eval;
            MeritValues trial_merit;
            double trial_l = 0.0;
            bool found = false;
            for (int attempt = 0; attempt < 40; ++attempt) {
                for (std::size_t i = 0; i < n; ++i) {
                    double v = x[i] - alpha * (*g)[i];
                    v = std::max(v, bound_lo(lower, i));
                    trial[i] = std::min(v, bound_up(upper, i));
                }
                trial_eval = evaluate_model(context, trial);
                if (!trial_eval) break;
                trial_merit = model_merit(*trial_eval, relations, goal, target);
                trial_l = lagrangian(trial_merit);
                double decrease = 0.0;
                // Measured from the move that survived clamping, not from alpha, so variables
                // pinned at a bound promise no decrease. The step is accepted when the Lagrangian
                // falls by at least a ten-thousandth of this; otherwise alpha is quartered.
                for (std::size_t i = 0; i < n; ++i) decrease += (x[i] - trial[i]) * (*g)[i];
                if (std::isfinite(trial_l) && trial_l <= big_l - 1e-4 * decrease) {
                    found = true;
                    break;
                }
                alpha /= 4.0;
            }
            if (!found) {
                // Two cases end up here. With the evaluation budget used up the whole solve stops;
                // with budget left, no step was good enough, so only the inner loop ends and the
                // multipliers are updated.
                if (context.evaluation_count >= context.evaluation_limit || limit_hit) {
                    limit_hit = true;
                    stop_all = true;
                }
                break;
            }
            ++accepted;
            // Runaway growth, to about 1e15 times the size of the start, is taken as the sign of
            // an unbounded model, first in the objective and then in each variable.
            if (std::fabs(trial_merit.objective) > divergence) return SolveOutcome::of(Kind::Unbounded);
            for (std::size_t k = 0; k < n; ++k) {
                if (std::fabs(trial[k]) > (std::fabs(x0[k]) + 1.0) * 1e15) return SolveOutcome::of(Kind::Unbounded);
            }
            std::vector<double> s(n);
            double smax = 0.0;
            double tmax = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                s[i] = trial[i] - x[i];
                smax = std::fmax(smax, std::fabs(s[i]));
                tmax = std::fmax(tmax, std::fabs(trial[i]));
            }
            // One tiny step may just be a poor step length, so it takes three in a row to end the
            // inner loop. A point held fully at its bounds also leaves this way, since its zero
            // moves are accepted.
            const bool small = smax <= std::max(1.0, tmax) * 1e-10 ||
                               std::fabs(big_l - trial_l) <= (std::fabs(big_l) + 1.0) * 1e-13;
            small_steps = small ? small_steps + 1 : 0;
            x = trial;
            merit = trial_merit;
            if (context.evaluation_count >= context.evaluation_limit) limit_hit = true;
            if (small_steps > 2) break;
            auto g2 = lagrangian_gradient(context, x, lower, upper, relations, goal, target, lagrangian);
            if (!g2) {
                limit_hit = true;
                stop_all = true;
                break;
            }
            double sy = 0.0;
            double ss = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                sy += s[i] * ((*g2)[i] - (*g)[i]);
                ss += s[i] * s[i];
            }
            // The Barzilai-Borwein length estimates inverse curvature: where the slope is 4x, a
            // move of 1 gives ss = 1, sy = 4 and alpha 0.25. Without positive curvature the ratio
            // means nothing, so the length just grows fourfold.
            alpha = sy > 0.0 ? std::clamp(ss / sy, 1e-12, 1e12) : std::min(4.0 * alpha, 1e12);
            g = std::move(g2);
            big_l = trial_l;
            if (std::all_of(g->begin(), g->end(), [](double v) { return v == 0.0; })) break;
        }
        if (stop_all || limit_hit) break;
        const double violation = merit_violation(merit.constraint_values, relations);
        // Hitting 500 accepted steps means the inner problem was cut off, so the round cannot
        // count as converged however small the violation.
        const bool before_cap = accepted < 500;
        const bool done = relations.empty() ? before_cap && violation <= 1e-6
                                            : before_cap && violation <= 1e-8 * scale;
        for (std::size_t i = 0; i < lambda.size() && i < merit.constraint_values.size(); ++i) {
            // A multiplier moves by the penalty times the remaining breach: from 0 with mu 10, c =
            // 0.3 gives 3. For an inequality it is cut off at 0, so a constraint with slack loses
            // its pull.
            const double next = lambda[i] + mu * merit.constraint_values[i];
            lambda[i] = relations[i] == kRelEq ? next : std::max(0.0, next);
        }
        if (done) {
            converged = true;
            break;
        }
        // The penalty rises only when the violation failed to drop to a quarter: from 0.4 to 0.2
        // raises it, from 0.4 to 0.05 does not. The cap limits how ill-conditioned the inner
        // problem can get.
        if (violation > 0.25 * previous_violation) mu = std::min(10.0 * mu, 1e10);
        previous_violation = violation;
    }

    const double t = merit_violation(merit.constraint_values, relations);
    // A point up to ten times over the tolerance is still returned, but is marked complete only if
    // the loop converged or the violation is within the tolerance itself, and no limit was hit.
    if (!(t <= 10.0 * tol)) return SolveOutcome::of(limit_hit ? Kind::LimitReached : Kind::Infeasible);
    return SolveOutcome::solved(std::move(x), merit.objective, !limit_hit && (converged || t <= tol));
}

}  // namespace kg::sheet
