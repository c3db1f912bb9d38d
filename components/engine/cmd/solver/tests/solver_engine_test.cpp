// The numeric engine on plain models (no workbook): a table of models with
// known optima for every method, the outcomes the commands turn into their
// messages, the limits that end hostile models, and the branching rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "components/engine/cmd/solver/engine/solver_engine.h"

namespace kg::sheet {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
using Fn = std::function<double(const std::vector<double>&)>;
using Kind = SolveOutcome::Kind;

struct PlainRow {
    Fn lhs;
    std::uint8_t relation;
    double rhs;
};

// A context whose "cells" are plain functions of the variables.
SolverEvalContext plain_context(std::size_t n, Fn objective, std::vector<PlainRow> rows,
                                std::uint64_t limit = 20000) {
    SolverEvalContext ctx;
    ctx.variable_count = n;
    for (const PlainRow& r : rows) {
        EngineConstraint c;
        c.relation = r.relation;
        c.rhs_constant = r.rhs;
        ctx.constraints.push_back(c);
    }
    ctx.evaluation_limit = limit;
    ctx.evaluate_cells = [n, objective, rows](std::span<const double> values) {
        std::vector<double> x(n, 0.0);
        for (std::size_t i = 0; i < n && i < values.size(); ++i) x[i] = values[i];
        std::vector<double> out{objective(x)};
        for (const PlainRow& r : rows) out.push_back(r.lhs(x));
        return out;
    };
    return ctx;
}

struct KnownOptimum {
    std::string name;
    SolverMethod method;
    SolverGoal goal;
    std::size_t n;
    Fn objective;
    std::vector<PlainRow> rows;
    std::vector<double> lower, upper;
    std::vector<std::uint8_t> kinds;
    std::vector<double> x0;
    std::vector<double> expected_x;
    double expected_f;
    double tolerance;
};

double dot(const std::vector<double>& a, const std::vector<double>& x) {
    double s = 0;
    for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * x[i];
    return s;
}

Fn linear(std::vector<double> a) {
    return [a](const std::vector<double>& x) { return dot(a, x); };
}

std::vector<KnownOptimum> known_optima() {
    const std::vector<double> zero2{0, 0};
    const std::vector<double> inf2{kInf, kInf};
    const Fn rosenbrock = [](const std::vector<double>& x) {
        return (1 - x[0]) * (1 - x[0]) + 100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]);
    };
    const Fn quad = [](const std::vector<double>& x) {
        return (x[0] - 1) * (x[0] - 1) + (x[1] - 2) * (x[1] - 2);
    };
    const Fn bowl = [](const std::vector<double>& x) {
        return (x[0] - 3) * (x[0] - 3) + (x[1] + 1) * (x[1] + 1);
    };
    return {
        // Hillier and Lieberman's Wyndor Glass: max 3x + 5y, x <= 4, 2y <= 12, 3x + 2y <= 18.
        {"wyndor", SolverMethod::Simplex, SolverGoal::Max, 2, linear({3, 5}),
         {{linear({1, 0}), kRelLe, 4}, {linear({0, 2}), kRelLe, 12}, {linear({3, 2}), kRelLe, 18}}, zero2, inf2, {},
         {0, 0}, {2, 6}, 36, 1e-9},
        // A diet-style minimum with ">=" rows (phase 1 needed).
        {"diet", SolverMethod::Simplex, SolverGoal::Min, 2, linear({2, 3}),
         {{linear({1, 1}), kRelGe, 4}, {linear({1, 3}), kRelGe, 6}}, zero2, inf2, {}, {0, 0}, {3, 1}, 9, 1e-9},
        // An equality row and a free variable.
        {"equality", SolverMethod::Simplex, SolverGoal::Min, 2, linear({1, 1}),
         {{linear({1, -1}), kRelEq, 2}, {linear({1, 0}), kRelGe, -5}}, {-kInf, 0}, inf2, {}, {0, 0}, {2, 0}, 2, 1e-9},
        // 0/1 knapsack: values 60, 100, 120, weights 10, 20, 30, capacity 50.
        {"knapsack", SolverMethod::Simplex, SolverGoal::Max, 3, linear({60, 100, 120}),
         {{linear({10, 20, 30}), kRelLe, 50}}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 1, 1}, 220, 1e-9},
        // Integer LP whose relaxation is fractional: max x + y, 2x + 2y <= 9.
        {"integer_lp", SolverMethod::Simplex, SolverGoal::Max, 2, linear({1, 1}),
         {{linear({2, 2}), kRelLe, 9}, {linear({1, 0}), kRelLe, 3.5}}, zero2, inf2, {1, 1}, {0, 0}, {}, 4, 1e-9},
        // Rosenbrock from the classic start (-1.2, 1).
        {"rosenbrock", SolverMethod::Grg, SolverGoal::Min, 2, rosenbrock, {}, {-kInf, -kInf}, inf2, {}, {-1.2, 1},
         {1, 1}, 0, 1e-3},
        // Constrained quadratic: min (x-1)^2 + (y-2)^2, x + y <= 1: the projection (0, 1).
        {"constrained_quadratic", SolverMethod::Grg, SolverGoal::Min, 2, quad, {{linear({1, 1}), kRelLe, 1}},
         {-kInf, -kInf}, inf2, {}, {0, 0}, {0, 1}, 2, 1e-4},
        // The same quadratic with an integer variable under GRG's branch and bound.
        {"integer_quadratic", SolverMethod::Grg, SolverGoal::Min, 2, quad, {{linear({1, 1}), kRelLe, 1.5}},
         {-kInf, -kInf}, inf2, {1, 0}, {0, 0}, {0, 1.5}, 1.25, 1e-4},
        // A bowl in a box for the evolutionary method.
        {"evolutionary_bowl", SolverMethod::Evolutionary, SolverGoal::Min, 2, bowl, {}, {-10, -10}, {10, 10}, {},
         {0, 0}, {3, -1}, 0, 1e-3},
        // The evolutionary method on the knapsack (integers handled by the method itself).
        {"evolutionary_knapsack", SolverMethod::Evolutionary, SolverGoal::Max, 3, linear({60, 100, 120}),
         {{linear({10, 20, 30}), kRelLe, 50}}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 1, 1}, 220, 1e-9},
    };
}

