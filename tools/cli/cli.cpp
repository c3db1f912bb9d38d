#include "tools/cli/cli.h"

#include <exception>
#include <fstream>
#include <iostream>

namespace kg::cli {

namespace {
constexpr std::size_t kMaxInputBytes = 64u << 20;
std::string g_tool = "tool";

void print_help() {
    std::cout << "usage: " << g_tool << " <command> [arguments]\n\n"
                 "Inputs named DOC are a file path or - for standard input.\n\n"
                 "commands:\n";
    for (const auto& c : commands()) {
        std::string head = std::string(c.name) + (c.usage.empty() ? "" : " " + std::string(c.usage));
        std::cout << "  " << head;
        if (head.size() < 30) std::cout << std::string(30 - head.size(), ' ');
        else std::cout << "\n  " << std::string(32, ' ');
        std::cout << c.summary << '\n';
    }
}

// Flushes standard output, then checks it: a command whose output did not
// all reach its destination (a full disk, a closed pipe) has failed, whatever
// it returned.
int finish_output(int code) {
    std::cout.flush();
    if (std::cout.good()) return code;
    std::cerr << g_tool << ": write_failed: cannot write to standard output\n";
    return code == 0 ? 1 : code;
}
}  // namespace

int run_tool(std::string_view tool, int argc, char** argv) {
    g_tool = tool;
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (args.empty()) return usage_error("missing command");
        if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
            print_help();
            return finish_output(0);
        }
        for (const auto& c : commands()) {
            if (args[0] == c.name) return finish_output(c.run(Args(args).subspan(1)));
        }
        return usage_error("unknown command '" + args[0] + "'");
    } catch (const std::exception& e) {
        std::cerr << g_tool << ": internal_error: " << e.what() << '\n';
        return 1;
    } catch (...) {
        std::cerr << g_tool << ": internal_error: unknown failure\n";
        return 1;
    }
}

Result<OptionSplit> split_option(Args args, std::string_view name) {
    OptionSplit split;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) {
            split.operands.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) return Error{"usage", std::string(name) + " needs a value"};
        split.value = args[++i];
    }
    return split;
}

Result<std::string> read_input(const std::string& path) {
    std::string text;
    auto read_stream = [&](std::istream& in) -> bool {
        char buf[65536];
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            text.append(buf, static_cast<std::size_t>(in.gcount()));
            if (text.size() > kMaxInputBytes) return false;
        }
        return true;
    };
    if (path == "-") {
        if (!read_stream(std::cin)) return Error{"input_too_large", "standard input exceeds 64 MiB"};
        return text;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"not_found", "cannot open '" + path + "'"};
    if (!read_stream(in)) return Error{"input_too_large", "'" + path + "' exceeds 64 MiB"};
    return text;
}

Result<Json> read_json_input(const std::string& path) {
    auto text = read_input(path);
    if (!text) return text.error();
    auto parsed = parse_json(*text);
    if (!parsed) {
        return Error{parsed.error().code,
                     (path == "-" ? std::string("standard input") : path) + ": " + parsed.error().message};
    }
    return std::move(*parsed);
}

int print_json(const Json& value) {
    std::cout << value.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    std::cout.flush();
    return std::cout.good() ? 0 : 1;
}

int fail(const Error& error) {
    warn(error);
    return 1;
}

void warn(const Error& error) { std::cerr << g_tool << ": " << error.code << ": " << error.message << '\n'; }

int usage_error(std::string_view message) {
    std::cerr << g_tool << ": " << message << "\nTry '" << g_tool << " --help'.\n";
    return 2;
}

}  // namespace kg::cli
