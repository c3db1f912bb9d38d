// The shell on Linux: the programs a Windows shell starts by name (the
// spreadsheet application among them) are not there, so every open answers
// "file not found", as the system's shell does for a program it cannot find.
#include <cstdint>
#include <string_view>

#include "platform/process/shell.h"

namespace kg::platform {

std::intptr_t machine_shell_execute(std::string_view, std::string_view, std::string_view, int) { return SE_ERR_FNF; }

}  // namespace kg::platform
