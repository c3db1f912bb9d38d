// korvagraph-data: the spreadsheet program (see README.md).
#include <csignal>
#include <exception>
#include <string>
#include <vector>

#include "apps/korvagraph-data/log/fault_hook.h"
#include "apps/korvagraph-data/start/program.h"

int main(int argc, char** argv) {
    // The last guard: a failure that escapes everything else, on any
    // thread, is reported with its place and backtrace, never left to end
    // the process without a word.
    kg::data::install_fault_hook();
    // A file-size limit fails the write that passes it (EFBIG, which the save
    // reports) instead of ending the program with its unsaved work.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return kg::data::run_program(args, kg::process_env());
    } catch (const std::exception& e) {
        kg::data::report_fault(std::string("the program's start failed: ") + e.what());
    } catch (...) {
        kg::data::report_fault("the program's start failed on an unknown failure");
    }
    return 1;
}
