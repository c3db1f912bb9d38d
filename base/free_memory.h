// Free heap memory handed back to the system. Memory freed on one thread
// stays with that thread's heap, where another thread's allocations never
// reuse it: a reader that drops the buffers its threads filled hands their
// pages back before it allocates more, so that the process's peak holds
// them once, not beside what comes after.
#pragma once

namespace kg {

// Where the C library can (glibc); nothing elsewhere.
void release_free_heap_memory();

}  // namespace kg
