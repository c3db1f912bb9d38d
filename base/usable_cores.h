// How many processors this process may run on: the CPUs of its affinity
// mask (a container or `taskset` may allow two of a machine's fifteen), not
// the machine's count. Every pool of threads and every count of pieces read
// or written at once is sized from it.
#pragma once

#include <cstddef>

namespace kg {

// At least 1; the machine's count where the mask cannot be read.
std::size_t usable_cores();

}  // namespace kg
