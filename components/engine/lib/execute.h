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

inline constexpr std::size_t kMaxCommandLog = 10'000;     // a longer log ...
inline constexpr std::size_t kCommandLogTrimTo = 5'001;   // ... keeps its newest entries

// Null arguments stand for an empty object.
CmdResult execute_command(Engine& engine, std::string_view id, kg::Json args);
// The result, or the display text of the error.
kg::Result<kg::Json, std::string> execute_command_text_error(Engine& engine, std::string_view id, kg::Json args);

// The label an undo entry gets: the command's label without trailing "…".
std::string undo_label(std::string label);

// "password", or a key ending in "Password" (case-sensitive).
bool is_password_key(std::string_view key);
// The arguments without password members, at any depth.
kg::Json command_log_params_copy(const kg::Json& args);

}  // namespace kg::sheet