TEST(SolverEngine, NormalizeConstraintSigns) {
    struct Case { ConstraintRow in, out; };
    const Case cases[] = {
        {{{1, -2}, kRelLe, -3}, {{-1, 2}, kRelGe, 3}},
        {{{1}, kRelGe, -1}, {{-1}, kRelLe, 1}},
        {{{2}, kRelEq, -4}, {{-2}, kRelEq, 4}},
        {{{1}, kRelLe, 5}, {{1}, kRelLe, 5}},
        {{{1}, kRelGe, -0.0}, {{1}, kRelGe, -0.0}},
    };
    std::vector<ConstraintRow> in, out;
    for (const Case& c : cases) {
        in.push_back(c.in);
        out.push_back(c.out);
    }
    EXPECT_EQ(normalize_constraint_signs(in), out);
    EXPECT_TRUE(std::signbit(normalize_constraint_signs({{{1}, kRelGe, -0.0}})[0].rhs));
    const auto nan_row = normalize_constraint_signs({{{3}, kRelLe, std::nan("")}})[0];
    EXPECT_EQ(nan_row.coefficients, std::vector<double>{3});
    EXPECT_EQ(nan_row.relation, kRelLe);
}

TEST(SolverEngine, KnownOptima) {
    for (const KnownOptimum& m : known_optima()) {
        SCOPED_TRACE(m.name);
        SolverEvalContext ctx = plain_context(m.n, m.objective, m.rows);
        SolveRequest req;
        req.method = m.method;
        req.goal = m.goal;
        req.x0 = m.x0;
        req.lower = m.lower;
        req.upper = m.upper;
        req.kinds = m.kinds;
        const SolveOutcome out = solve_model(ctx, req);
        ASSERT_EQ(out.kind, Kind::Solved);
        EXPECT_TRUE(out.complete);
        for (std::size_t i = 0; i < m.expected_x.size(); ++i) EXPECT_NEAR(out.values[i], m.expected_x[i], m.tolerance);
        std::vector<double> x = out.values;
        EXPECT_NEAR(m.objective(x), m.expected_f, m.tolerance * std::max(1.0, std::fabs(m.expected_f)));
        EXPECT_LE(ctx.evaluation_count, ctx.evaluation_limit);
    }
}

