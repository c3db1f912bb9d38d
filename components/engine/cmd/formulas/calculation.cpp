// Calculation commands: recalculating on demand and the workbook's
// calculation settings.
#include <cmath>
#include <memory>
#include <string_view>

#include "components/calc/recalc/recalc.h"
#include "components/engine/cmd/formulas/formulas_commands.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kMaxIterationsLimit = 32'767;

std::string_view calc_mode_text(CalcMode mode) {
    switch (mode) {
    case CalcMode::Automatic: return "Automatic";
    case CalcMode::AutomaticExceptTables: return "AutomaticExceptTables";
    case CalcMode::Manual: return "Manual";
    }
    return "Automatic";
}

std::optional<CalcMode> calc_mode_from_arg(std::string_view text) {
    if (text == "automatic") return CalcMode::Automatic;
    if (text == "automaticExceptTables") return CalcMode::AutomaticExceptTables;
    if (text == "manual") return CalcMode::Manual;
    return std::nullopt;
}

kg::Json calc_settings_json(const CalcSettings& s) {
    return kg::Json{{"mode", calc_mode_text(s.mode)},
                    {"iterative", s.iterative},
                    {"maxIterations", s.max_iterations},
                    {"maxChange", io::json_from_f64(s.max_change)}};
}

}  // namespace

// Calculate Now and Calculate Sheet alike: the whole workbook, in every
// calculation mode, written straight into the document (no undo entry).
CmdResult cmd_formulas_calculate_now(Engine& engine, kg::Json) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    if (engine.recalc_opens_on_worker) {
        // The window's: the whole book is calculated on a worker once the
        // command is done, as a file's first calculation is
        // (Engine::settle_open_recalcs), so the window paints and commands
        // run meanwhile; one that is running or due already serves. The
        // answer counts the formulas it calculates, known before it ends.
        if (!doc->values_unsettled()) doc->recalc_due = true;
        return kg::Json{{"calculating", true}, {"cells", registered_count(doc->calc.graph)}};
    }
    auto copy = std::make_shared<Workbook>(clone_workbook(*doc->workbook));
    recalc_full(doc->calc, *copy);
    doc->workbook = std::move(copy);
    return kg::Json{{"cells", doc->calc.last_formula_count}};
}

CmdResult cmd_formulas_calculation_options(Engine& engine, kg::Json args) {
    const auto mode_text = arg_str(args, "mode");
    const std::optional<CalcMode> mode = mode_text ? calc_mode_from_arg(*mode_text) : std::nullopt;
    const std::optional<bool> iterative = arg_bool(args, "iterative");
    const std::optional<std::uint32_t> max_iterations = arg_u32(args, "maxIterations");
    const std::optional<double> max_change = arg_f64(args, "maxChange");
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        CalcSettings& s = ctx.workbook.calc;
        const CalcSettings before = s;
        if (mode) s.mode = *mode;
        if (iterative) s.iterative = *iterative;
        if (max_iterations) s.max_iterations = std::clamp(*max_iterations, std::uint32_t{1}, kMaxIterationsLimit);
        if (max_change && std::isfinite(*max_change)) s.max_change = std::fabs(*max_change);
        const bool iteration_changed = s.iterative != before.iterative || s.max_iterations != before.max_iterations ||
                                       s.max_change != before.max_change;
        ctx.full_recalc = mode == CalcMode::Automatic || (iteration_changed && s.mode != CalcMode::Manual);
        return calc_settings_json(s);
    });
}

}  // namespace kg::sheet
