// The saved solver model: hidden defined names scoped to the objective's
// sheet (solver_opt, solver_typ, ..., one solver_lhsN / solver_relN /
// solver_rhsN triple per constraint), written after a run and read back as
// data.solver parameters. The names come from workbooks, so reading them
// never fails and is bounded: at most 1000 constraints are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "components/engine/cmd/solver/solver_model.h"

namespace kg::sheet {

struct Workbook;

// Replaces every solver_ name of the objective's sheet with the model's.
void save_solver_model_names(Workbook& workbook, const SolverModel& model);
// The sheet's saved model as data.solver params; none without solver_opt.
std::optional<kg::Json> read_saved_solver_model(const Workbook& workbook, std::uint32_t sheet);
// The first name (list order) equal to `name` ignoring ASCII case, scoped to
// the workbook or to `sheet`; leading "=" removed.
std::optional<std::string> find_solver_name_text(const Workbook& workbook, std::uint32_t sheet, std::string_view name);
// "Sheet1!$B$2:$B$4,Sheet1!$D$1" from "B2:B4, D1"; references that do not read are dropped.
std::string absolute_sheet_refs(std::string_view text, std::string_view sheet_name);

}  // namespace kg::sheet
