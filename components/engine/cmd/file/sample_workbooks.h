// The ready-made example workbooks "budget", "sales" and "grades" that
// file.new opens: each built on demand by a script of ordinary commands run
// on a private engine, so samples go through the same code as user edits.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class Engine;
struct CommandSpec;

struct SampleStep {
    std::string id;
    kg::Json args;
};

// "Household Budget", "Quarterly Sales Dashboard", "Gradebook"; else "Sample".
std::string sample_title(std::string_view name);
// Runs the command; a failure adds "sample: {id} failed: {error}" to the
// warnings (when given) and answers false.
bool run_sample_command(Engine& engine, const SampleStep& step, std::vector<std::string>* warnings);
// One sample's script run on the engine's active workbook (every step, also
// after a failure); true only when every step succeeded.
bool build_sales_sample(Engine& engine, std::vector<std::string>* warnings);
bool build_budget_sample(Engine& engine, std::vector<std::string>* warnings);
bool build_grades_sample(Engine& engine, std::vector<std::string>* warnings);

// The sample workbook, or none for an unknown name or when any command of
// its script failed (every command runs even after a failure). The script
// runs on a private engine made with `commands` (the caller's own table).
std::optional<Workbook> build_sample_workbook(std::span<const CommandSpec> commands, std::string_view name,
                                              std::vector<std::string>* warnings = nullptr);

}  // namespace kg::sheet
