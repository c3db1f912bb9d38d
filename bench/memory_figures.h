#pragma once

// What a memory benchmark reads of its own process: the heap in use, the
// resident peak and a fresh start of that peak. Linux only, as the
// benchmarks run.

#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace kg::bench {

// The heap in use (mallinfo2 counts the main arena alone: a benchmark that
// starts worker threads keeps them to it, or reads this with care).
inline std::size_t heap_in_use() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The process's resident peak (VmHWM) in bytes; 0 where it cannot be read.
inline std::size_t resident_peak() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

// Gives freed heap back and starts the resident peak afresh from what the
// process holds now; false where the system does not let it.
inline bool reset_resident_peak() {
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

}  // namespace kg::bench
