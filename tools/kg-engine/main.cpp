// kg-engine: the chart engine on the command line. JSON on stdout, errors on
// stderr, exit 0 on success, 1 on a failed operation, 2 on a usage error.
#include "tools/cli/cli.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // A run builds one drawing and exits. Its large blocks (element lists of
    // some megabytes, the SVG text) stay in the heap when freed and serve the
    // next ones, instead of each being mapped, faulted in page by page and
    // unmapped again: a third of a large chart's run went to those faults.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
    return kg::cli::run_tool("kg-engine", argc, argv);
}
