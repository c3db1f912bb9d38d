// prefetch_for_read: asks the processor to bring the cache line holding
// `address` in ahead of a read that is coming soon (a walk that will follow
// pointers to records scattered through memory). Only a hint: nothing is
// read, and any address, even null, is allowed.
#pragma once

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <xmmintrin.h>
#endif

namespace kg {

inline void prefetch_for_read(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0, 3);
#elif defined(_MSC_VER)
    _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
#else
    (void)address;
#endif
}

// The lines from `before` lines below `address` to `after` lines above it:
// the neighbourhood of a record whose parts were allocated one after another
// (a formula's tree nodes). The addresses are worked out as numbers, never
// as pointers outside an object.
inline void prefetch_around(const void* address, int before, int after) {
    if (address == nullptr) return;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int line = -before; line <= after; ++line) {
        prefetch_for_read(reinterpret_cast<const void*>(at + static_cast<std::uintptr_t>(static_cast<std::intptr_t>(line) * 64)));
    }
}

}  // namespace kg
