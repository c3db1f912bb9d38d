// Automation scripts and action recording. A run replays each step through
// execute_command, so every step is checked, logged and undoable like the
// same command given by hand; steps of "automate." commands are skipped, and
// steps that would leave the workbook (files, links, the network) stop the
// run with a refusal, because a script arrives inside a workbook from
// anywhere.
#include <algorithm>
#include <string>

#include "base/stop_request.h"
#include "components/engine/cmd/extra/listings.h"
#include "components/engine/cmd/extra/script_commands.h"
#include "components/engine/cmd/support/names/hidden_stores.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {
namespace {

constexpr std::size_t kMaxScriptSteps = 100'000;

bool is_automate_command(std::string_view id) { return id.size() >= 9 && id.starts_with("automate."); }

kg::Result<std::string, CmdError> script_name(const kg::Json& args, std::string_view command) {
    const auto name = arg_str(args, "name");
    if (!name) return CmdError::invalid_params(command, "missing `name`");
    return std::string(*name);
}

// A script is saved under a name the user can pick it by: not empty.
constexpr std::string_view kEmptyScriptName = "`name` is empty: a script needs a name";

CmdResult change_scripts(Engine& engine, const std::function<void(kg::Json&)>& change) {
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        kg::Json store = read_hidden_json_object(ctx.workbook, kScriptsStore);
        change(store);
        write_hidden_json_store(ctx.workbook, kScriptsStore, store);
        return kg::Json(nullptr);
    });
}

}  // namespace

bool is_script_refused_command(std::string_view id) {
    static constexpr std::string_view kRefused[] = {"data.fromTextCsv", "data.getData", "insert.picture",
                                                    "pageLayout.background", "link.open"};
    if (id.starts_with("file.")) return true;
    for (std::string_view r : kRefused) {
        if (id == r) return true;
    }
    return false;
}

CmdResult cmd_automate_new_script(Engine& engine, kg::Json args) {
    auto name = script_name(args, "automate.newScript");
    if (!name.ok()) return std::move(name).error();
    if (name->empty()) return CmdError::invalid_params("automate.newScript", kEmptyScriptName);
    kg::Json steps = kg::Json::array();
    if (args.is_object() && args.contains("commands")) steps = args["commands"];
    if (!steps.is_array()) return CmdError::invalid_params("automate.newScript", "`commands` must be an array");
    auto done = change_scripts(engine, [&](kg::Json& store) { store[*name] = steps; });
    if (!done.ok()) return done;
    return kg::Json{{"name", *name}};
}

CmdResult cmd_automate_delete_script(Engine& engine, kg::Json args) {
    auto name = script_name(args, "automate.deleteScript");
    if (!name.ok()) return std::move(name).error();
    return change_scripts(engine, [&](kg::Json& store) { store.erase(*name); });
}

CmdResult cmd_automate_run_script(Engine& engine, kg::Json args) {
    auto name = script_name(args, "automate.runScript");
    if (!name.ok()) return std::move(name).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const kg::Json store = read_hidden_json_store(*doc->workbook, kScriptsStore);
    const auto it = store.is_object() ? store.find(*name) : store.end();
    if (!store.is_object() || it == store.end() || !it->is_array()) {
        return CmdError::invalid_params("automate.runScript", "no such script");
    }
    const kg::Json steps = *it;
    std::size_t looked = 0, ran = 0;
    for (const kg::Json& step : steps) {
        if (++looked > kMaxScriptSteps) break;
        // A program asked to stop (a close signal) runs no more steps: the
        // ones run stay done, as after a step that fails.
        if (program_stop_requested()) return CmdError::msg("The script was stopped: the program is closing.");
        std::string id;
        if (step.is_object()) {
            if (const auto c = step.find("command"); c != step.end() && c->is_string()) id = c->get<std::string>();
        }
        if (is_automate_command(id)) continue;
        if (is_script_refused_command(id)) {
            return CmdError::msg("A script can't run `" + id + "`: it reaches files, links or the network.");
        }
        kg::Json params(nullptr);
        if (step.is_object()) {
            if (const auto p = step.find("params"); p != step.end()) params = *p;
        }
        auto done = execute_command(engine, id, std::move(params));
        if (!done.ok()) return done;
        ++ran;
    }
    return kg::Json{{"ran", ran}};
}

CmdResult cmd_list_scripts(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    kg::Json out = script_list_json(read_hidden_json_store(*doc->workbook, kScriptsStore));
    if (const auto& vba = doc->workbook->vba_project) {
        out.push_back(kg::Json{{"executed", false}, {"kind", "vba"}, {"name", "(VBA)"}, {"size", vba->size()}, {"steps", 0}});
    }
    return out;
}

CmdResult cmd_automate_record_actions(Engine& engine, kg::Json args) {
    const bool stop = args.is_object() && args.contains("stop") && args["stop"] == kg::Json(true);
    // The name is checked before the recording ends, so a refused one
    // leaves it running to be stopped again under a good name.
    const auto given = args.is_object() ? args.find("name") : args.end();
    if (engine.recording_start && given != args.end() && given->is_string() && given->get_ref<const std::string&>().empty())
        return CmdError::invalid_params("automate.recordActions", kEmptyScriptName);
    if (!engine.recording_start) {
        if (stop) return kg::Json{{"recording", false}};
        engine.recording_start = engine.command_log_trimmed + engine.command_log.size();
        return kg::Json{{"recording", true}};
    }
    const std::uint64_t start = *engine.recording_start;
    engine.recording_start.reset();
    // The log keeps only its newest lines: a recording whose first steps
    // were trimmed away would save a script that replays the end of what
    // was done without its beginning. It ends unsaved, saying so. The line
    // at `start` is the recording's own start command, which is no step of
    // it: a trim that dropped that line alone leaves every step in the log.
    const std::uint64_t first_step = start + 1;
    if (first_step < engine.command_log_trimmed) {
        return CmdError::msg("The recording was stopped and not saved: it ran past the " +
                             std::to_string(kMaxCommandLog) + " commands the command log holds, and its first " +
                             std::to_string(engine.command_log_trimmed - first_step) + " are no longer in it.");
    }
    const std::uint64_t kept_from = std::max(start, engine.command_log_trimmed);
    kg::Json steps =
        recorded_actions_json(engine.command_log, static_cast<std::size_t>(kept_from - engine.command_log_trimmed));
    const std::string name(arg_str(args, "name").value_or("Script " + std::to_string(start)));
    const std::size_t count = steps.size();
    auto saved = execute_command(engine, "automate.newScript", kg::Json{{"commands", std::move(steps)}, {"name", name}});
    if (!saved.ok()) return saved;
    return kg::Json{{"recording", false}, {"saved", name}, {"steps", count}};
}

}  // namespace kg::sheet
