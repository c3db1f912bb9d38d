#include "components/kg-mcp-connect/toml_edit.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "base/utf8.h"
#include "components/kg-mcp-connect/config_paths.h"

// The TOML reader is used header-only in this one file, reporting parse
// failures as values instead of exceptions.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace kg::mcp {

namespace {

// Characters the TOML library's test for non-ASCII white space is not
// written for: it reaches a branch it declares unreachable (undefined
// behaviour) for most of U+00A1..U+0499, U+2C5E..U+3057 and U+FB26..U+FEFE,
// blocks of 1,018 code points its table leaves open. The library asks that
// test outside strings and comments, and in a multi-line basic string for
// the first character after a line-ending backslash and the white space it
// skips.
bool breaks_white_space_test(char32_t c) {
    if (c <= 0xA0 || c >= 0xFEFF || c == 0x3000) return false;
    const std::uint32_t block = (static_cast<std::uint32_t>(c) - 0xA0) / 0x3FA;
    return block == 0 || block == 11 || block == 63;
}

// A value that is not a string, array or table (a number, date, boolean) is
// scanned ahead by the library up to the next value terminator, through
// quotes and all: every character on the way meets the white-space test.
// The run of such a value starting at start, as the library scans it (a
// date followed by a space and a digit is read on as a date-time); the
// column of a character the test cannot take, if any.
std::optional<std::size_t> unsafe_in_bare_value(std::string_view text, std::size_t start, std::size_t column) {
    const auto terminates = [](char32_t c) {
        return c == ' ' || c == '\t' || (c >= '\n' && c <= '\r') || c == ']' || c == '}' || c == ',' || c == '#';
    };
    std::size_t pos = start, count = 0;
    while (pos < text.size()) {
        const char32_t c = next_scalar(text, pos);
        if (c == ' ' && count == 10 && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            ++count;
            continue;
        }
        if (terminates(c)) break;
        if (breaks_white_space_test(c)) return column + count;
        ++count;
    }
    return std::nullopt;
}

// The quotes that close a multi-line string starting at `at`: three, and
// up to two more before them that the string still holds.
std::size_t closing_quote_run(std::string_view text, std::size_t at, char quote) {
    std::size_t run = 0;
    while (run < 5 && at + run < text.size() && text[at + run] == quote) ++run;
    return run;
}

// Where such a character stands in one of those places, as "line L, column
// C" (columns in characters); none when the text is safe to parse. Outside
// strings and comments, and in a value that is not a string, no character
// past ASCII is valid TOML, so only texts the reader would refuse, and
// continuation lines starting with one, are stopped here.
std::optional<std::string> unsafe_character_place(std::string_view text) {
    enum class In { Code, Comment, Basic, Literal, MultiBasic, MultiLiteral };
    In in = In::Code;
    bool after_line_ending_backslash = false;
    // Where a value may start (after '=', and in an array after '[' or
    // ','), and the arrays ('[') and inline tables ('{') open around it.
    bool value_next = false;
    std::string nest;
    std::size_t line = 1, column = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = next_scalar(text, pos);
        const std::size_t here = column;
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        const auto next_is = [&](std::string_view s) { return text.substr(at, s.size()) == s; };
        switch (in) {
        case In::Code:
            if (breaks_white_space_test(c)) return "line " + std::to_string(line) + ", column " + std::to_string(here);
            if (value_next && c != ' ' && c != '\t' && c != '#' && !((c == '\n' || c == '\r') && !nest.empty())) {
                value_next = false;
                if (c == '[' || c == '{') {
                    nest.push_back(char(c));
                    value_next = c == '[';
                } else if (c != '"' && c != '\'') {
                    if (const auto found = unsafe_in_bare_value(text, at, here))
                        return "line " + std::to_string(line) + ", column " + std::to_string(*found);
                }
            }
            if (c == '=') {
                value_next = true;
            } else if ((c == ']' || c == '}') && !nest.empty()) {
                nest.pop_back();
            } else if (c == ',' && !nest.empty()) {
                value_next = nest.back() == '[';
            }
            if (c == '#') in = In::Comment;
            else if (next_is("\"\"\"")) in = In::MultiBasic, pos = at + 3, column += 2;
            else if (next_is("'''")) in = In::MultiLiteral, pos = at + 3, column += 2;
            else if (c == '"') in = In::Basic;
            else if (c == '\'') in = In::Literal;
            break;
        case In::Comment:
            if (c == '\n') in = In::Code;
            break;
        case In::Basic:
            if (c == '\\' && pos < text.size()) pos += 1, column += 1;
            else if (c == '"' || c == '\n') in = In::Code;
            break;
        case In::Literal:
            if (c == '\'' || c == '\n') in = In::Code;
            break;
        case In::MultiBasic:
            if (after_line_ending_backslash) {
                if (c == ' ' || c == '\t' || c == '\n' || c == '\r') break;
                after_line_ending_backslash = false;
                if (breaks_white_space_test(c)) return "line " + std::to_string(line) + ", column " + std::to_string(here);
            }
            if (next_is("\"\"\"")) {
                // One or two quotes before the closing three are the
                // string's own: the string ends after the whole run.
                const std::size_t run = closing_quote_run(text, at, '"');
                in = In::Code;
                pos = at + run;
                column += run - 1;
            } else if (c == '\\') {
                std::size_t p = pos;
                while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
                if (p < text.size() && (text[p] == '\n' || text[p] == '\r')) after_line_ending_backslash = true;
                else if (pos < text.size()) {
                    // The library puts the character after any backslash,
                    // and after the spaces and tabs that follow it, to the
                    // white-space test before it reads the escape.
                    std::size_t q = p;
                    if (breaks_white_space_test(next_scalar(text, q)))
                        return "line " + std::to_string(line) + ", column " + std::to_string(here + 1 + (p - pos));
                    ++column;
                    next_scalar(text, pos);
                }
            }
            break;
        case In::MultiLiteral:
            if (next_is("'''")) {
                const std::size_t run = closing_quote_run(text, at, '\'');
                in = In::Code;
                pos = at + run;
                column += run - 1;
            }
            break;
        }
    }
    return std::nullopt;
}

