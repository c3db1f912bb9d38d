// kg-ppt: presentations in .pptx files through the simulated presentation
// application, for developers. JSON on stdout, errors on stderr, exit 0 on
// success, 1 on a failed operation, 2 on a usage error.
#include "src-pptx-com-addin/src/server/host_measuring.h"
#include "tools/cli/cli.h"

int main(int argc, char** argv) {
    // The charts the commands draw measure their texts as the add-in in
    // PowerPoint does: with the host's measurer.
    kg::addin::install_host_measuring();
    return kg::cli::run_tool("kg-ppt", argc, argv);
}
