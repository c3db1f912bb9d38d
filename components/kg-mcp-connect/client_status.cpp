/*
 * Judges each client's connection state afresh from its configuration files and keeps nothing in
 * memory between calls. The paths come from config_paths, each file is parsed into a JSON value,
 * the entry is located in it, and it is then put to two separate tests: whether its shape is
 * valid, and whether its command names the server program. provider_status runs these tests file
 * by file and folds the outcomes into one state, where the first problem ends the walk. The record
 * of connected clients is a separate JSON array of ids that plays no part in that state.
 */
#include "components/kg-mcp-connect/client_status.h"

#include <filesystem>

#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/json.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/kg-mcp-connect/client_config.h"
#include "components/kg-mcp-connect/config_paths.h"

namespace kg::mcp {

namespace fs = std::filesystem;

namespace {

// Passing an error_code turns a failed lookup, such as a denied folder, into false instead of an
// exception. Links are followed, so a link to a regular file counts.
bool is_existing_file(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string parent(const std::string& path) { return fs::path(path).parent_path().string(); }

// A missing or unreadable Packages folder sets ec, so the loop body is not entered and the answer
// is false. An error while stepping ends the search the same way. For "OpenAI.Codex_" the bound of
// 13 equals the prefix length, so the bare prefix would match too.
bool has_package(const std::string& local, std::string_view prefix, std::size_t min_length) {
    std::error_code ec;
    fs::directory_iterator it(join_path(local, {"Packages"}), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= min_length && name.starts_with(prefix)) return true;
    }
    return false;
}

// None when the variable is unset, not valid UTF-8 or only blanks, which makes the app_folder
// tests in provider_installed false.
std::optional<std::string> appdata(const McpServerSpec& wanted) {
    auto value = wanted.env("APPDATA");
    if (!value || !is_valid_utf8(*value)) return std::nullopt;
    std::string trimmed(trim_unicode_space(*value));
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// The entry named `server_name` where the client keeps entries, or null.
const Json* find_entry(const Json& config, const McpServerSpec& wanted, McpProvider provider) {
    // Yields null for a table that is not an object or lacks the key, so a configuration of
    // unexpected shape reads as having no entry. The pointer leads into `config` and is good only
    // while that value lives.
    auto member = [&](const Json& table, const std::string& key) -> const Json* {
        if (!table.is_object()) return nullptr;
        auto it = table.find(key);
        return it == table.end() ? nullptr : &*it;
    };
    if (provider == McpProvider::OpenCode) {
        const Json* mcp = member(config, "mcp");
        if (!mcp) return nullptr;
        // An entry under "mcp"."servers" wins over one of the same name directly under "mcp",
        // whatever either contains.
        if (const Json* servers = member(*mcp, "servers"))
            if (const Json* entry = member(*servers, wanted.server_name)) return entry;
        return member(*mcp, wanted.server_name);
    }
    const Json* servers = member(config, uses_toml(provider) ? "mcp_servers" : "mcpServers");
    return servers ? member(*servers, wanted.server_name) : nullptr;
}

}  // namespace

std::optional<std::string> own_entry_command_in(const Json& config, const McpServerSpec& wanted, McpProvider provider) {
    // Gives the command only when it names the server program, so an entry of the same name that
    // runs something else does not count as our own. OpenCode keeps the command as an array, of
    // which the first element is tested; the other clients hold a plain string.
    auto command_of = [&](const Json* entry) -> std::optional<std::string> {
        if (!entry || !entry->is_object() || !entry->contains("command")) return std::nullopt;
        const Json& c = (*entry)["command"];
        if (provider == McpProvider::OpenCode) {
            if (c.is_array() && !c.empty() && c[0].is_string() && names_server_program(wanted, c[0].get<std::string>()))
                return c[0].get<std::string>();
            return std::nullopt;
        }
        if (c.is_string() && names_server_program(wanted, c.get<std::string>())) return c.get<std::string>();
        return std::nullopt;
    };
    if (provider == McpProvider::OpenCode) {
        const Json* mcp = config.is_object() && config.contains("mcp") ? &config["mcp"] : nullptr;
        if (!mcp || !mcp->is_object()) return std::nullopt;
        // Unlike find_entry, this falls through to the entry directly under "mcp" when the one
        // under "servers" exists but does not run the server program.
        if (mcp->contains("servers") && (*mcp)["servers"].is_object() && (*mcp)["servers"].contains(wanted.server_name))
            if (auto c = command_of(&(*mcp)["servers"][wanted.server_name])) return c;
        return mcp->contains(wanted.server_name) ? command_of(&(*mcp)[wanted.server_name]) : std::nullopt;
    }
    return command_of(find_entry(config, wanted, provider));
}

namespace {

// Tells a malformed command from a stale one. A missing, non-string or blank command leaves
// update_needed false, which provider_status reports as a broken entry; a path with no regular
// file behind it sets it to true, as happens once the program has moved.
std::optional<EntryProblem> check_command(const McpServerSpec& wanted, const Json* command) {
    if (!command || !command->is_string() || trim_unicode_space(command->get<std::string>()).empty())
        return EntryProblem{wanted.product + " command is missing.", false};
    const std::string path = command->get<std::string>();
    if (!is_existing_file(path)) return EntryProblem{wanted.product + " binary was not found at " + path + ".", true};
    return std::nullopt;
}

// The first rule broken decides the text, so the order of the tests matters. For an entry that is
// not an object, `field` returns null throughout, and the entry fails at the first required field.
std::optional<EntryProblem> check_entry(const Json& entry, const McpServerSpec& wanted, McpProvider provider) {
    auto field = [&](const char* key) -> const Json* {
        return entry.is_object() && entry.contains(key) ? &entry[key] : nullptr;
    };
    // No "args" at all or an empty array passes; null, a string or ["--x"] does not.
    auto args_bad = [&] {
        const Json* args = field("args");
        return args && !(args->is_array() && args->empty());
    };
    if (provider == McpProvider::OpenCode) {
        const Json* type = field("type");
        if (!type || *type != "local") return EntryProblem{"OpenCode server type must be local.", false};
        const Json* command = field("command");
        if (!command || !command->is_array())
            return EntryProblem{"OpenCode command must contain the " + wanted.product + " binary.", false};
        // OpenCode has program and arguments in one array, so this size test takes the place of
        // the args test, and it makes index 0 valid below.
        if (command->size() != 1)
            return EntryProblem{"OpenCode command must be only the " + wanted.product + " binary.", false};
        return check_command(wanted, &(*command)[0]);
    }
    if (uses_stdio_type(provider)) {
        const Json* type = field("type");
        if (!type || *type != "stdio") return EntryProblem{wanted.product + " server type must be stdio.", false};
    }
    if (args_bad()) return EntryProblem{wanted.product + " entry must have no arguments.", false};
    return check_command(wanted, field("command"));
}

// Works on a copy, so the provider, installed and config_path values filled in earlier survive.
// entry_found is false even where a faulty entry was found.
ProviderStatus ended(ProviderStatus status, McpConnectionState state, std::string note, bool attention) {
    status.state = state;
    status.note = std::move(note);
    status.entry_found = false;
    status.needs_attention = attention;
    return status;
}

}  // namespace

// One trace is enough: a config file, the folder it would lie in, or a known data folder. A client
// that has not yet written its configuration can therefore count as installed.
bool provider_installed(const McpServerSpec& wanted, McpProvider provider) {
    const std::string primary = primary_config_path(wanted, provider);
    const auto app = appdata(wanted);
    auto app_folder = [&](std::initializer_list<std::string_view> parts) { return app && is_folder(join_path(*app, parts)); };
    switch (provider) {
        case McpProvider::ClaudeDesktop:
            for (const std::string& path : config_paths(wanted, provider))
                if (config_file_exists(path) || is_folder(parent(path))) return true;
            return false;
        case McpProvider::ClaudeCode: return is_folder(join_path(wanted.home, {".claude"})) || config_file_exists(primary);
        case McpProvider::Codex:
            return is_folder(join_path(wanted.home, {".codex"})) || config_file_exists(primary) ||
                   has_package(local_app_data(wanted), "OpenAI.Codex_", 13) ||
                   is_folder(join_path(local_app_data(wanted), {"Programs", "ChatGPT"}));
        case McpProvider::Cursor: return is_folder(join_path(wanted.home, {".cursor"})) || config_file_exists(primary);
        case McpProvider::OpenCode:
            return config_file_exists(primary) || is_folder(parent(primary)) ||
                   is_folder(join_path(wanted.home, {".opencode"})) || app_folder({"opencode"});
        case McpProvider::Antigravity:
            return config_file_exists(primary) || is_folder(parent(primary)) || is_folder(join_path(wanted.home, {".gemini"})) ||
                   is_folder(join_path(wanted.home, {".antigravity"})) || app_folder({"Antigravity"}) ||
                   app_folder({"Google", "Antigravity"});
    }
    return false;
}

// A file without metadata, a file without the entry and a valid entry all give an empty inner
// optional; a read or parse failure travels in the outer Result.
Result<std::optional<EntryProblem>> entry_problem(const McpServerSpec& wanted, McpProvider provider,
                                                  const std::string& path) {
    auto config = read_config_value(provider, path);
    if (!config.ok()) return config.error();
    if (!*config) return std::optional<EntryProblem>();
    const Json* entry = find_entry(**config, wanted, provider);
    if (!entry) return std::optional<EntryProblem>();
    return check_entry(*entry, wanted, provider);
}

Result<bool> has_own_entry(const McpServerSpec& wanted, McpProvider provider, const std::string& path) {
    auto config = read_config_value(provider, path);
    if (!config.ok()) return config.error();
    return *config && own_entry_command_in(**config, wanted, provider).has_value();
}

// Folds a read failure into none. Callers that must tell a broken file from an absent entry need
// has_own_entry, which passes the error on.
std::optional<std::string> own_entry_command(const McpServerSpec& wanted, McpProvider provider, const std::string& path) {
    auto config = read_config_value(provider, path);
    if (!config.ok() || !*config) return std::nullopt;
    return own_entry_command_in(**config, wanted, provider);
}

// A file that cannot be read still counts as a candidate. Two paths, one of them holding the own
// entry, give with_entry 1 and candidates 2.
EntryCount count_own_entries(const McpServerSpec& wanted, McpProvider provider) {
    EntryCount count;
    for (const std::string& path : config_paths(wanted, provider)) {
        ++count.candidates;
        auto own = has_own_entry(wanted, provider, path);
        if (own.ok() && *own) ++count.with_entry;
    }
    return count;
}

bool server_entry_in(const Json& config, const McpServerSpec& wanted, McpProvider provider) {
    return find_entry(config, wanted, provider) != nullptr;
}

bool server_entry_present(const McpServerSpec& wanted, McpProvider provider, const std::string& name) {
    // Only the name differs in the copy; the paths can come from `wanted` because the name plays
    // no part in choosing them.
    McpServerSpec named = wanted;
    named.server_name = name;
    for (const std::string& path : config_paths(wanted, provider)) {
        auto config = read_config_value(provider, path);
        if (config.ok() && *config && server_entry_in(**config, named, provider)) return true;
    }
    return false;
}

// With two valid files, own entries in both give Connected, or UpdateNeeded if either command is
// not wanted.command; an entry in just one gives UpdateNeeded with a note naming the other file;
// none in either leaves the default NotConnected.
ProviderStatus provider_status(const McpServerSpec& wanted, McpProvider provider) {
    ProviderStatus status;
    status.provider = provider;
    status.installed = provider_installed(wanted, provider);
    status.config_path = primary_config_path(wanted, provider);
    const std::vector<std::string> paths = config_paths(wanted, provider);
    std::vector<std::string> missing;
    bool outdated = false;
    for (const std::string& path : paths) {
        // Validity is tested before ownership, so a malformed entry under our name is reported
        // instead of being passed over as missing.
        auto problem = entry_problem(wanted, provider, path);
        if (!problem.ok())
            return ended(status, McpConnectionState::BrokenEntry, problem.error().message, config_file_exists(path));
        if (*problem)
            return ended(status,
                         (*problem)->update_needed ? McpConnectionState::UpdateNeeded : McpConnectionState::BrokenEntry,
                         (*problem)->text, true);
        auto own = has_own_entry(wanted, provider, path);
        if (!own.ok())
            return ended(status, McpConnectionState::BrokenEntry, own.error().message, config_file_exists(path));
        // Also reached by a valid entry whose command is an existing file but another program;
        // that path is listed as lacking the entry.
        if (!*own) {
            missing.push_back(path);
            continue;
        }
        // Another path to the server program only sets the flag, since a later file may still hold
        // a problem that takes precedence.
        if (auto command = own_entry_command(wanted, provider, path); command && !same_path(*command, wanted.command))
            outdated = true;
    }
    // config_paths gives at least one path, so equal sizes mean that no file had the entry, not
    // that both lists are empty.
    if (missing.size() == paths.size()) return status;
    status.entry_found = true;
    if (missing.empty()) {
        status.state = outdated ? McpConnectionState::UpdateNeeded : McpConnectionState::Connected;
        return status;
    }
    std::string list;
    for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
    status.state = McpConnectionState::UpdateNeeded;
    status.note = "Not yet in " + list + ".";
    status.needs_attention = true;
    return status;
}

// A record that is absent, too large, not valid JSON or not an array reads as an empty set, not as
// an error.
std::set<McpProvider> read_connected_clients(const std::string& record_path) {
    std::set<McpProvider> clients;
    // A record names a few clients; a larger file is no record of ours and
    // is read no further than this.
    constexpr JsonLimits record_limits{1u << 20, 4};
    auto text = read_file_within(record_path, record_limits.max_bytes);
    if (!text.ok()) return clients;
    auto value = parse_json(*text, record_limits);
    if (!value.ok() || !value->is_array()) return clients;
    for (const Json& id : *value) {
        // One element that is not a string discards the whole record, including ids already
        // collected, while a string that is no known id is merely skipped.
        if (!id.is_string()) return {};
        if (auto p = provider_from_id(id.get<std::string>()); p.ok()) clients.insert(*p);
    }
    return clients;
}

Result<void> update_connected_clients(const std::string& record_path, McpProvider provider, bool connected) {
    std::set<McpProvider> clients = read_connected_clients(record_path);
    // insert and erase tell whether the set changed. Connecting a client already recorded, or
    // disconnecting one that is not, returns success without touching the file.
    const bool changed = connected ? clients.insert(provider).second : clients.erase(provider) > 0;
    if (!changed) return {};
    Json ids = Json::array();
    for (McpProvider p : clients) ids.push_back(std::string(provider_id(p)));
    std::error_code ec;
    const fs::path folder = fs::path(record_path).parent_path();
    // A bare file name has an empty parent, for which there is nothing to create. A folder that
    // already exists leaves ec clear.
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) return Error{"mcp_config", "Could not create " + folder.string() + ": " + ec.message()};
    }
    if (auto saved = replace_file(record_path, dump_compact(ids)); !saved.ok())
        return Error{"mcp_config", "Could not write " + record_path + ": " + saved.error().message};
    return {};
}

}  // namespace kg::mcp
