// The solver model: the record every solver command and method works from,
// read and checked from data.solver's JSON parameters, written back as such
// parameters, and turned into per-variable bounds and engine rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/engine/cmd/solver/engine/solver_engine.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;
struct Workbook;

inline constexpr std::string_view kSolverCommand = "data.solver";
inline constexpr std::size_t kMaxSolverVariables = 200;
inline constexpr std::size_t kMaxSolverConstraints = 1000;
inline constexpr std::size_t kMaxConstraintCells = 1000;

enum class ConstraintRelation : std::uint8_t { Le = 0, Eq = 1, Ge = 2, Int = 3, Bin = 4 };

struct ConstraintRhs {
    enum class Kind : std::uint8_t { None, Number, Cells };
    Kind kind = Kind::None;
    double number = 0.0;
    std::vector<CellRef> cells;
};

struct SolverConstraint {
    std::vector<CellRef> lhs;
    std::string lhs_text;
    std::string rhs_text;
    ConstraintRhs rhs;
    ConstraintRelation relation = ConstraintRelation::Le;
};

struct SolverModel {
    SolverGoal goal = SolverGoal::Max;
    double goal_value = 0.0;
    std::vector<CellRef> variables;
    std::string variables_text;
    std::vector<SolverConstraint> constraints;
    EvolutionaryOptions evolutionary;
    std::uint32_t objective_sheet = 0;
    std::uint32_t objective_row = 0;
    std::uint32_t objective_col = 0;
    bool non_negative = true;
    SolverMethod method = SolverMethod::Grg;
};

struct SolverProblem {
    std::vector<double> lower;
    std::vector<double> upper;
    std::vector<std::uint8_t> kinds;
    std::vector<EngineConstraint> rows;
};

kg::Result<SolverModel, CmdError> parse_solver_model(const Engine& engine, const kg::Json& params);
kg::Result<SolverConstraint, CmdError> parse_solver_constraint(const Workbook& workbook, std::uint32_t objective_sheet,
                                                               const kg::Json& entry);
// Why a reference list was refused; too_many: it names more cells than the
// caller's limit (the caller words that refusal its own way).
struct SolverCellListError {
    CmdError error;
    bool too_many = false;
};
using SolverCellList = kg::Result<std::pair<std::uint32_t, std::vector<CellRef>>, SolverCellListError>;
// (sheet, cells row by row) of a comma-separated reference text.
SolverCellList parse_solver_cell_list(
    const Workbook& workbook, std::string_view text, std::uint32_t default_sheet, std::size_t limit);
EvolutionaryOptions parse_evolutionary_options(const kg::Json& params);
std::optional<ConstraintRelation> parse_constraint_relation(std::string_view text);
std::optional<double> parse_finite_number_text(std::string_view text, DateSystem date_system = DateSystem::D1900);
SolverProblem build_solver_problem(const SolverModel& model);
kg::Json solver_model_to_params(const Workbook& workbook, const SolverModel& model);

// The model's goal, method and relation words.
std::string_view solver_goal_word(SolverGoal goal);
std::string_view solver_method_word(SolverMethod method);
std::string_view relation_operator(ConstraintRelation relation);

}  // namespace kg::sheet
