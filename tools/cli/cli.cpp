/*
 * Turns a command line into one call of a registered command and an exit code, and holds the
 * input, output and message helpers that commands share. run_tool stores the program name in
 * g_tool, which the messages read, and hands the other arguments to run_command. There
 * "--opt=value" is split first, then version and help are answered, then the command is looked up,
 * its options are checked against its usage text, and it runs on the arguments after its name. Its
 * exit code passes through finish_output, so lost output turns a 0 into 1.
 */
#include "tools/cli/cli.h"

#include <cctype>
#include <exception>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "base/file_replace.h"
#include "base/near_names.h"
#include "base/product_version.h"

namespace kg::cli {

namespace {
// 64 * 2^20 = 67,108,864 bytes; an input of exactly this size is still accepted.
constexpr std::size_t kMaxInputBytes = 64u << 20;
std::string g_tool = "tool";

// A text broken at spaces into lines of at most 100 columns, the lines after
// the first indented by `indent`, each line ended.
std::string wrap(std::string_view text, std::size_t indent) {
    constexpr std::size_t kWidth = 100;
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        // Searching from at + 1 leaves each word the space before it: "ab cd" gives "ab" and "
        // cd". Extra leading spaces become words of their own, which keeps a text's indentation.
        std::size_t end = text.find(' ', at + 1);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, end - at);
        // A line of nothing but spaces is not broken, so a word too wide for the width stays whole
        // after its indent instead of leaving a blank line above it.
        if (line.size() + word.size() > kWidth && line.find_first_not_of(' ') != std::string::npos) {
            out += line + '\n';
            line = std::string(indent, ' ');
            while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
        }
        line += word;
        at = end;
    }
    return out + line + '\n';
}

void print_help() {
    std::cout << "usage: " << g_tool << " <command> [arguments]\n"
                 "       " << g_tool << " <command> --help\n"
                 "       " << g_tool << " --version\n\n"
                 "Inputs named DOC are a file path or - for standard input; an output file\n"
                 "named - is standard output. Options take --opt VALUE or --opt=VALUE.\n\n"
                 "commands:\n";
    for (const auto& c : commands()) {
        const std::string head = std::string(c.name) + (c.usage.empty() ? "" : " " + std::string(c.usage));
        std::cout << wrap("  " + head, 4);
        std::cout << wrap(std::string(8, ' ') + std::string(c.summary), 8);
    }
}

void print_command_help(const Command& c) {
    // The indent of 7 is the length of "usage: ", so continued lines start under the tool's name.
    std::cout << wrap("usage: " + g_tool + ' ' + std::string(c.name) + (c.usage.empty() ? "" : " ") +
                          std::string(c.usage), 7)
              << '\n' << wrap(c.summary, 0);
    if (c.help.empty()) return;
    std::cout << '\n';
    // Each help line is wrapped by itself, which keeps the text's own line breaks. An empty line
    // prints as an empty line; a newline at the very end adds none, because at then equals the
    // size.
    std::size_t at = 0;
    while (at < c.help.size()) {
        std::size_t end = c.help.find('\n', at);
        if (end == std::string::npos) end = c.help.size();
        std::cout << wrap(std::string_view(c.help).substr(at, end - at), 4);
        at = end + 1;
    }
}

bool is_help(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// A command's own --help: right after the command (-h too), or anywhere among
// its options before a "--".
bool asks_help(const std::vector<std::string>& args) {
    if (args.size() >= 2 && is_help(args[1])) return true;
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i)
        if (args[i] == "--help") return true;
    return false;
}

// "--opt=value" as "--opt" "value", up to a "--" that ends the options.
std::vector<std::string> split_equals(std::vector<std::string> args) {
    std::vector<std::string> out;
    bool options = true;
    for (auto& a : args) {
        if (a == "--") options = false;
        const std::size_t eq = a.find('=');
        // eq > 2 asks for a character between the dashes and the sign, so "--=x" passes unchanged.
        // Only the first '=' splits: "--set=a=b" becomes "--set" and "a=b", and "--out=" becomes
        // "--out" and an empty value.
        if (options && a.size() > 3 && a.starts_with("--") && eq != std::string::npos && eq > 2) {
            out.push_back(a.substr(0, eq));
            out.push_back(a.substr(eq + 1));
        } else {
            out.push_back(std::move(a));
        }
    }
    return out;
}

