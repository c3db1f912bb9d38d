// The shell's "open" (ShellExecuteW): a program started by its name, with
// its parameters as one command-line text. It answers as the system does:
// a value above 32 when the program started, else an error code
// (SE_ERR_FNF 2: no such program). Programs of the desktop that a test or a
// tool plays (a simulated spreadsheet application) stand in through
// `set_shell_open_handler`; without one the machine's shell answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kg::platform {

inline constexpr std::intptr_t SE_ERR_FNF = 2;
inline constexpr std::intptr_t SE_ERR_NOASSOC = 31;
inline constexpr int SW_SHOWNORMAL = 1;

using ShellOpenHandler = std::function<std::intptr_t(std::string_view file, std::string_view parameters)>;

std::intptr_t ShellExecute(std::string_view verb, std::string_view file, std::string_view parameters, int show);

// Replaces the machine's shell for this process; an empty handler puts it
// back. Only tests and tools set one.
void set_shell_open_handler(ShellOpenHandler handler);

}  // namespace kg::platform
