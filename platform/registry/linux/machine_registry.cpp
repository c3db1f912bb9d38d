// The machine's registry on Linux, which has none: one process-wide registry
// in memory, empty at start; whoever owns a key seeds it.
#include "platform/registry/registry.h"

namespace kg::platform {

MemoryRegistry& machine_memory_registry() {
    static MemoryRegistry registry;
    return registry;
}

Registry& machine_registry() { return machine_memory_registry(); }

}  // namespace kg::platform
