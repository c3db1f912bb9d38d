// Shared plumbing of the kg-engine subcommands: reading inputs, writing JSON,
// reporting errors. Each subcommand lives in its own cmd_<name>.cpp.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace kg::cli {

using Args = std::span<const std::string>;

struct Command {
    std::string_view name;
    std::string_view usage;    // arguments after the name
    std::string_view summary;  // one line for --help
    std::function<int(Args)> run;
};

// Every subcommand, in the order --help lists them.
std::span<const Command> commands();

// Reads a whole input: a file path, or "-" for standard input. Inputs over
// 64 MiB are refused.
Result<std::string> read_input(const std::string& path);

// Reads and parses a JSON input (file or "-").
Result<Json> read_json_input(const std::string& path);

// Prints a JSON value on stdout, pretty with two-space indents, and returns 0.
int print_json(const Json& value);

// Prints "kg-engine: <code>: <message>" on stderr and returns exit code 1.
int fail(const Error& error);
// Prints a usage error on stderr and returns exit code 2.
int usage_error(std::string_view message);

}  // namespace kg::cli
