#include "base/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kg {

void release_free_heap_memory() {
#if defined(__GLIBC__)
    // Every heap's free pages, not only those at its top.
    malloc_trim(0);
#endif
}

}  // namespace kg
