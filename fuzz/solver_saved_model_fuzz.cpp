// The saved solver model read back from a workbook's defined names (what a
// workbook file brings): up to 1,200 lines, each a name, "=" and its text; a
// name starting with "*" is workbook-wide, the others belong to Sheet1. The
// names are read as data.solver parameters, which are then solved with a
// small evaluation limit. Reading never fails, and the run ends with a
// result or an error with a message.
#include <memory>
#include <string>
#include <string_view>

#include "base/json.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/cmd/solver/solver_saved.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(solver_saved_model) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    kg::sheet::Engine engine(kg::sheet::all_commands());
    engine.new_untitled_workbook();
    auto values = kg::parse_json(R"J({"range":"A1","values":[[1,"=A1*2+B1"],[2,"=A1+A2"],["x","=A2*A2"]]})J");
    (void)kg::sheet::execute_command(engine, "range.setValues", values.ok() ? *values : kg::Json());
    kg::sheet::OpenWorkbook* doc = engine.active_document();
    kg::sheet::Workbook wb = *doc->workbook;
    for (int line = 0; line < 1200 && !text.empty(); ++line) {
        const std::size_t end = text.find('\n');
        std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = entry.substr(0, eq);
        std::optional<std::uint32_t> scope = 0;
        if (name.starts_with('*')) {
            name.remove_prefix(1);
            scope.reset();
        }
        wb.names.push_back(kg::sheet::DefinedName{std::string(name), scope, std::string(entry.substr(eq + 1)), {}, true});
    }
    const auto saved = kg::sheet::read_saved_solver_model(wb, 0);
    if (saved) KG_FUZZ_EXPECT(saved->is_object() && saved->contains("objective"));
    doc->workbook = std::make_shared<const kg::sheet::Workbook>(std::move(wb));
    kg::Json args = kg::Json::object();
    args["saved"] = true;
    args["maxEvaluations"] = 60;
    const kg::sheet::CmdResult r = kg::sheet::execute_command(engine, "data.solver", args);
    if (!r.ok()) KG_FUZZ_EXPECT(!r.error().text().empty());
    return 0;
}
