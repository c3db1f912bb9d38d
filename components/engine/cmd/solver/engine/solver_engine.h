// The solver's numeric engine: the evaluation context, the outcome record,
// the Simplex LP method (measured linear model, two-phase dense tableau with
// bounded variables), branch and bound, the GRG nonlinear method and the
// evolutionary method. It knows no workbook: a model is evaluated through
// the context's `evaluate_cells` callback, which the command side binds to a
// recalculated copy of the workbook and tests bind to plain functions.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace kg::sheet {

inline constexpr double kSolverInf = std::numeric_limits<double>::infinity();

enum class SolverGoal : std::uint8_t { Max = 0, Min = 1, ValueOf = 2 };
enum class SolverMethod : std::uint8_t { Simplex = 0, Grg = 1, Evolutionary = 2 };
enum class VariableKind : std::uint8_t { Continuous = 0, Integer = 1 };

// Relations of engine rows.
inline constexpr std::uint8_t kRelLe = 0;
inline constexpr std::uint8_t kRelGe = 1;
inline constexpr std::uint8_t kRelEq = 2;

// One constraint cell pair: left cell against a constant or a right cell.
struct EngineConstraint {
    std::uint32_t lhs_row = 0;
    std::uint32_t lhs_col = 0;
    double rhs_constant = 0.0;
    bool rhs_is_cell = false;
    std::uint32_t rhs_row = 0;
    std::uint32_t rhs_col = 0;
    std::uint8_t relation = kRelLe;
    friend bool operator==(const EngineConstraint&, const EngineConstraint&) = default;
};

struct EvolutionaryOptions {
    std::uint64_t population_size = 100;
    double mutation_rate = 0.075;
    std::uint64_t random_seed = 0;
    double convergence = 0.0001;
    std::uint64_t generations_without_improvement = 50;
    bool require_bounds = true;
    friend bool operator==(const EvolutionaryOptions&, const EvolutionaryOptions&) = default;
};

// Why the evolutionary method stopped; kStopOther for the other methods.
inline constexpr std::uint8_t kStopConverged = 0;
inline constexpr std::uint8_t kStopNoImprovement = 1;
inline constexpr std::uint8_t kStopEvaluationLimit = 2;
inline constexpr std::uint8_t kStopOther = 255;

struct SolveOutcome {
    enum class Kind : std::uint8_t { Solved, Infeasible, Unbounded, LimitReached };
    Kind kind = Kind::Infeasible;
    // Solved: one value per variable and the objective in minimisation form.
    std::vector<double> values;
    double objective = 0.0;
    bool complete = true;
    std::uint8_t stop_reason = kStopOther;
    // Infeasible: Simplex LP refused the model as not linear.
    bool not_linear = false;

    static SolveOutcome solved(std::vector<double> values, double objective, bool complete,
                               std::uint8_t stop = kStopOther) {
        SolveOutcome o;
        o.kind = Kind::Solved;
        o.values = std::move(values);
        o.objective = objective;
        o.complete = complete;
        o.stop_reason = stop;
        return o;
    }
    static SolveOutcome of(Kind kind) {
        SolveOutcome o;
        o.kind = kind;
        return o;
    }
    static SolveOutcome infeasible_not_linear() {
        SolveOutcome o;
        o.not_linear = true;
        return o;
    }
};

// Evaluates the model's cells with the variables set to `values` (paired to
// the shorter list). Returns, as numbers (NaN for what is not one): the
// objective cell, then for each constraint its left cell followed by its
// right cell when the right side is a cell.
using ModelCellEvaluator = std::function<std::vector<double>(std::span<const double> values)>;

struct SolverEvalContext {
    ModelCellEvaluator evaluate_cells;
    // Set: the objective is that variable's own value (the Limits report).
    std::optional<std::size_t> objective_var_index;
    std::size_t variable_count = 0;
    std::vector<EngineConstraint> constraints;
    std::uint64_t evaluation_count = 0;
    std::uint64_t evaluation_limit = 20000;
    // A run solved on another thread: once `stop` is set every further
    // evaluation is refused, as at the limit, so each method ends with the
    // best it has found; `progress` follows the count for the thread that
    // shows it.
    const std::atomic<bool>* stop = nullptr;
    std::atomic<std::uint64_t>* progress = nullptr;
};

struct ModelEvaluation {
    std::vector<double> residuals;  // lhs - rhs per constraint
    double objective = 0.0;
};

// One counted evaluation; nothing once the limit is reached.
std::optional<ModelEvaluation> evaluate_model(SolverEvalContext& context, std::span<const double> values);
// Raises the limit by one (saturating) and evaluates the objective.
std::optional<double> evaluate_objective_at(SolverEvalContext& context,
                                            const std::optional<std::vector<double>>& values);

