// The function-category shortcuts (each lists one category through
// `formulas.functions`), the recently used functions read from the command
// log, and starting a formula with a defined name.
#include <algorithm>
#include <string>
#include <vector>

#include "components/engine/cmd/extra/formulas_extra_commands.h"
#include "components/model/formula/parser.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {
namespace {

constexpr std::size_t kRecentFunctions = 10;

CmdResult list_category(Engine& engine, std::string_view category) {
    return execute_command(engine, "formulas.functions", kg::Json{{"category", category}});
}

}  // namespace

CmdResult cmd_formulas_financial(Engine& engine, kg::Json) { return list_category(engine, "Financial"); }
CmdResult cmd_formulas_logical(Engine& engine, kg::Json) { return list_category(engine, "Logical"); }
CmdResult cmd_formulas_text(Engine& engine, kg::Json) { return list_category(engine, "Text"); }
CmdResult cmd_formulas_date_time(Engine& engine, kg::Json) { return list_category(engine, "DateTime"); }
CmdResult cmd_formulas_lookup_reference(Engine& engine, kg::Json) { return list_category(engine, "Lookup"); }
CmdResult cmd_formulas_math_trig(Engine& engine, kg::Json) { return list_category(engine, "MathTrig"); }
CmdResult cmd_formulas_more_functions(Engine& engine, kg::Json args) {
    return list_category(engine, arg_str(args, "category").value_or("Statistical"));
}

// Functions of the formulas typed with `cell.set`, newest entry first, each
// name once; stops after the entry that brings the list to ten.
CmdResult cmd_formulas_recently_used(Engine& engine, kg::Json) {
    std::vector<std::string> names;
    for (auto it = engine.command_log.rbegin(); it != engine.command_log.rend() && names.size() < kRecentFunctions;
         ++it) {
        if (it->id != "cell.set") continue;
        std::string_view input = arg_str(it->args, "input").value_or("");
        while (!input.empty() && input.front() == '=') input.remove_prefix(1);
        auto parsed = parse_formula(input, false);
        if (!parsed.ok()) continue;
        for (std::string& name : collect_function_names(*parsed)) {
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        }
    }
    return kg::Json(names);
}

CmdResult cmd_formulas_use_in_formula(Engine& engine, kg::Json args) {
    const auto name = arg_str(args, "name");
    if (!name) return CmdError::invalid_params("formulas.useInFormula", "missing `name`");
    UiRequest request;
    request.kind = UiRequest::Kind::BeginEdit;
    request.edit_text = "=" + std::string(*name);
    engine.ui_requests.push_back(std::move(request));
    return kg::Json(nullptr);
}

}  // namespace kg::sheet