// The options a command's usage names ("[--out FILE] [--repair]"), each
// with whether a value follows it.
std::vector<std::pair<std::string, bool>> usage_options(std::string_view usage) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : usage) {
        if (c == ' ' || c == '[' || c == ']' || c == '(' || c == ')' || c == '|') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before the next word
            // is built in it.
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    std::vector<std::pair<std::string, bool>> options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i].starts_with("--") || words[i].size() < 3) continue;
        // A following word that starts with a capital counts as the option's value: "[--out FILE]
        // [--repair]" gives --out with a value and --repair without. Usage texts must therefore
        // write value names in capitals, or unknown_option will not skip the value.
        const bool value = i + 1 < words.size() && std::isupper(static_cast<unsigned char>(words[i + 1][0]));
        options.emplace_back(words[i], value);
    }
    return options;
}

// The first option of `args` that the command's usage does not name, with
// the nearest names, or empty. Commands whose usage names no option are not
// checked; a value after an option that takes one is skipped.
std::string unknown_option(const Command& c, const std::vector<std::string>& args) {
    const auto options = usage_options(c.usage);
    if (options.empty()) return {};
    std::vector<std::string> names;
    for (const auto& [name, value] : options) names.push_back(name);
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        if (!args[i].starts_with("--") || args[i].size() < 3) continue;
        bool known = false;
        for (const auto& [name, value] : options)
            if (args[i] == name) {
                known = true;
                // Steps over the value unread, so a value that itself starts with "--" is not
                // reported as an unknown option.
                if (value) ++i;
                break;
            }
        if (!known) return "unknown option '" + args[i] + "' of " + std::string(c.name) + nearest_note(names, args[i]);
    }
    return {};
}

// Flushes standard output, then checks it: a command whose output did not
// all reach its destination (a full disk, a closed pipe) has failed, whatever
// it returned.
int finish_output(int code) {
    std::cout.flush();
    if (std::cout.good()) return code;
    std::cerr << g_tool << ": write_failed: cannot write to standard output\n";
    // A command's own failure code is kept: 2 stays 2, and only 0 becomes 1.
    return code == 0 ? 1 : code;
}
}  // namespace

int run_tool(std::string_view tool, int argc, char** argv) {
    g_tool = tool;
    // Skips the program's name in argv[0]; argc must be at least 1 for the range to be valid.
    return run_command(std::vector<std::string>(argv + 1, argv + argc));
}

int run_command(std::vector<std::string> command_line) {
    try {
        std::vector<std::string> args = split_equals(std::move(command_line));
        if (args.empty()) return usage_error("missing command");
        const auto all = commands();
        if (args[0] == "--version" || args[0] == "-V") {
            std::cout << g_tool << ' ' << kProductVersion << '\n';
            return finish_output(0);
        }
        if (is_help(args[0]) || args[0] == "help") {
            // "help NAME" with an unknown name, or a help word with further arguments, falls
            // through to the command lookup below.
            if (args.size() == 2 && args[0] == "help") {
                for (const auto& c : all)
                    if (args[1] == c.name) {
                        print_command_help(c);
                        return finish_output(0);
                    }
            } else if (args.size() == 1) {
                print_help();
                return finish_output(0);
            }
        }
        std::vector<std::string> names;
        for (const auto& c : all) {
            if (args[0] != c.name) {
                names.emplace_back(c.name);
                continue;
            }
            // Help is tested before the options, since unknown_option would refuse a --help that
            // the usage does not name.
            if (asks_help(args)) {
                print_command_help(c);
                return finish_output(0);
            }
            if (const std::string unknown = unknown_option(c, args); !unknown.empty()) return usage_error(unknown);
            // The span only views args, which lives until this call ends, so a command must copy
            // an argument it keeps longer.
            return finish_output(c.run(Args(args).subspan(1)));
        }
        // No command matched, so names now holds them all. For "help biuld" the leading "help" is
        // dropped, and the message and the nearest names are about 'biuld'.
        if (args[0] == "help" && args.size() == 2) args.erase(args.begin());
        return usage_error("unknown command '" + args[0] + "'" + nearest_note(names, args[0]));
    } catch (const std::exception& e) {
        std::cerr << g_tool << ": internal_error: " << e.what() << '\n';
        return 1;
    } catch (...) {
        std::cerr << g_tool << ": internal_error: unknown failure\n";
        return 1;
    }
}