Result<toml::table> parse(std::string_view text) {
    if (const auto place = unsafe_character_place(text))
        return Error{"invalid_toml", "unexpected character at " + *place};
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        const auto& error = parsed.error();
        return Error{"invalid_toml", std::string(error.description()) + " at line " +
                                         std::to_string(error.source().begin.line) + ", column " +
                                         std::to_string(error.source().begin.column)};
    }
    return std::move(parsed).table();
}

Json to_json(const toml::node& node, int depth) {
    if (depth > 64) return nullptr;
    if (const auto* t = node.as_table()) {
        Json out = Json::object();
        for (auto&& [k, v] : *t) out[std::string(k.str())] = to_json(v, depth + 1);
        return out;
    }
    if (const auto* a = node.as_array()) {
        Json out = Json::array();
        for (const toml::node& v : *a) out.push_back(to_json(v, depth + 1));
        return out;
    }
    if (const auto* s = node.as_string()) return s->get();
    if (const auto* i = node.as_integer()) return i->get();
    if (const auto* f = node.as_floating_point()) {
        const double d = f->get();
        if (d != d || d - d != 0) return nullptr;
        return d;
    }
    if (const auto* b = node.as_boolean()) return b->get();
    return "(date or time)";
}

// The text split into lines without their line feeds.
struct Lines {
    std::vector<std::string> lines;

