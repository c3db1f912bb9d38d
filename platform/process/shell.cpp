#include "platform/process/shell.h"

#include <mutex>

namespace kg::platform {
namespace {

struct ShellOpenCell {
    std::mutex mutex;
    ShellOpenHandler handler;
};
ShellOpenCell& shell_open_cell() {
    static ShellOpenCell cell;
    return cell;
}

}  // namespace

// The machine's shell answer for a verb it does not know or a program it
// cannot find; defined by the platform's folder.
std::intptr_t machine_shell_execute(std::string_view verb, std::string_view file, std::string_view parameters, int show);

std::intptr_t ShellExecute(std::string_view verb, std::string_view file, std::string_view parameters, int show) {
    ShellOpenHandler handler;
    {
        std::lock_guard lock(shell_open_cell().mutex);
        handler = shell_open_cell().handler;
    }
    if (handler) return verb == "open" ? handler(file, parameters) : SE_ERR_NOASSOC;
    return machine_shell_execute(verb, file, parameters, show);
}

void set_shell_open_handler(ShellOpenHandler handler) {
    std::lock_guard lock(shell_open_cell().mutex);
    shell_open_cell().handler = std::move(handler);
}

}  // namespace kg::platform
