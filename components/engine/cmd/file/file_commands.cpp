// file.new (an empty workbook or a sample) and window.activate.
#include "components/engine/cmd/file/file_commands.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "components/engine/cmd/file/sample_workbooks.h"
#include "components/engine/io/command_json.h"
#include "components/engine/io/json_values.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {
namespace {

// A sample whose script fails is not opened; each failed step goes to the
// program's log (standard error), so the missing command can be found.
void log_sample_warnings(const std::vector<std::string>& warnings) {
    // Each warning is joined into one string first, so its prefix, text and newline go out in a
    // single write.
    for (const std::string& warning : warnings) std::fputs(("warning: " + warning + "\n").c_str(), stderr);
}

}  // namespace

// Both paths answer with the new workbook's index and title; an unknown or failed sample returns
// an error before anything is pushed, so the open workbooks stay as they were.
CmdResult cmd_file_new(Engine& engine, kg::Json args) {
    if (auto sample = arg_str(args, "sample")) {
        std::vector<std::string> warnings;
        std::optional<Workbook> built = build_sample_workbook(engine.commands, *sample, &warnings);
        // Logged before `built` is tested, so the failed steps are reported even when there is no
        // workbook to open.
        log_sample_warnings(warnings);
        if (!built) return CmdError::invalid_params_owned("file.new", "unknown sample `" + std::string(*sample) + "`");
        const std::size_t index =
            engine.push_workbook(OpenWorkbook(std::move(*built), std::nullopt, sample_title(*sample)));
        return kg::Json{{"index", index}, {"title", document_title(engine.workbooks[index])}};
    }
    const std::size_t index = engine.new_untitled_workbook();
    return kg::Json{{"index", index}, {"title", document_title(engine.workbooks[index])}};
}

CmdResult cmd_window_activate(Engine& engine, kg::Json args) {
    const std::optional<std::uint32_t> index = arg_u32(args, "index");
    if (!index) return CmdError::invalid_params("window.activate", "missing `index`");  // absent, negative or fractional
    // The index is a position in `engine.workbooks`: with two open, 0 and 1 pass and 2 is refused
    // before it can become `active`.
    if (*index >= engine.workbooks.size()) return CmdError::invalid_params("window.activate", "no such window");
    engine.active = *index;
    return kg::Json{{"index", *index}, {"title", document_title(engine.workbooks[*index])}};
}

CmdResult cmd_file_save_as(Engine& engine, kg::Json args) {
    // Anything but a string `path` leads to the dialog and a null answer, with nothing saved yet.
    // `contains` runs before `args["path"]` because indexing a mutable JSON object adds a missing
    // key.
    if (args.is_object() && args.contains("path") && args["path"].is_string())
        return execute_command(engine, "file.save", std::move(args));
    queue_dialog(engine, "saveAs");
    return kg::Json(nullptr);
}

// Works as both getter and setter: a field left out keeps its text, an empty string clears it, and
// a call with no fields just reads the properties.
CmdResult cmd_file_properties(Engine& engine, kg::Json args) {
    kg::Json result;
    auto done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        DocProps& props = ctx.workbook.props;
        const std::pair<const char*, std::string*> fields[] = {
            {"title", &props.title},       {"subject", &props.subject},   {"author", &props.author},
            {"company", &props.company},   {"keywords", &props.keywords}, {"description", &props.description}};
        for (const auto& [key, field] : fields) {
            if (const auto text = arg_str(args, key)) *field = std::string(*text);
        }
        // Captured inside the transaction, after the edits, because the body itself answers null
        // and `ctx` is not available once it ends.
        result = io::doc_props_to_json(props);
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    return result;
}

CmdResult cmd_file_options(Engine& engine, kg::Json) {
    // Queued before the document check, so the dialog is requested even when no workbook is open.
    queue_dialog(engine, "options");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return kg::Json{{"calculation", nullptr}};
    const CalcSettings& calc = doc->workbook->calc;
    const char* mode = calc.mode == CalcMode::Manual                  ? "manual"
                       : calc.mode == CalcMode::AutomaticExceptTables ? "automaticExceptTables"
                                                                      : "automatic";
    kg::Json settings{{"mode", mode}, {"iterative", calc.iterative}, {"maxIterations", calc.max_iterations}};
    settings["maxChange"] = io::json_from_f64(calc.max_change);
    return kg::Json{{"calculation", std::move(settings)}};
}

}  // namespace kg::sheet