TEST(SolverEngine, SimplexOutcomes) {
    // Infeasible: a row x >= 5 against the bound x <= 3.
    {
        SolverEvalContext ctx = plain_context(1, linear({1}), {{linear({1}), kRelGe, 5}});
        SolveRequest req{SolverMethod::Simplex, {}, SolverGoal::Max, 0, {0}, {0}, {3}, {}, 0};
        EXPECT_EQ(solve_model(ctx, req).kind, Kind::Infeasible);
    }
    // Unbounded: max x with x >= 0 only.
    {
        SolverEvalContext ctx = plain_context(1, linear({1}), {});
        SolveRequest req{SolverMethod::Simplex, {}, SolverGoal::Max, 0, {0}, {0}, {kInf}, {}, 0};
        EXPECT_EQ(solve_model(ctx, req).kind, Kind::Unbounded);
    }
    // Not linear: x * x, measured at n + 2 points at most.
    {
        SolverEvalContext ctx = plain_context(1, [](const std::vector<double>& x) { return x[0] * x[0]; }, {});
        SolveRequest req{SolverMethod::Simplex, {}, SolverGoal::Min, 0, {0}, {0}, {kInf}, {}, 0};
        const SolveOutcome out = solve_model(ctx, req);
        EXPECT_EQ(out.kind, Kind::Infeasible);
        EXPECT_TRUE(out.not_linear);
        EXPECT_EQ(ctx.evaluation_count, 3u);
    }
    // A text objective (NaN) at the start point is not linear either.
    {
        SolverEvalContext ctx = plain_context(1, [](const std::vector<double>&) { return std::nan(""); }, {});
        SolveRequest req{SolverMethod::Simplex, {}, SolverGoal::Min, 0, {0}, {0}, {kInf}, {}, 0};
        EXPECT_TRUE(solve_model(ctx, req).not_linear);
    }
    // ValueOf: a reachable target is met; an unreachable one is infeasible.
    {
        SolverEvalContext ctx = plain_context(1, [](const std::vector<double>& x) { return 2 * x[0] + 1; }, {});
        SolveRequest req{SolverMethod::Simplex, {}, SolverGoal::ValueOf, 7, {0}, {0}, {10}, {}, 0};
        const SolveOutcome out = solve_model(ctx, req);
        ASSERT_EQ(out.kind, Kind::Solved);
        EXPECT_NEAR(out.values[0], 3, 1e-12);
        req.target = 100;
        EXPECT_EQ(solve_model(ctx, req).kind, Kind::Infeasible);
    }
    // Crossed bounds are infeasible before any evaluation.
    {
        SolverEvalContext ctx = plain_context(1, linear({1}), {});
        SolveRequest req{SolverMethod::Grg, {}, SolverGoal::Max, 0, {0}, {2}, {1}, {}, 0};
        EXPECT_EQ(solve_model(ctx, req).kind, Kind::Infeasible);
        EXPECT_EQ(ctx.evaluation_count, 0u);
    }
    // The evaluation limit ends the measurement.
    {
        SolverEvalContext ctx = plain_context(3, linear({1, 1, 1}), {}, 2);
        SolveRequest req{SolverMethod::Simplex, {}, SolverGoal::Max, 0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {}, 0};
        EXPECT_EQ(solve_model(ctx, req).kind, Kind::LimitReached);
        EXPECT_EQ(ctx.evaluation_count, 2u);
    }
}

TEST(SolverEngine, SimplexBudgetAndTies) {
    // Without budget the tableau is never touched.
    LinearModel lm;
    lm.objective = {-1, -1};
    lm.rows = {{{1, 1}, kRelLe, 4}};
    std::uint64_t budget = 3;
    lm.budget = &budget;
    const std::vector<double> lo{0, 0};
    const std::vector<double> up{kInf, kInf};
    EXPECT_EQ(simplex_solve(lm, lo, up).kind, Kind::LimitReached);
    // Equal ratios pick the row whose basic column has the smaller index.
    TableauRows rows{{1, 0, 1, 2}, {1, 1, 0, 2}};
    std::vector<std::size_t> basis{2, 1};
    std::vector<double> obj{-1, 0, 0, 0};
    std::vector<bool> allowed(4, true);
    std::uint64_t big = 1000;
    ASSERT_EQ(simplex_iterate(rows, basis, obj, allowed, big), IterateResult::Optimal);
    EXPECT_EQ(basis[1], 0u);
    EXPECT_EQ(basis[0], 2u);
}

