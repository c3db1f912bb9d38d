#include "tools/kg-sheet/large_input_memory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kg::cli {
namespace {

// A package of a megabyte unpacks to several of XML: below it a second start
// would cost more than the faults it saves.
constexpr std::int64_t kLargeInputBytes = std::int64_t{1} << 20;

// Huge pages for the allocator's heaps; blocks up to 256 MiB from the heap
// (not mapped and unmapped one by one), freed room kept up to 1 GiB, and
// the heap grown 64 MiB at a time.
constexpr const char* kTunables =
    "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=268435456:"
    "glibc.malloc.trim_threshold=1073741824:glibc.malloc.top_pad=67108864";

bool names_large_file(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        struct stat st {};
        if (::stat(argv[i], &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kLargeInputBytes) return true;
    }
    return false;
}

}  // namespace

void restart_with_large_input_memory(int argc, char** argv) {
    const char* current = std::getenv("GLIBC_TUNABLES");
    // Set already (by this start, or by the user, whose choice stands).
    if (current != nullptr && std::strstr(current, "glibc.malloc.") != nullptr) return;
    if (!names_large_file(argc, argv)) return;
    std::string tunables = current != nullptr && *current != '\0' ? std::string(current) + ":" + kTunables : kTunables;
    if (::setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0) return;
    ::execv("/proc/self/exe", argv);
    // Not started again: this run goes on as it is, without the setting.
    if (current != nullptr) ::setenv("GLIBC_TUNABLES", current, 1);
    else ::unsetenv("GLIBC_TUNABLES");
}

}  // namespace kg::cli