// Compares whole arguments and relies on run_command having split "--opt=value" already. For
// "--out", the arguments a, --out, x, b give the operands a and b and the value x.
Result<OptionSplit> split_option(Args args, std::string_view name) {
    OptionSplit split;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) {
            split.operands.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) return Error{"usage", std::string(name) + " needs a value"};
        // The next argument is taken whatever it looks like, even when it starts with "--".
        split.value = args[++i];
    }
    return split;
}

std::string nearest_note(const std::vector<std::string>& names, std::string_view unknown) {
    return nearest_names_note(names, unknown);
}

bool is_standard_output(std::string_view path) { return path == "-"; }

Result<void> check_output(std::string_view path, OutputKind kind) {
    // isatty asks about the process's descriptor, not the buffer of std::cout, so swapping that
    // buffer to capture output does not change the answer.
    if (kind == OutputKind::binary && is_standard_output(path) && isatty(STDOUT_FILENO) == 1)
        return Error{"terminal_output",
                     "binary output would go to the terminal; name a file or redirect standard output"};
    return {};
}

std::ostream& report_stream(std::string_view output_path) {
    return is_standard_output(output_path) ? std::cerr : std::cout;
}

Result<void> write_output(const std::string& path, std::string_view bytes, OutputKind kind) {
    // The kind matters only for standard output; a named file takes either kind.
    if (!is_standard_output(path)) return replace_file(path, bytes);
    if (auto allowed = check_output(path, kind); !allowed) return allowed.error();
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Without the flush, good() could answer while bytes still wait in the buffer and their
    // failure is unknown.
    std::cout.flush();
    if (!std::cout.good()) return Error{"write_failed", "cannot write to standard output"};
    return {};
}

Result<std::string> read_input(const std::string& path) {
    std::string text;
    auto read_stream = [&](std::istream& in) -> bool {
        char buf[65536];
        // The last, short block makes read fail but still has a count, so it is kept; the read
        // after it counts 0 and ends the loop. 70,000 bytes arrive as 65,536 and then 4,464.
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            text.append(buf, static_cast<std::size_t>(in.gcount()));
            // Testing after each block stops an endless input early, with at most one block held
            // beyond the limit.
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
        // The parser's error code is kept, and the message gains the name of the input it came
        // from.
        return Error{parsed.error().code,
                     (path == "-" ? std::string("standard input") : path) + ": " + parsed.error().message};
    }
    return std::move(*parsed);
}

int print_json(const Json& value) { return print_json(value, std::cout); }

int print_json(const Json& value, std::ostream& out) {
    // The replace handler puts a replacement character for invalid UTF-8, where the default would
    // throw.
    out << value.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
    return out.good() ? 0 : 1;
}

int fail(const Error& error) {
    warn(error);
    return 1;
}

void warn(const Error& error) { std::cerr << g_tool << ": " << error.code << ": " << error.message << '\n'; }

int usage_error(std::string_view message) {
    std::cerr << g_tool << ": " << message << "\nTry '" << g_tool << " --help'.\n";
    // 2 marks a wrong command line, apart from the 1 that fail returns.
    return 2;
}

}  // namespace kg::cli