TEST(SolverEngine, GrgOutcomes) {
    // (x - 3)^2 over a free variable.
    {
        SolverEvalContext ctx =
            plain_context(1, [](const std::vector<double>& x) { return (x[0] - 3) * (x[0] - 3); }, {});
        SolveRequest req{SolverMethod::Grg, {}, SolverGoal::Min, 0, {0}, {-kInf}, {kInf}, {}, 0};
        const SolveOutcome out = solve_model(ctx, req);
        ASSERT_EQ(out.kind, Kind::Solved);
        EXPECT_TRUE(out.complete);
        EXPECT_NEAR(out.values[0], 3, 1e-5);
    }
    // A variable fixed by equal bounds never moves.
    {
        SolverEvalContext ctx = plain_context(2, linear({1, 1}), {});
        SolveRequest req{SolverMethod::Grg, {}, SolverGoal::Min, 0, {5, 5}, {2, 0}, {2, 10}, {}, 0};
        const SolveOutcome out = solve_model(ctx, req);
        ASSERT_EQ(out.kind, Kind::Solved);
        EXPECT_EQ(out.values[0], 2);
        EXPECT_NEAR(out.values[1], 0, 1e-9);
    }
    // Minimise -x over a free x diverges.
    {
        SolverEvalContext ctx = plain_context(1, linear({-1}), {});
        SolveRequest req{SolverMethod::Grg, {}, SolverGoal::Min, 0, {0}, {-kInf}, {kInf}, {}, 0};
        EXPECT_EQ(solve_model(ctx, req).kind, Kind::Unbounded);
    }
    // Constraints that cannot both hold.
    {
        SolverEvalContext ctx = plain_context(1, linear({1}), {{linear({1}), kRelLe, 1}, {linear({1}), kRelGe, 2}});
        SolveRequest req{SolverMethod::Grg, {}, SolverGoal::Min, 0, {0}, {-kInf}, {kInf}, {}, 0};
        EXPECT_EQ(solve_model(ctx, req).kind, Kind::Infeasible);
    }
    // ValueOf reaches a reachable target.
    {
        SolverEvalContext ctx = plain_context(1, [](const std::vector<double>& x) { return x[0] * x[0]; }, {});
        SolveRequest req{SolverMethod::Grg, {}, SolverGoal::ValueOf, 9, {1}, {0}, {kInf}, {}, 0};
        const SolveOutcome out = solve_model(ctx, req);
        ASSERT_EQ(out.kind, Kind::Solved);
        EXPECT_NEAR(out.values[0] * out.values[0], 9, 1e-4);
    }
    // Too few evaluations: the feasible current point, incomplete; none at all: limit reached.
    {
        SolverEvalContext ctx =
            plain_context(1, [](const std::vector<double>& x) { return (x[0] - 3) * (x[0] - 3); }, {}, 6);
        SolveRequest req{SolverMethod::Grg, {}, SolverGoal::Min, 0, {0}, {-kInf}, {kInf}, {}, 0};
        const SolveOutcome out = solve_model(ctx, req);
        ASSERT_EQ(out.kind, Kind::Solved);
        EXPECT_FALSE(out.complete);
        SolverEvalContext none = plain_context(1, linear({1}), {}, 0);
        EXPECT_EQ(solve_model(none, req).kind, Kind::LimitReached);
    }
}

TEST(SolverEngine, EvolutionaryRules) {
    const Fn bowl = [](const std::vector<double>& x) { return (x[0] - 3) * (x[0] - 3) + (x[1] + 1) * (x[1] + 1); };
    EvolutionaryOptions opts;
    opts.random_seed = 7;
    const auto run = [&](std::uint64_t limit, EvolutionaryOptions o, std::vector<double> lo, std::vector<double> up,
                         std::vector<std::uint8_t> kinds = {}) {
        SolverEvalContext ctx = plain_context(lo.size(), bowl, {}, limit);
        SolveRequest req{SolverMethod::Evolutionary, o, SolverGoal::Min, 0, std::vector<double>(lo.size(), 0.0),
                         lo, up, kinds, 0};
        return std::make_pair(solve_model(ctx, req), ctx.evaluation_count);
    };
    // Equal inputs, equal results.
    const auto a = run(20000, opts, {-10, -10}, {10, 10});
    const auto b = run(20000, opts, {-10, -10}, {10, 10});
    EXPECT_EQ(a.first.values, b.first.values);
    EXPECT_EQ(a.second, b.second);
    EXPECT_NE(a.first.stop_reason, kStopOther);
    // Another seed takes another path.
    EvolutionaryOptions other = opts;
    other.random_seed = 8;
    EXPECT_NE(run(20000, other, {-10, -10}, {10, 10}).second, a.second);
    // The limit before the first generation ends: a feasible best, incomplete.
    const auto short_run = run(30, opts, {-10, -10}, {10, 10});
    ASSERT_EQ(short_run.first.kind, Kind::Solved);
    EXPECT_FALSE(short_run.first.complete);
    EXPECT_EQ(short_run.first.stop_reason, kStopEvaluationLimit);
    EXPECT_EQ(short_run.second, 30u);
    // No integer between the bounds.
    const auto none = run(20000, opts, {0.2}, {0.8}, {1});
    EXPECT_EQ(none.first.kind, Kind::Infeasible);
    EXPECT_EQ(none.second, 0u);
    // Without bounds the search stays within 100 of the start.
    const auto free = run(20000, opts, {-kInf, -kInf}, {kInf, kInf});
    ASSERT_EQ(free.first.kind, Kind::Solved);
    EXPECT_NEAR(free.first.values[0], 3, 1e-3);
}

