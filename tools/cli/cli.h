// Shared plumbing of the developer tools (kg-engine, kg-sheet): subcommands,
// reading inputs, writing JSON, reporting errors. Each subcommand lives in its
// own cmd_<name>.cpp and registers itself with KG_TOOL_COMMAND.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace kg::cli {

using Args = std::span<const std::string>;
using CommandFn = int (*)(Args);

struct Command {
    std::string_view name;
    std::string_view usage;    // arguments after the name
    std::string_view summary;  // one line for --help
    CommandFn run;
};

// Every subcommand, sorted by name.
std::vector<Command> commands();

// Adds a subcommand; used through KG_TOOL_COMMAND at namespace scope.
bool register_command(const Command& command);

// Reads a whole input: a file path, or "-" for standard input. Inputs over
// 64 MiB are refused.
Result<std::string> read_input(const std::string& path);

// Reads and parses a JSON input (file or "-").
Result<Json> read_json_input(const std::string& path);

// The arguments with every "NAME VALUE" pair of one option taken out: the
// operands in their order and the last value given (none when the option is
// absent). An option without its value is refused.
struct OptionSplit {
    std::vector<std::string> operands;
    std::optional<std::string> value;
};
Result<OptionSplit> split_option(Args args, std::string_view name);

// Prints a JSON value on stdout, pretty with two-space indents, and returns 0.
int print_json(const Json& value);

// Runs the tool: --help, then the subcommand named by argv[1]. Catches every
// exception at this edge. `tool` names the program in messages.
int run_tool(std::string_view tool, int argc, char** argv);

// Prints "<tool>: <code>: <message>" on stderr and returns exit code 1.
int fail(const Error& error);
// The same line for a failure the command reports and goes on past.
void warn(const Error& error);
// Prints a usage error on stderr and returns exit code 2.
int usage_error(std::string_view message);

}  // namespace kg::cli

#define KG_CLI_CONCAT_(a, b) a##b
#define KG_CLI_CONCAT(a, b) KG_CLI_CONCAT_(a, b)
// KG_TOOL_COMMAND("name", "usage", "summary", function)
// The registration's name is numbered by __COUNTER__, not the line: the tool's
// files compile in unity batches, where two of them may register on one line.
#define KG_TOOL_COMMAND(name, usage, summary, fn)                                 \
    namespace {                                                                     \
    [[maybe_unused]] const bool KG_CLI_CONCAT(kg_cli_registered_, __COUNTER__) =    \
        ::kg::cli::register_command(::kg::cli::Command{name, usage, summary, fn}); \
    }
