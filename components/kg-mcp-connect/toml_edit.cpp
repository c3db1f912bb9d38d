#include "components/kg-mcp-connect/toml_edit.h"

#include <algorithm>
#include <set>
#include <vector>

#include "components/kg-mcp-connect/config_paths.h"
#include "components/kg-mcp-connect/toml_read.h"

namespace kg::mcp {

namespace {

Json to_json(const TomlNode& node) {
    switch (node.kind) {
    case TomlKind::Table: {
        Json out = Json::object();
        for (const TomlEntry& e : node.entries) out[e.key] = to_json(*e.value);
        return out;
    }
    case TomlKind::Array: {
        Json out = Json::array();
        for (const auto& item : node.items) out.push_back(to_json(*item));
        return out;
    }
    case TomlKind::String:
    case TomlKind::DateTime: return node.text;
    case TomlKind::Integer: return node.integer;
    case TomlKind::Float:
        if (node.number != node.number || node.number - node.number != 0) return nullptr;
        return node.number;
    case TomlKind::Boolean: return node.boolean;
    }
    return nullptr;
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
};

// Lines of every table header ([a.b] and [[a.b]]) at or under `node`.
void collect_headers(const TomlNode& node, std::set<std::size_t>& headers) {
    if (node.is_table() && node.form != TomlTableForm::Inline) {
        if (node.form == TomlTableForm::Header) headers.insert(node.header_line);
        for (const TomlEntry& e : node.entries) collect_headers(*e.value, headers);
    } else if (node.kind == TomlKind::Array && node.of_tables) {
        for (const auto& item : node.items) collect_headers(*item, headers);
    }
}

bool has_header(const TomlNode& t) { return t.is_table() && t.form == TomlTableForm::Header; }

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

// Removes the table `entry` of `root` from the text: a table with a header
// goes with its header's block and the blocks of its own sub-tables; an
// inline table goes with the lines of its key and value.
Result<std::string> remove_table(const Lines& in, const TomlNode& root, const TomlEntry& entry,
                                 std::string_view name) {
    Lines lines = in;
    std::set<std::size_t> drop;
    const TomlNode& table = *entry.value;
    if (table.form == TomlTableForm::Inline) {
        for (const auto& [first, last] : entry.lines)
            for (std::size_t l = first; l <= last; ++l) drop.insert(l);
    } else if (has_header(table)) {
        std::set<std::size_t> all, own;
        collect_headers(root, all);
        collect_headers(table, own);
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

// Sets one key of a table that has a header to a value text: the lines of
// every pair that defined the key (one, or one per dotted key) give way to
// one line.
Result<std::string> set_key(const Lines& in, const TomlNode& table, std::string_view key_name,
                            const std::string& value, std::string_view name) {
    Lines lines = in;
    const std::string line = std::string(key_name) + " = " + value;
    const std::size_t header = table.header_line;
    const TomlEntry* entry = table.entry(key_name);
    if (!entry) {
        lines.lines.insert(lines.lines.begin() + static_cast<std::ptrdiff_t>(header), line);
        return lines.text();
    }
    // A table under its own header or made by sub-table headers is no pair of
    // this table's block: replacing its header's line would hand its keys
    // to this table.
    const TomlNode& existing = *entry->value;
    if ((existing.is_table() && existing.form != TomlTableForm::Dotted && existing.form != TomlTableForm::Inline) ||
        existing.of_tables)
        return config_failure(std::string(name) + "." + std::string(key_name) +
                              " is a table of its own; it cannot be replaced.");
    std::vector<TomlLineSpan> spans = entry->lines;
    std::sort(spans.begin(), spans.end());
    for (const auto& [first, last] : spans)
        if (first <= header || first > last || last > lines.lines.size())
            return config_failure(std::string(name) + " must be a table.");
    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
        lines.lines.erase(lines.lines.begin() + static_cast<std::ptrdiff_t>(span->first - 1),
                          lines.lines.begin() + static_cast<std::ptrdiff_t>(span->second));
    lines.lines.insert(lines.lines.begin() + static_cast<std::ptrdiff_t>(spans.front().first - 1), line);
    return lines.text();
}

const TomlNode* mcp_servers_table(const TomlNode& root) {
    const TomlNode* servers = root.get("mcp_servers");
    return servers && servers->is_table() ? servers : nullptr;
}

bool is_own_entry(const TomlNode* node, const McpServerSpec& wanted) {
    const TomlNode* command = node && node->is_table() ? node->get("command") : nullptr;
    return command && command->kind == TomlKind::String && names_server_program(wanted, command->text);
}

Result<std::string> checked(std::string text) {
    if (!read_toml(text).ok()) return config_failure("the edited text would not be valid TOML");
    return text;
}

// The document to edit: `text` is the original ending in a line feed, as
// the edits append lines, and its tree. The original is read as it stands
// first: what the reader of the file's value refuses (a lone carriage return
// at its end, which the line feed would turn into a line break) is refused
// here too, so that no file is written that its value could not be read from
// before, and a connect keeps the copy a disconnect puts back.
Result<TomlNode> read_to_edit(std::string_view original, std::string& text) {
    if (auto as_it_stands = read_toml(original); !as_it_stands.ok()) return as_it_stands.error();
    text.assign(original);
    if (!text.empty() && text.back() != '\n') text += '\n';
    return read_toml(text);
}

std::string fresh_entry(const McpServerSpec& wanted) {
    return "[mcp_servers." + toml_key(wanted.server_name) + "]\ncommand = " + toml_string(wanted.command) +
           "\nargs = []\n";
}

}  // namespace

Result<Json> toml_document_value(std::string_view text) {
    auto root = read_toml(text);
    if (!root.ok()) return root.error();
    return to_json(*root);
}

Result<std::string> toml_with_entry(std::string_view original, const McpServerSpec& wanted) {
    std::string text;
    auto root = read_to_edit(original, text);
    if (!root.ok()) return root.error();
    if (const TomlNode* servers = root->get("mcp_servers")) {
        if (!servers->is_table() || servers->form == TomlTableForm::Inline)
            return config_failure("mcp_servers must be a table.");
        if (const TomlEntry* own = servers->entry(wanted.server_name); own && is_own_entry(own->value.get(), wanted)) {
            auto removed = remove_table(Lines(text), *root, *own, wanted.server_name);
            if (!removed.ok()) return removed.error();
            text = std::move(*removed);
            root = read_toml(text);
            if (!root.ok()) return config_failure("the edited text would not be valid TOML");
        }
    }
    const TomlNode* servers = mcp_servers_table(*root);
    const TomlNode* entry = servers ? servers->get(wanted.server_name) : nullptr;
    if (!entry) {
        if (text.find_first_not_of(" \t\r\n") != std::string::npos) text += "\n";
        return checked(text + fresh_entry(wanted));
    }
    if (entry->is_table() && entry->form == TomlTableForm::Implicit) {
        // Only its sub-tables' headers made it (its env, say): its own header
        // goes after theirs, and they stay.
        return checked(text + "\n" + fresh_entry(wanted));
    }
    if (!has_header(*entry)) return config_failure(wanted.server_name + " must be a table.");
    auto with_args = set_key(Lines(text), *entry, "args", "[]", wanted.server_name);
    if (!with_args.ok()) return with_args.error();
    root = read_toml(*with_args);
    if (!root.ok()) return config_failure("the edited text would not be valid TOML");
    const TomlNode* again = mcp_servers_table(*root) ? mcp_servers_table(*root)->get(wanted.server_name) : nullptr;
    if (!again || !has_header(*again)) return config_failure("the edited text would not be valid TOML");
    auto with_command = set_key(Lines(*with_args), *again, "command", toml_string(wanted.command), wanted.server_name);
    if (!with_command.ok()) return with_command.error();
    return checked(std::move(*with_command));
}

Result<std::string> toml_without_entry(std::string_view original, const McpServerSpec& wanted) {
    std::string text;
    auto root = read_to_edit(original, text);
    if (!root.ok()) return root.error();
    const TomlNode* servers = mcp_servers_table(*root);
    if (!servers) return text;
    const TomlEntry* own = servers->entry(wanted.server_name);
    if (!own || !is_own_entry(own->value.get(), wanted)) return text;
    if (servers->form == TomlTableForm::Inline) return config_failure("mcp_servers must be a table.");
    auto removed = remove_table(Lines(text), *root, *own, wanted.server_name);
    if (!removed.ok()) return removed.error();
    return checked(std::move(*removed));
}

}  // namespace kg::mcp