    explicit Lines(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size()) {
            auto end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            lines.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    std::string text() const {
        std::string out;
        for (const std::string& l : lines) out += l + "\n";
        return out;
    }

    bool is_header(std::size_t line) const {  // 1-based
        if (line == 0 || line > lines.size()) return false;
        const std::string& l = lines[line - 1];
        const auto first = l.find_first_not_of(" \t");
        return first != std::string::npos && l[first] == '[';
    }
};

// Lines of every table header ([a.b] and [[a.b]]) in the document.
void collect_headers(const toml::node& node, const Lines& lines, std::set<std::size_t>& headers) {
    if (const auto* t = node.as_table()) {
        if (!t->is_inline()) {
            const std::size_t line = t->source().begin.line;
            if (lines.is_header(line)) headers.insert(line);
            for (auto&& [k, v] : *t) collect_headers(v, lines, headers);
        }
    } else if (const auto* a = node.as_array(); a && a->is_array_of_tables()) {
        for (const toml::node& v : *a) collect_headers(v, lines, headers);
    }
}

bool has_header(const toml::table& t, const Lines& lines) {
    return !t.is_inline() && lines.is_header(t.source().begin.line);
}

// A table that only its sub-tables' headers made ([a.b.c] without [a.b])
// carries the first sub-table's place: that header is not its own.
bool made_by_sub_tables(const toml::table& t) {
    if (t.is_inline()) return false;
    const std::size_t line = t.source().begin.line;
    for (auto&& [k, v] : t) {
        if (const auto* sub = v.as_table(); sub && !sub->is_inline() && sub->source().begin.line == line) return true;
        if (const auto* a = v.as_array(); a && a->is_array_of_tables())
            for (const toml::node& e : *a)
                if (e.source().begin.line == line) return true;
    }
    return false;
}

std::string toml_key(std::string_view key) {
    const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    if (bare) return std::string(key);
    std::string out = "\"";
    for (char c : key) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string toml_string(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Removes the table `entry` (found under `key` in its parent) from the text:
// a table with a header goes with its header's block and the blocks of its
// own sub-tables; an inline table goes with the lines of its key and value.
Result<std::string> remove_table(const Lines& in, const toml::table& root, const toml::key& key,
                                 const toml::table& entry, std::string_view name) {
    Lines lines = in;
    std::set<std::size_t> drop;
    if (entry.is_inline()) {
        for (std::size_t l = key.source().begin.line; l <= entry.source().end.line; ++l) drop.insert(l);
    } else if (has_header(entry, lines)) {
        std::set<std::size_t> all, own;
        collect_headers(root, lines, all);
        collect_headers(entry, lines, own);
        for (std::size_t h : own) {
            auto next = all.upper_bound(h);
            const std::size_t end = next == all.end() ? lines.lines.size() + 1 : *next;
            for (std::size_t l = h; l < end; ++l) drop.insert(l);
        }
    } else {
        return config_failure(std::string(name) + " must be a table.");
    }
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < lines.lines.size(); ++i)
        if (!drop.contains(i + 1)) kept.push_back(lines.lines[i]);
    lines.lines = std::move(kept);
    return lines.text();
}

// Sets one key of a table that has a header to a value text.
Result<std::string> set_key(const Lines& in, const toml::table& table, std::string_view key_name,
                            const std::string& value, std::string_view name) {
    Lines lines = in;
    const std::string line = std::string(key_name) + " = " + value;
    const std::size_t header = table.source().begin.line;
    for (auto&& [k, v] : table) {
        if (k.str() != key_name) continue;
        const std::size_t first = k.source().begin.line;
        const std::size_t last = v.source().end.line;
        if (first <= header || first > last || last > lines.lines.size())
            return config_failure(std::string(name) + " must be a table.");
        lines.lines.erase(lines.lines.begin() + static_cast<std::ptrdiff_t>(first - 1),
                          lines.lines.begin() + static_cast<std::ptrdiff_t>(last));
        lines.lines.insert(lines.lines.begin() + static_cast<std::ptrdiff_t>(first - 1), line);
        return lines.text();
    }
    lines.lines.insert(lines.lines.begin() + static_cast<std::ptrdiff_t>(header), line);
    return lines.text();
}

const toml::table* mcp_servers_table(const toml::table& root) { return root.get_as<toml::table>("mcp_servers"); }

bool is_own_entry(const toml::node* node, const McpServerSpec& wanted) {
    const auto* t = node ? node->as_table() : nullptr;
    const auto* command = t ? t->get_as<std::string>("command") : nullptr;
    return command && names_server_program(wanted, command->get());
}

Result<std::string> checked(std::string text) {
    if (!parse(text).ok()) return config_failure("the edited text would not be valid TOML");
    return text;
}

}  // namespace

Result<Json> toml_document_value(std::string_view text) {
    auto root = parse(text);
    if (!root.ok()) return root.error();
    return to_json(*root, 0);
}

Result<std::string> toml_with_entry(std::string_view original, const McpServerSpec& wanted) {
    std::string text(original);
    if (!text.empty() && text.back() != '\n') text += '\n';
    auto root = parse(text);
    if (!root.ok()) return root.error();
    if (const toml::node* servers = root->get("mcp_servers")) {
        const auto* table = servers->as_table();
        if (!table || table->is_inline()) return config_failure("mcp_servers must be a table.");
        for (auto&& [k, v] : *table) {
            if (k.str() != wanted.server_name || !is_own_entry(&v, wanted)) continue;
            auto removed = remove_table(Lines(text), *root, k, *v.as_table(), wanted.server_name);
            if (!removed.ok()) return removed.error();
            text = std::move(*removed);
            root = parse(text);
            if (!root.ok()) return config_failure("the edited text would not be valid TOML");
            break;
        }
    }
    const toml::table* servers = mcp_servers_table(*root);
    const toml::node* existing = servers ? servers->get(wanted.server_name) : nullptr;
    if (!existing) {
        if (text.find_first_not_of(" \t\r\n") != std::string::npos) text += "\n";
        text += "[mcp_servers." + toml_key(wanted.server_name) + "]\ncommand = " + toml_string(wanted.command) +
                "\nargs = []\n";
        return checked(std::move(text));
    }
    const auto* entry = existing->as_table();
    if (entry && made_by_sub_tables(*entry)) {
        // Its own header goes after the others: TOML takes a table's header
        // after its sub-tables', and the sub-tables (its env, say) stay.
        text += "\n[mcp_servers." + toml_key(wanted.server_name) + "]\ncommand = " + toml_string(wanted.command) +
                "\nargs = []\n";
        return checked(std::move(text));
    }
    if (!entry || !has_header(*entry, Lines(text))) return config_failure(wanted.server_name + " must be a table.");
    auto with_args = set_key(Lines(text), *entry, "args", "[]", wanted.server_name);
    if (!with_args.ok()) return with_args.error();
    root = parse(*with_args);
    if (!root.ok()) return config_failure("the edited text would not be valid TOML");
    const auto* again = mcp_servers_table(*root)->get_as<toml::table>(wanted.server_name);
    auto with_command = set_key(Lines(*with_args), *again, "command", toml_string(wanted.command), wanted.server_name);
    if (!with_command.ok()) return with_command.error();
    return checked(std::move(*with_command));
}

Result<std::string> toml_without_entry(std::string_view original, const McpServerSpec& wanted) {
    std::string text(original);
    if (!text.empty() && text.back() != '\n') text += '\n';
    auto root = parse(text);
    if (!root.ok()) return root.error();
    const toml::table* servers = mcp_servers_table(*root);
    if (!servers) return text;
    for (auto&& [k, v] : *servers) {
        if (k.str() != wanted.server_name || !is_own_entry(&v, wanted)) continue;
        if (servers->is_inline()) return config_failure("mcp_servers must be a table.");
        auto removed = remove_table(Lines(text), *root, k, *v.as_table(), wanted.server_name);
        if (!removed.ok()) return removed.error();
        return checked(std::move(*removed));
    }
    return text;
}

}  // namespace kg::mcp
