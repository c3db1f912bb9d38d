// The machine's registry on Linux, which has none: one process-wide registry
// in memory, empty at start; whoever owns a key seeds it.
#include "platform/registry/registry.h"

namespace kg::platform {

Registry& machine_registry() {
    static MemoryRegistry registry;
    return registry;
}

}  // namespace kg::platform