struct MeritValues {
    double objective = 0.0;
    std::vector<double> constraint_values;  // <= 0 satisfied ("=" rows: 0)
};
MeritValues model_merit(const ModelEvaluation& evaluation, std::span<const std::uint8_t> relations, SolverGoal goal,
                        double target);
// Largest |c| over "=" rows and max(c, 0) over the others; 0 without rows.
double merit_violation(std::span<const double> constraint_values, std::span<const std::uint8_t> relations);
std::vector<std::uint8_t> constraint_relations(const SolverEvalContext& context);
// max(1, largest |rhs constant|) × 1e-6, or 1e-6 without constraints.
double feasibility_tolerance(const SolverEvalContext& context);

struct SolveRequest {
    SolverMethod method = SolverMethod::Grg;
    EvolutionaryOptions evolutionary;
    SolverGoal goal = SolverGoal::Max;
    double target = 0.0;
    std::vector<double> x0;
    std::vector<double> lower;
    std::vector<double> upper;
    std::vector<std::uint8_t> kinds;
    double integer_optimality = 0.0;
};

SolveOutcome solve_model(SolverEvalContext& context, const SolveRequest& request);

// ---- Simplex LP ----

// One dense linear constraint: a coefficient per variable, a relation
// (kRelLe, kRelGe, kRelEq) and a right-hand side.
struct ConstraintRow {
    std::vector<double> coefficients;
    std::uint8_t relation = kRelLe;
    double rhs = 0.0;
    friend bool operator==(const ConstraintRow&, const ConstraintRow&) = default;
};

// The rows with every negative right-hand side made positive: the row's
// coefficients and right-hand side negated and <= and >= swapped (= stays).
// A right-hand side of -0 or NaN is not negative.
std::vector<ConstraintRow> normalize_constraint_signs(std::vector<ConstraintRow> rows);
struct LinearModel {
    std::vector<double> objective;  // minimised
    std::vector<ConstraintRow> rows;
    std::uint64_t* budget = nullptr;  // shared by every phase and node
};

SolveOutcome simplex_solve(const LinearModel& model, std::span<const double> lower, std::span<const double> upper);

enum class IterateResult : std::uint8_t { Optimal, Unbounded, BudgetExhausted };
using TableauRows = std::vector<std::vector<double>>;
IterateResult simplex_iterate(TableauRows& rows, std::vector<std::size_t>& basis, std::vector<double>& objective,
                              const std::vector<bool>& allowed, std::uint64_t& budget);
void tableau_pivot(TableauRows& rows, std::vector<double>& objective, std::size_t pivot_row, std::size_t pivot_col);
// The columns the second phase may enter: one flag per column below
// `columns`, true for the structural and slack columns (index below
// structural + slack), false for the artificial ones after them.
std::vector<bool> phase_two_column_mask(std::size_t structural, std::size_t slack, std::size_t columns);

// ---- Branch and bound ----

// The variable branch and bound splits on: among the integer variables
// (kind 1) from `first` on, the one farthest from its nearest integer
// (|x - round(x)|, halves away from zero), those within 1e-6 of one
// skipped; on equal distances the later one. `best` comes back unchanged
// when none qualifies.
struct BranchChoice {
    std::optional<std::size_t> index;
    double distance = 0.0;
};
BranchChoice branch_variable_choice(std::span<const double> values, std::span<const std::uint8_t> kinds,
                                    std::size_t first, BranchChoice best);

using RelaxationSolver = std::function<SolveOutcome(const std::vector<double>& lower, const std::vector<double>& upper)>;
SolveOutcome branch_and_bound(const std::vector<double>& lower, const std::vector<double>& upper,
                              std::span<const std::uint8_t> kinds, std::uint64_t node_limit, double gap,
                              const RelaxationSolver& solve_relaxation);

// ---- GRG nonlinear ----

// The fixed probe with which the nonlinear method tests a model for
// linearity: variable k (from 0) moved by -0.6 - 0.2 (k mod 3) when k is
// odd, by 1.7 + 0.3 (k mod 5) when k is even.
std::vector<double> solver_probe_point(std::span<const double> values);

SolveOutcome nonlinear_solve(SolverEvalContext& context, std::span<const double> x0, std::span<const double> lower,
                             std::span<const double> upper, SolverGoal goal, double target);

// ---- Evolutionary ----

SolveOutcome evolutionary_solve(SolverEvalContext& context, const EvolutionaryOptions& options, SolverGoal goal,
                                double target, std::span<const double> x0, std::span<const double> lower,
                                std::span<const double> upper, std::span<const std::uint8_t> kinds);

}  // namespace kg::sheet
