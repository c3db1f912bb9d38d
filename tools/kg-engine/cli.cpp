/*
 * Reads inputs whole, parses them as JSON, and prints results and errors under the fixed name
 * kg-engine, with exit code 1 for failures and 2 for wrong usage.
 */
#include "cli.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace kg::cli {

namespace {
constexpr std::size_t kMaxInputBytes = 64u << 20;
}

Result<std::string> read_input(const std::string& path) {
    std::string text;
    auto read_stream = [&](std::istream& in) -> bool {
        char buf[65536];
        // A short last block fails the read but has a count above 0, so its bytes are still
        // appended.
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            text.append(buf, static_cast<std::size_t>(in.gcount()));
            // Exactly 67,108,864 bytes pass; one more is refused.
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
        // Names the input in front of the parser's message, as in "a.json: ...", and keeps the
        // error code.
        return Error{parsed.error().code,
                     (path == "-" ? std::string("standard input") : path) + ": " + parsed.error().message};
    }
    return std::move(*parsed);
}

int print_json(const Json& value) {
    // Invalid UTF-8 in a string is replaced instead of making dump throw.
    std::cout << value.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return std::cout.good() ? 0 : 1;
}

int fail(const Error& error) {
    std::cerr << "kg-engine: " << error.code << ": " << error.message << '\n';
    return 1;
}

int usage_error(std::string_view message) {
    std::cerr << "kg-engine: " << message << "\nTry 'kg-engine --help'.\n";
    return 2;
}

}  // namespace kg::cli
