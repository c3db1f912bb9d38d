// The command registry: the table of commands an engine runs (CommandSpec),
// their enabled checks, look-up and listing. The registry holds no commands
// of its own: the assembly (cmd/assembly/all_commands.h) joins the command
// modules' catalogs into one table and an Engine is made with it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

// Whether a command can run now: none, or the reason it cannot.
using EnabledCheck = std::optional<std::string> (*)(const Engine&);
// Runs a command with its arguments (always an object).
using CommandHandler = CmdResult (*)(Engine&, kg::Json);

std::optional<std::string> require_open_workbook(const Engine& engine);
std::optional<std::string> always_enabled(const Engine& engine);
std::optional<std::string> can_undo(const Engine& engine);
std::optional<std::string> can_redo(const Engine& engine);
std::optional<std::string> clipboard_not_empty(const Engine& engine);
std::optional<std::string> has_comments(const Engine& engine);

// How the commands a command runs through execute_command are kept. Own:
// each is a command of its own, with its own log line, kept when a later
// step fails (scripts: a recording of a run holds its steps); when the
// command succeeds with an undo entry, that one entry stands for the steps'
// entries. Folded: they are the parts of
// this one command, which records one log line and one undo entry for all of
// them, and whose failure takes back every part (commands made of steps, imports, and
// the thin front ends that hand their action to another command: one press
// of Undo takes the action back, and a replayed log runs it once). A
// folded command that is not undoable itself still records the one entry
// when one of its undoable parts changed the workbook (`view.split`).
enum class InnerSteps : std::uint8_t { Own, Folded };

struct CommandSpec {
    std::optional<std::string> shortcut;
    std::string id;
    std::string label;
    std::vector<std::string> menu;
    std::string params;
    EnabledCheck enabled = require_open_workbook;
    // Null while the command's routine is not built: running it answers
    // that it is not implemented yet.
    CommandHandler handler = nullptr;
    bool logged = false;
    bool undoable = false;
    InnerSteps inner_steps = InnerSteps::Own;
};

// One command as listed for the current engine state.
struct CommandInfo {
    std::string id;
    std::string label;
    std::string params;
    std::vector<std::string> menu;
    std::optional<std::string> shortcut;
    bool enabled = true;
    std::optional<std::string> disabled_reason;
};

// Exact, case-sensitive id match; null when no command of the table has the id.
const CommandSpec* find_command_spec(std::span<const CommandSpec> commands, std::string_view id);
// The engine's commands in table order, each with its enabled state now.
std::vector<CommandInfo> list_command_specs(const Engine& engine);
// {"disabled_reason" (only when disabled), "enabled", "id", "label", "menu",
// "params", "shortcut" (null when none)}.
kg::Json serialize_command_info(const CommandInfo& info);
kg::Json command_info_into_json(CommandInfo info);

}  // namespace kg::sheet
