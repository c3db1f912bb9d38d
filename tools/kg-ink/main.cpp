// kg-ink: compares where two grey pictures carry ink. JSON on stdout, errors
// on stderr, exit 0 on success, 1 on a failed operation, 2 on a usage error.
#include "tools/cli/cli.h"

int main(int argc, char** argv) { return kg::cli::run_tool("kg-ink", argc, argv); }
