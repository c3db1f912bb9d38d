// The machine's registry on Linux, which has none: one process-wide registry
// in memory, empty at start; whoever owns a key seeds it.
#include "platform/registry/registry.h"

#include <cstdlib>

namespace kg::platform {

MemoryRegistry& machine_memory_registry() {
    static MemoryRegistry registry;
    return registry;
}

Registry& machine_registry() { return machine_memory_registry(); }

std::string stand_in_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return std::string(data) + "/korvagraph/stand-ins";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/korvagraph/stand-ins";
    return {};
}

std::string registry_file_path() {
    const std::string folder = stand_in_folder();
    return folder.empty() ? std::string() : folder + "/registry.json";
}

}  // namespace kg::platform