TEST(SolverEngine, EvolutionaryInfeasibleAtTheLimit) {
    // x >= 50 cannot hold inside [0, 10]: never feasible.
    SolverEvalContext ctx = plain_context(1, linear({1}), {{linear({1}), kRelGe, 50}}, 500);
    SolveRequest req{SolverMethod::Evolutionary, {}, SolverGoal::Min, 0, {0}, {0}, {10}, {}, 0};
    EXPECT_EQ(solve_model(ctx, req).kind, Kind::LimitReached);
}

// A relaxation solver answering from a table keyed by the node's bounds.
TEST(SolverEngine, BranchAndBoundRules) {
    const std::vector<std::uint8_t> kinds{1, 1};
    // Two integer variables at 1.5 and 2.5 branch on the later; 2.5 goes up first.
    std::vector<std::pair<std::vector<double>, std::vector<double>>> seen;
    const auto relax = [&](const std::vector<double>& lo, const std::vector<double>& up) {
        seen.emplace_back(lo, up);
        if (seen.size() == 1) return SolveOutcome::solved({1.5, 2.5}, -10, true);
        return SolveOutcome::of(Kind::Infeasible);
    };
    EXPECT_EQ(branch_and_bound({0, 0}, {9, 9}, kinds, 100, 0, relax).kind, Kind::Infeasible);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, (std::vector<double>{0, 3}));
    // 2.4 explores the down branch first.
    seen.clear();
    const auto relax24 = [&](const std::vector<double>& lo, const std::vector<double>& up) {
        seen.emplace_back(lo, up);
        if (seen.size() == 1) return SolveOutcome::solved({2.4, 0}, -1, true);
        return SolveOutcome::of(Kind::Infeasible);
    };
    branch_and_bound({0, 0}, {9, 9}, kinds, 100, 0, relax24);
    EXPECT_EQ(seen[1].second, (std::vector<double>{2, 9}));
    // Unbounded at the root; dropped deeper.
    EXPECT_EQ(branch_and_bound({0, 0}, {9, 9}, kinds, 100, 0,
                               [](const auto&, const auto&) { return SolveOutcome::of(Kind::Unbounded); })
                  .kind,
              Kind::Unbounded);
    int calls = 0;
    const auto deep = [&](const std::vector<double>&, const std::vector<double>&) {
        ++calls;
        if (calls == 1) return SolveOutcome::solved({0.5, 0}, -1, true);
        if (calls == 2) return SolveOutcome::of(Kind::Unbounded);
        return SolveOutcome::solved({1, 0}, -1, true);
    };
    const SolveOutcome d = branch_and_bound({0, 0}, {9, 9}, kinds, 100, 0, deep);
    ASSERT_EQ(d.kind, Kind::Solved);
    EXPECT_EQ(d.values[0], 1);
    // The node limit with an incumbent: incomplete; without one: limit reached.
    int n2 = 0;
    const auto frac = [&](const std::vector<double>&, const std::vector<double>&) {
        ++n2;
        if (n2 == 2) return SolveOutcome::solved({0, 0}, 5, true);
        return SolveOutcome::solved({0.5, 0}, 1, true);
    };
    const SolveOutcome lim = branch_and_bound({0, 0}, {9, 9}, kinds, 3, 0, frac);
    ASSERT_EQ(lim.kind, Kind::Solved);
    EXPECT_FALSE(lim.complete);
    EXPECT_EQ(branch_and_bound({0, 0}, {9, 9}, kinds, 1, 0,
                               [](const auto&, const auto&) { return SolveOutcome::solved({0.5, 0}, 1, true); })
                  .kind,
              Kind::LimitReached);
    // Gap 5 %: with an incumbent at 100 a node at 95.5 is dropped (it would branch otherwise).
    int g = 0;
    const auto gapped = [&](const std::vector<double>&, const std::vector<double>&) {
        ++g;
        if (g == 1) return SolveOutcome::solved({0.5, 0}, 90, true);
        if (g == 2) return SolveOutcome::solved({0, 0}, 100, true);
        return SolveOutcome::solved({1.5, 0}, 95.5, true);
    };
    const SolveOutcome gp = branch_and_bound({0, 0}, {9, 9}, kinds, 100, 0.05, gapped);
    EXPECT_EQ(g, 3);
    EXPECT_EQ(gp.objective, 100);
}

}  // namespace
}  // namespace kg::sheet
