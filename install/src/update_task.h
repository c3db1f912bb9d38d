// The scheduled task that runs the installed setup with `update`: its two
// Task Scheduler XML documents and the task tool's create, query and delete.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "install/src/setup_system.h"

namespace kg::setup {

std::string xml_escape(std::string_view text);
// The documents as text (UTF-16LE with a byte-order mark when written).
std::string user_task_document(std::string_view description, std::string_view user_id, std::string_view command,
                               bool with_logon);
std::string machine_task_document(std::string_view description, std::string_view command);
std::string utf16le_with_bom(std::string_view text);

Result<void> run_schtasks(System& system, const std::vector<std::string>& args);
// Success says whether the task has its sign-in trigger.
Result<bool> create_user_update_task(System& system, std::string_view name, const std::string& setup_path,
                                     std::string_view description);
Result<void> create_machine_update_task(System& system, std::string_view name, const std::string& setup_path,
                                        std::string_view description, const std::string& folder);
Result<void> delete_update_task(System& system, std::string_view name);
bool update_task_exists(System& system, std::string_view name);

}  // namespace kg::setup
