/*
 * Finds, writes and removes the entry that starts the MCP server program in the configuration
 * files of the AI clients. The public functions resolve a client's files with
 * mcp_client_config_files, read each through read_config and pass its text to one of three text
 * functions, which touch no disk; save then puts changed text back. Codex is edited as TOML line
 * by line, so its other tables keep their text, while the other clients go through a parsed Json
 * value that is written out anew. A connect matches an entry by its name, a disconnect by the
 * program file its command ends in.
 */
#include "install/src/mcp_config.h"

#include <algorithm>
#include <filesystem>

#include "base/file_replace.h"
#include "base/json.h"

namespace kg::setup {

namespace fs = std::filesystem;

namespace {

// Configuration files are small; a larger one is not read.
constexpr std::size_t max_config_bytes = 16u << 20;

// Picks the branch in the three text functions; a client not named here is handled as JSON.
bool is_toml(McpProvider client) { return client == McpProvider::Codex; }

// The table that holds the entries in a JSON configuration.
std::string servers_member(McpProvider client) { return client == McpProvider::OpenCode ? "mcp" : "mcpServers"; }

// A variable that is set but empty counts as not set. Otherwise APPDATA="" would give
// "/Claude/claude_desktop_config.json", a path at the root, in place of one below the home folder.
std::string env_or(const System& system, std::string_view name, const std::string& fallback) {
    auto value = system.env(name);
    return value && !value->empty() ? *value : fallback;
}

// The error_code overload answers false on an error instead of throwing, as this code reports
// failures through Result.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// The file's text; none when it does not exist.
Result<std::optional<std::string>> read_config(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::optional<std::string>();
    // The size is asked before the read, so a huge file is refused without being loaded. The limit
    // is 16 << 20 = 16,777,216 bytes; a file of exactly that size is still read.
    const auto size = fs::file_size(path, ec);
    if (ec) return failure("Could not read " + path + ": " + error_text(ec));
    if (size > max_config_bytes) return failure("Could not read " + path + ": the file is too large");
    auto text = read_file(path, ec);
    if (!text.ok()) return failure("Could not read " + path + ": " + error_text(ec));
    return std::optional<std::string>(std::move(*text));
}

// No file, an empty one and one of white space only all give an empty object, so a connect can
// start from nothing. Other text must parse, or the caller gets a failure and leaves the file as
// it is.
Result<Json> parse_config(const std::string& path, const std::optional<std::string>& text) {
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) return Json::object();
    auto parsed = parse_json(*text, JsonLimits{max_config_bytes, 64});
    if (!parsed.ok()) return failure("Existing " + path + " is not valid JSON/JSONC: " + parsed.error().message);
    return std::move(*parsed);
}

// The client's folder may not exist yet, so it is made first. The outcome of that step is not
// looked at: the failure reported is the one from replace_file.
Result<void> save(const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (auto saved = replace_file(path, text); !saved.ok())
        return failure("Could not write " + path + ": " + saved.error().message);
    return {};
}

// The exact entry a connect writes and config_entry_state compares with. The comparison takes in
// the whole value, so an entry with one more member, such as "env", counts as a different one.
Json wanted_entry(const McpConnectContext& context) { return Json{{"command", context.command}, {"args", Json::array()}}; }

// Compares the last path component only, so an entry pointing to another install folder matches
// too: "/old/kg-pptx-mcp.exe" does with the default server_file_name. The comparison is
// case-sensitive.
bool starts_server(const McpConnectContext& context, const std::string& command) {
    return fs::path(command).filename() == context.server_file_name;
}

// --- the TOML of Codex: tables "[mcp_servers.<name>]" edited line by line.

struct TomlTable {
    std::size_t begin = 0;  // the header line
    std::size_t end = 0;    // one past its last line
    std::string name;
    // None when the table has no command line or its value is not a double-quoted string; such a
    // table never equals the wanted entry and is never removed by a disconnect.
    std::optional<std::string> command;
    // The raw text after the equals sign, not parsed.
    std::string args;
};

// A final newline opens no extra line: "a\nb\n" gives "a" and "b", and join_lines turns them back
// into the same text. A "\r" stays at the end of its line, so CRLF lines that are not edited keep
// their ending.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Backslashes must be doubled in a TOML basic string, so the path C:\x is written as "C:\\x".
std::string toml_string(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::optional<std::string> toml_unquote(std::string_view text) {
    // For text of white space only, find_last_not_of gives npos, and npos + 1 wraps to 0, leaving
    // an empty view that the next line turns away.
    text = std::string_view(text).substr(0, text.find_last_not_of(" \t\r") + 1);
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        // Undoes toml_string: the backslash is dropped and the character after it taken as it
        // stands. The bound keeps the closing quote from being taken as escaped content: in the
        // four characters "a\" the backslash is at 2, 2 + 2 < 4 is false, and it is kept.
        if (text[i] == '\\' && i + 2 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Lists the MCP server tables in file order as line ranges [begin, end). The callers erase by
// these indexes, so they hold only for the very lines passed in.
std::vector<TomlTable> mcp_tables(const std::vector<std::string>& lines) {
    std::vector<TomlTable> tables;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trim_white(lines[i]);
        if (line.starts_with("[")) {
            // Any header closes the open table, also one of a table that is of no interest here.
            // Blank lines and comments before that header therefore belong to the table above and
            // go with it when it is erased.
            if (!tables.empty() && tables.back().end == 0) tables.back().end = i;
            if (line.starts_with("[mcp_servers.") && line.ends_with("]")) {
                // The prefix "[mcp_servers." has 13 characters and the closing bracket is one
                // more, hence size - 14: "[mcp_servers.abc]" has 17, which leaves the 3 of "abc".
                // A quoted name is unquoted, so both spellings compare equal.
                std::string name = line.substr(13, line.size() - 14);
                if (auto unquoted = toml_unquote(name)) name = *unquoted;
                tables.push_back({i, 0, name, std::nullopt, {}});
            }
            continue;
        }
        // Key lines before the first server table, or inside some other table after one was
        // closed, are not ours to read.
        if (tables.empty() || tables.back().end != 0) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim_white(line.substr(0, eq));
        const std::string value = trim_white(line.substr(eq + 1));
        if (key == "command") tables.back().command = toml_unquote(value);
        if (key == "args") tables.back().args = value;
    }
    // The last table has no header after it to close it, so it runs to the end of the text.
    if (!tables.empty() && tables.back().end == 0) tables.back().end = lines.size();
    return tables;
}

// Each line gets a newline, also a last one that had none in the file.
std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// HOME stands in where USERPROFILE is not set; the failure comes only when neither is.
Result<std::string> user_profile_folder(const System& system) {
    auto home = system.env("USERPROFILE");
    if (!home) home = system.env("HOME");
    if (!home) return failure("USERPROFILE is not set");
    return *home;
}

// Leaves server_file_name at its default, which is what a disconnect matches on. The four
// parameters share one type, so the compiler does not catch a swapped pair.
McpConnectContext mcp_connect_context(const std::string& home, const std::string& server_path,
                                      const std::string& entry_name, const std::string& product_word) {
    McpConnectContext context;
    context.home = home;
    context.entry_name = entry_name;
    context.product_word = product_word;
    context.command = server_path;
    context.title = product_word + " for PowerPoint";
    return context;
}

// The order matters: connect_mcp_client writes to the first file only, while the status, the
// search and the disconnect go through the whole list.
std::vector<std::string> mcp_client_config_files(const System& system, McpProvider client, const std::string& home) {
    switch (client) {
        case McpProvider::ClaudeDesktop:
            return {env_or(system, "APPDATA", home + "/.config") + "/Claude/claude_desktop_config.json"};
        case McpProvider::ClaudeCode: {
            std::vector<std::string> files{home + "/.claude.json"};
            if (auto dir = system.env("CLAUDE_CONFIG_DIR"); dir && !dir->empty()) files.push_back(*dir + "/.claude.json");
            return files;
        }
        case McpProvider::Codex: return {env_or(system, "CODEX_HOME", home + "/.codex") + "/config.toml"};
        case McpProvider::Cursor: return {home + "/.cursor/mcp.json"};
        case McpProvider::OpenCode: {
            const std::string folder = env_or(system, "XDG_CONFIG_HOME", home + "/.config") + "/opencode";
            // Just one file is returned: the .jsonc wins when both exist, and with neither it is
            // the .jsonc that a connect will create.
            if (exists(folder + "/opencode.jsonc")) return {folder + "/opencode.jsonc"};
            if (exists(folder + "/opencode.json")) return {folder + "/opencode.json"};
            return {folder + "/opencode.jsonc"};
        }
        case McpProvider::Antigravity: return {home + "/.gemini/config/mcp_config.json"};
    }
    // Reached only by a value without a case above. A new client needs one here, because
    // connect_mcp_client calls front() on the list, which must not be empty.
    return {};
}

namespace {

// Mostly looks for the client's folder rather than its configuration file, so a client that has
// not written a configuration yet is still found.
bool detected(const System& system, McpProvider client, const std::string& home) {
    switch (client) {
        case McpProvider::ClaudeDesktop: return exists(env_or(system, "APPDATA", home + "/.config") + "/Claude");
        case McpProvider::ClaudeCode: return exists(home + "/.claude.json") || exists(home + "/.claude");
        case McpProvider::Codex: return exists(env_or(system, "CODEX_HOME", home + "/.codex"));
        case McpProvider::Cursor: return exists(home + "/.cursor");
        case McpProvider::OpenCode: return exists(env_or(system, "XDG_CONFIG_HOME", home + "/.config") + "/opencode");
        case McpProvider::Antigravity: return exists(home + "/.gemini");
    }
    return false;
}

// The entry of that name in one file: none, or whether it is the wanted one.
Result<std::optional<bool>> entry_in(const McpConnectContext& context, McpProvider client, const std::string& path,
                                     const std::string& name) {
    auto text = read_config(path);
    if (!text.ok()) return text.error();
    return config_entry_state(*text, client, context, name, path);
}

}  // namespace

// Starts as NotConnected and is raised by what the files hold. One file with the wanted entry is
// enough for Connected, whichever order the files come in; a file that cannot be read or parsed
// ends the search as Broken.
McpClientStatus mcp_client_status(const System& system, const McpConnectContext& context, McpProvider client) {
    McpClientStatus status;
    status.detected = detected(system, client, context.home);
    for (const std::string& path : mcp_client_config_files(system, client, context.home)) {
        auto entry = entry_in(context, client, path, context.entry_name);
        if (!entry.ok()) {
            status.state = McpClientStatus::State::Broken;
            status.note = entry.error().message;
            return status;
        }
        // Two questions on one value: *entry says whether the entry is there, **entry whether it
        // is the wanted one. Testing only the first would show an entry with an old path as
        // Connected.
        if (*entry) {
            status.has_entry = true;
            if (**entry) status.state = McpClientStatus::State::Connected;
            else if (status.state != McpClientStatus::State::Connected) {
                status.state = McpClientStatus::State::NeedsUpdate;
                status.note = "the entry names another command";
            }
        }
    }
    return status;
}

// Takes the name apart from the context, so a caller can ask about another name than the context's
// own. A file that cannot be read or parsed counts as one without the entry, where
// mcp_client_status would say Broken.
bool has_mcp_entry(const System& system, const McpConnectContext& context, McpProvider client,
                   const std::string& entry_name) {
    for (const std::string& path : mcp_client_config_files(system, client, context.home)) {
        auto entry = entry_in(context, client, path, entry_name);
        if (entry.ok() && *entry) return true;
    }
    return false;
}

Result<void> connect_mcp_client(const System& system, const McpConnectContext& context, McpProvider client) {
    const std::string path = mcp_client_config_files(system, client, context.home).front();
    auto text = read_config(path);
    // A failed read must stop here: carrying on as if there were no file would replace the user's
    // configuration with one holding our entry alone.
    if (!text.ok()) return text.error();
    auto connected = connected_config_text(*text, client, context, path);
    if (!connected.ok()) return connected.error();
    return save(path, *connected);
}

// The files are handled one after the other, so a failure at the second leaves the first already
// changed. A missing file is passed over, not created.
Result<void> disconnect_mcp_client(const System& system, const McpConnectContext& context, McpProvider client) {
    for (const std::string& path : mcp_client_config_files(system, client, context.home)) {
        auto text = read_config(path);
        if (!text.ok()) return text.error();
        if (!*text) continue;
        auto changed = disconnected_config_text(**text, client, context, path);
        if (!changed.ok()) return changed.error();
        if (*changed)
            if (auto saved = save(path, **changed); !saved.ok()) return saved;
    }
    return {};
}

Result<std::optional<bool>> config_entry_state(const std::optional<std::string>& text, McpProvider client,
                                               const McpConnectContext& context, const std::string& name,
                                               const std::string& path) {
    if (is_toml(client)) {
        if (!text) return std::optional<bool>();
        // The first table of that name decides. A missing command equals no string, and args is
        // compared as text, so only "[]" matches, not "[ ]".
        for (const TomlTable& t : mcp_tables(split_lines(*text)))
            if (t.name == name) return std::optional<bool>(t.command == context.command && t.args == "[]");
        return std::optional<bool>();
    }
    auto config = parse_config(path, text);
    if (!config.ok()) return config.error();
    const std::string member = servers_member(client);
    std::vector<const Json*> tables;
    // The kind is checked before each lookup: contains on a value that is no object gives false,
    // and operator[] with a key throws on a string or number. A root of another kind thus means no
    // entry here, whereas connected_config_text refuses it.
    if (config->is_object() && config->contains(member) && (*config)[member].is_object()) {
        tables.push_back(&(*config)[member]);
        // For OpenCode a nested "servers" table is searched as well, after the direct one, so an
        // entry in the direct table takes precedence.
        if (client == McpProvider::OpenCode && (*config)[member].contains("servers") &&
            (*config)[member]["servers"].is_object())
            tables.push_back(&(*config)[member]["servers"]);
    }
    for (const Json* table : tables)
        if (table->contains(name)) return std::optional<bool>((*table)[name] == wanted_entry(context));
    return std::optional<bool>();
}

Result<std::string> connected_config_text(const std::optional<std::string>& text, McpProvider client,
                                          const McpConnectContext& context, const std::string& path) {
    if (is_toml(client)) {
        std::vector<std::string> lines = text ? split_lines(*text) : std::vector<std::string>();
        const auto tables = mcp_tables(lines);
        // Erased from the last table to the first, because removing lines shifts all those below.
        // With tables at [0, 3) and [5, 8), taking the second away leaves 0 and 3 correct; the
        // other way round, 5 and 8 would point three lines too far.
        for (auto t = tables.rbegin(); t != tables.rend(); ++t)
            if (t->name == context.entry_name)
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(t->begin),
                            lines.begin() + static_cast<std::ptrdiff_t>(t->end));
        // Puts one blank line between the text before and the new table, unless there is no text
        // or it already ends in a blank line.
        if (!lines.empty() && !trim_white(lines.back()).empty()) lines.push_back("");
        // The name is written without quotes, so it must be a TOML bare key: letters, digits, "_"
        // and "-". A dot in it would make a nested table.
        lines.push_back("[mcp_servers." + context.entry_name + "]");
        lines.push_back("command = " + toml_string(context.command));
        lines.push_back("args = []");
        return join_lines(lines);
    }
    auto config = parse_config(path, text);
    if (!config.ok()) return config.error();
    // A root or server table of another kind is refused, not replaced, so what the user has there
    // is not lost.
    if (!config->is_object())
        return failure(client == McpProvider::OpenCode ? "OpenCode config root must be an object."
                                                       : "config root must be an object.");
    const std::string member = servers_member(client);
    // Needed before the check below: operator[] on a missing key inserts null, which is not an
    // object, and a first connect would be refused.
    if (!config->contains(member)) (*config)[member] = Json::object();
    if (!(*config)[member].is_object())
        return failure(client == McpProvider::OpenCode ? "OpenCode mcp must be an object." : "mcpServers must be an object.");
    (*config)[member][context.entry_name] = wanted_entry(context);
    // With the replace handler, invalid UTF-8 in a string is written as U+FFFD; the default
    // handler would throw.
    return config->dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Result<std::optional<std::string>> disconnected_config_text(const std::string& text, McpProvider client,
                                                            const McpConnectContext& context, const std::string& path) {
    if (is_toml(client)) {
        std::vector<std::string> lines = split_lines(text);
        const auto tables = mcp_tables(lines);
        bool changed = false;
        for (auto t = tables.rbegin(); t != tables.rend(); ++t) {
            // Goes by the program started, not the table's name, so an entry the user renamed is
            // removed too. The walk runs backwards for the same reason as in
            // connected_config_text.
            if (t->command && starts_server(context, *t->command)) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(t->begin),
                            lines.begin() + static_cast<std::ptrdiff_t>(t->end));
                changed = true;
            }
        }
        if (!changed) return std::optional<std::string>();
        return std::optional<std::string>(join_lines(lines));
    }
    auto config = parse_config(path, text);
    if (!config.ok()) return config.error();
    const std::string member = servers_member(client);
    // With no server table there is nothing to take out, so this is no failure, unlike in a
    // connect.
    if (!config->is_object() || !config->contains(member) || !(*config)[member].is_object())
        return std::optional<std::string>();
    Json& table = (*config)[member];
    bool changed = false;
    // erase returns the iterator to the next element, so only the other branch steps on; doing
    // both would skip an entry. The table is a reference into config, so the dump below sees the
    // removals.
    for (auto it = table.begin(); it != table.end();) {
        // The checks run left to right and must precede get, which throws when the command is not
        // a string. Entries without a command are kept.
        const bool ours = it->is_object() && it->contains("command") && (*it)["command"].is_string() &&
                          starts_server(context, (*it)["command"].get<std::string>());
        if (ours) {
            it = table.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // None tells disconnect_mcp_client not to save, so a file without our entry keeps its own
    // formatting.
    if (!changed) return std::optional<std::string>();
    return std::optional<std::string>(config->dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace kg::setup
