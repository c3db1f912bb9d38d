// A 200-variable linear program: the dense two-phase simplex on its own (20
// resource rows plus 200 upper bounds), and the same model solved through
// data.solver on a sheet, where measuring it costs n + 2 recalculations of
// the workbook copy. Each run checks that it found the optimum.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/cmd/solver/engine/solver_engine.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {
namespace {

constexpr std::size_t kVars = 200;
constexpr std::size_t kRows = 20;

// Coefficients come from modular arithmetic, so each run and both benchmarks get the same model.
// Profits are whole numbers from 1 to 17: profit(1) is 1 + 37 % 17 = 4.
double profit(std::size_t i) { return 1.0 + static_cast<double>((i * 37) % 17); }
double usage(std::size_t i, std::size_t k) { return 1.0 + static_cast<double>((i * 13 + k * 7) % 11); }
// Capacities run from 1000 to 1950. Even at the smallest usage of 1, all 200 variables at their
// bound of 10 would need 2000, so the resource rows keep the answer below the upper bounds alone.
double capacity(std::size_t k) { return 1000.0 + 50.0 * static_cast<double>(k); }

LinearModel dense_lp(std::uint64_t* budget) {
    LinearModel lm;
    // Profits go in negated because the model is minimised; the benchmark turns the sign back when
    // it reports the objective.
    for (std::size_t i = 0; i < kVars; ++i) lm.objective.push_back(-profit(i));
    for (std::size_t k = 0; k < kRows; ++k) {
        ConstraintRow row;
        row.relation = kRelLe;
        row.rhs = capacity(k);
        for (std::size_t i = 0; i < kVars; ++i) row.coefficients.push_back(usage(i, k));
        lm.rows.push_back(std::move(row));
    }
    // The model keeps the caller's pointer, not a copy, so the budget must outlive the solve.
    lm.budget = budget;
    return lm;
}

void BM_SimplexDense200(benchmark::State& state) {
    // The bounds go beside the model as vectors, not as rows of it. All zeros meets every row, and
    // the upper bounds keep the profit finite, so an optimum exists.
    const std::vector<double> lower(kVars, 0.0);
    const std::vector<double> upper(kVars, 10.0);
    double objective = 0;
    for (auto _ : state) {
        // Set afresh in each iteration, so no run starts from what an earlier one left.
        std::uint64_t budget = 2'000'000'000;
        const SolveOutcome out = simplex_solve(dense_lp(&budget), lower, upper);
        if (out.kind != SolveOutcome::Kind::Solved) {
            state.SkipWithError("no solution");
            break;
        }
        objective = out.objective;
    }
    state.counters["objective"] = -objective;
}
BENCHMARK(BM_SimplexDense200)->Unit(benchmark::kMillisecond);

// A1:A200 the variables, B1:B200 the profits, C1 the objective, F1:Y200 the
// usage columns, D1:D20 the resource formulas, E1:E20 the capacities.
void BM_SolverCommandLp200(benchmark::State& state) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    kg::Json rows = kg::Json::array();
    for (std::size_t i = 0; i < kVars; ++i) {
        kg::Json row = kg::Json::array({0, profit(i)});
        if (i == 0) {
            row.push_back("=SUMPRODUCT(A1:A200,B1:B200)");
        } else {
            // Nulls hold the places of C, D and E in rows without a formula or capacity; without
            // them the usages would slide left out of F:Y.
            row.push_back(nullptr);
        }
        if (i < kRows) {
            // Column indexes count from 0: resource 0 reads column 5, F, and resource 19 reads
            // column 24, Y.
            const std::string col = column_letters(static_cast<std::uint32_t>(5 + i));
            row.push_back("=SUMPRODUCT($A$1:$A$200," + col + "1:" + col + "200)");
            row.push_back(capacity(i));
        } else {
            row.push_back(nullptr);
            row.push_back(nullptr);
        }
        for (std::size_t k = 0; k < kRows; ++k) row.push_back(usage(i, k));
        rows.push_back(std::move(row));
    }
    const CmdResult filled = execute_command(engine, "range.setValues", kg::Json{{"range", "A1"}, {"values", rows}});
    if (!filled.ok()) {
        state.SkipWithError("the sheet could not be filled");
        return;
    }
    const kg::Json args{{"objective", "C1"},
                        {"variables", "A1:A200"},
                        {"method", "simplex"},
                        {"keep", false},
                        {"saveModel", false},
                        {"constraints", kg::Json::array({"A1:A200 <= 10", "D1:D20 <= E1:E20"})}};
    double objective = 0;
    for (auto _ : state) {
        const CmdResult r = execute_command(engine, "data.solver", args);
        // Success of the command is tested first, as the result is read only when there is one;
        // the status must then say optimal too.
        if (!r.ok() || (*r)["status"] != "optimal") {
            state.SkipWithError("the solver failed");
            break;
        }
        objective = (*r)["objective"].get<double>();
    }
    state.counters["objective"] = objective;
    // Worked out as 200 + 2 = 202, not counted during the solve.
    state.counters["evaluations"] = static_cast<double>(kVars + 2);
}
BENCHMARK(BM_SolverCommandLp200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kg::sheet
