// korvagraph-data: the spreadsheet program (see README.md).
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "apps/korvagraph-data/start/program.h"

int main(int argc, char** argv) {
    // The last guard: a failure that escapes everything else is reported,
    // never left to end the process without a word.
    std::set_terminate([] {
        std::fputs("korvagraph-data: internal error: the program ended on an unexpected failure\n", stderr);
        std::abort();
    });
    // A file-size limit fails the write that passes it (EFBIG, which the save
    // reports) instead of ending the program with its unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return kg::data::run_program(args, kg::data::process_env());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvagraph-data: internal error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "korvagraph-data: internal error\n");
    }
    return 1;
}
