#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli/cli.h"

namespace kg::cli {

namespace {

// Standard output and standard error of the commands run while it lives,
// kept apart from the batch's own streams.
class CapturedStreams {
public:
    CapturedStreams() : out_(std::cout.rdbuf(stdout_.rdbuf())), err_(std::cerr.rdbuf(stderr_.rdbuf())) {}
    ~CapturedStreams() {
        std::cout.rdbuf(out_);
        std::cerr.rdbuf(err_);
        std::cout.clear();
        std::cerr.clear();
    }
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

    std::string out() const { return stdout_.str(); }
    std::string err() const { return stderr_.str(); }

private:
    std::ostringstream stdout_;
    std::ostringstream stderr_;
    std::streambuf* out_;
    std::streambuf* err_;
};

// The arguments of one line of a batch: a JSON array of strings.
Result<std::vector<std::string>> batch_line_arguments(const std::string& line) {
    const Json parsed = Json::parse(line, nullptr, false);
    if (!parsed.is_array() || parsed.empty())
        return Error{"usage", "a line of a batch is a JSON array of a command and its arguments"};
    std::vector<std::string> args;
    for (const Json& arg : parsed) {
        if (!arg.is_string()) return Error{"usage", "a batch line's arguments are strings"};
        args.push_back(arg.get<std::string>());
    }
    if (args[0] == "batch") return Error{"usage", "a batch does not run another batch"};
    return args;
}

}  // namespace

// Runs many commands in one process: each line of FILE a JSON array of a
// command and its arguments, ["build", "a.json", "--svg", "a.svg"]. For each
// a line on stdout, written as the command ends: {"exit": N, "stdout": ...,
// "stderr": ...}, what the command would have printed on its own. A line
// that is no command gets exit 2 and its message, and the batch goes on. A
// crash ends the batch: the lines printed so far say how far it came.
// Programs that check many documents start the engine once instead of once
// a document (under the sanitizers most of a small document's run).
int cmd_batch(Args args) {
    if (args.size() != 1) return usage_error("batch takes FILE (or - for standard input)");
    auto text = read_input(args[0]);
    if (!text) return fail(text.error());
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        Json result;
        {
            CapturedStreams captured;
            int code = 2;
            if (auto command = batch_line_arguments(line))
                code = run_command(std::move(*command));
            else
                usage_error(command.error().message);
            result = Json{{"exit", code}, {"stdout", captured.out()}, {"stderr", captured.err()}};
        }
        std::cout << result.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
        if (!std::cout.good()) return 1;
    }
    return 0;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("batch", "FILE",
                "run many commands in one process, one a line of FILE as a JSON array (\"-\": standard input); "
                "for each a line of its exit code, stdout and stderr as JSON",
                kg::cli::cmd_batch)
KG_TOOL_HELP("batch", "examples:\n"
                      "  printf '%s\\n' '[\"check\", \"bar.json\"]' '[\"build\", \"bar.json\", \"--svg\", \"bar.svg\"]' "
                      "| kg-engine batch -")
