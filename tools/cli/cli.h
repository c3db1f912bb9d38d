// Shared plumbing of the command-line tools (kg-engine, kg-sheet, kg-ppt,
// kg-ink): subcommands, their help, reading inputs, writing outputs and JSON,
// reporting errors with the nearest valid names. Each subcommand lives in its
// own cmd_<name>.cpp and registers itself with KG_TOOL_COMMAND (and its
// longer help, examples first, with KG_TOOL_HELP).
#pragma once

#include <iosfwd>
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
    std::string help;  // what `TOOL NAME --help` adds below the usage line
};

// Every subcommand, sorted by name.
std::vector<Command> commands();

// Adds a subcommand; used through KG_TOOL_COMMAND at namespace scope.
bool register_command(const Command& command);
// Adds the longer help of a subcommand (examples, notes); KG_TOOL_HELP.
bool register_help(std::string_view name, std::string text);

// The tail of a message about an unknown name: "; nearest: a, b", or empty.
std::string nearest_note(const std::vector<std::string>& names, std::string_view unknown);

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

// What an output holds: text a terminal shows, or bytes it cannot (a
// package, a PDF, a picture).
enum class OutputKind { text, binary };

// Whether an output file named `path` is standard output ("-").
bool is_standard_output(std::string_view path);

// Binary output for standard output is refused while standard output is a
// terminal ("terminal_output"), as curl refuses it: the user meant a file or
// a pipe. Commands call it before their work; write_output checks it again.
Result<void> check_output(std::string_view path, OutputKind kind);

// Writes a whole output file through the safe file save, or to standard
// output when the path is "-".
Result<void> write_output(const std::string& path, std::string_view bytes, OutputKind kind = OutputKind::text);

// Where a command's own report goes: standard error when its output file is
// standard output, so that only the output reaches standard output.
std::ostream& report_stream(std::string_view output_path);

// Prints a JSON value on stdout (or `out`), pretty with two-space indents,
// and returns 0 (1 when the write failed).
int print_json(const Json& value);
int print_json(const Json& value, std::ostream& out);

// Runs the tool: --help (the commands), --version, then the subcommand named
// by argv[1]; `TOOL COMMAND --help` prints that command's help. Every
// "--opt=value" argument (before a "--") is passed on as "--opt" "value". An
// unknown command is answered with the nearest names. Catches every
// exception at this edge. `tool` names the program in messages.
int run_tool(std::string_view tool, int argc, char** argv);

// Runs one command line of the tool (the arguments after the program's
// name) in this process as run_tool does, its exit code returned: for a
// command that runs others (kg-engine batch).
int run_command(std::vector<std::string> command_line);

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
        ::kg::cli::register_command(::kg::cli::Command{name, usage, summary, fn, {}}); \
    }
// KG_TOOL_HELP("name", "text"): the longer help of a registered subcommand.
#define KG_TOOL_HELP(name, text)                                                    \
    namespace {                                                                     \
    [[maybe_unused]] const bool KG_CLI_CONCAT(kg_cli_help_, __COUNTER__) =          \
        ::kg::cli::register_help(name, text);                                      \
    }
