// kg-engine: the chart engine on the command line. JSON on stdout, errors on
// stderr, exit 0 on success, 1 on a failed operation, 2 on a usage error.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"

namespace {

void print_help() {
    std::cout << "usage: kg-engine <command> [arguments]\n\n"
                 "Inputs named DOC are a file path or - for standard input.\n\n"
                 "commands:\n";
    for (const auto& c : kg::cli::commands()) {
        std::string head = std::string(c.name) + (c.usage.empty() ? "" : " " + std::string(c.usage));
        std::cout << "  " << head;
        if (head.size() < 30) std::cout << std::string(30 - head.size(), ' ');
        else std::cout << "\n  " << std::string(30, ' ');
        std::cout << c.summary << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (args.empty()) return kg::cli::usage_error("missing command");
        if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
            print_help();
            return 0;
        }
        for (const auto& c : kg::cli::commands()) {
            if (args[0] == c.name) {
                return c.run(kg::cli::Args(args).subspan(1));
            }
        }
        return kg::cli::usage_error("unknown command '" + args[0] + "'");
    } catch (const std::exception& e) {
        std::cerr << "kg-engine: internal_error: " << e.what() << '\n';
        return 1;
    } catch (...) {
        std::cerr << "kg-engine: internal_error: unknown failure\n";
        return 1;
    }
}
