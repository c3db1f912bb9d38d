// kg-ppt: presentations in .pptx files through the simulated presentation
// application, for developers. JSON on stdout, errors on stderr, exit 0 on
// success, 1 on a failed operation, 2 on a usage error.
#include "tools/cli/cli.h"

int main(int argc, char** argv) { return kg::cli::run_tool("kg-ppt", argc, argv); }
