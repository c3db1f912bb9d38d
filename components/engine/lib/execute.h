// The single door through which anything changes a workbook: find the
// command, check that it may run, run it under a guard that restores the
// document when it fails unexpectedly, and keep the command log and the
// undo and redo lists.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;
struct CommandSpec;
struct Selection;

inline constexpr std::size_t kMaxCommandLog = 10'000;     // a longer log ...
inline constexpr std::size_t kCommandLogTrimTo = 5'001;   // ... keeps its newest entries

// Null arguments stand for an empty object. A command may run others
// through here: as steps of their own (each logged and recorded as its
// flags say), or, for a command whose catalog row folds them
// (`InnerSteps::Folded`), as its parts: they log and record nothing, the
// command records its one log line and undo entry (also when its own row
// is not undoable but a part that changed the workbook is: the entry then
// takes back the whole command), and when it fails the document is put
// back as it found it; an error a part gives under its own id (refused
// parameters, unavailable, an unexpected failure) then names the command
// instead, which is what the user ran. A command that throws is put back
// with its history, and the log loses the lines its inner commands added.
CmdResult execute_command(Engine& engine, std::string_view id, kg::Json args);
// Whether the command is one that changes a workbook: the undoable ones,
// and undo and redo, which put another back.
bool changes_workbook(const CommandSpec& spec);
// The result, or the display text of the error.
kg::Result<kg::Json, std::string> execute_command_text_error(Engine& engine, std::string_view id, kg::Json args);

// The label an undo entry gets: the command's label without trailing "…".
std::string undo_label(std::string label);

// The words of an undo list entry beyond the label: for a typed value
// (`cell.set`, `range.fill`) `Typing "<input>" in <where>` (the input cut to
// 24 characters with "…"; where: the given cell or range, else the
// active cell or the filled range of the selection before), `Clear <cell>` for an empty
// `cell.set`; empty for every other command.
std::string undo_action(std::string_view id, const kg::Json& args, const Selection& before);

// "password", or a key ending in "Password" (case-sensitive).
bool is_password_key(std::string_view key);
// The arguments without password members, at any depth.
kg::Json command_log_params_copy(const kg::Json& args);

}  // namespace kg::sheet
