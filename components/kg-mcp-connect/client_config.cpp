#include "components/kg-mcp-connect/client_config.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "base/file_read.h"
#include "base/file_replace.h"
#include "components/kg-mcp-connect/client_status.h"
#include "components/kg-mcp-connect/config_paths.h"
#include "components/kg-mcp-connect/json5_read.h"
#include "components/kg-mcp-connect/toml_edit.h"

namespace kg::mcp {

namespace fs = std::filesystem;

namespace {

bool is_blank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

// The file's text, read once within its bound; none when there is no file.
Result<std::optional<std::string>> read_text(const std::string& path) {
    auto text = read_file_within(path, max_config_bytes);
    if (text.ok()) return std::optional<std::string>(std::move(*text));
    const Error& error = text.error();
    if (error.code == "not_found") return std::optional<std::string>();
    if (error.code == "too_large") return config_failure("Could not read " + path + ": the file is larger than 16 MiB");
    if (error.code == "not_a_file") return config_failure("Could not read " + path + ": not a regular file");
    return config_failure(error.message);
}

Result<Json> json_from_text(const std::string& path, const std::string& text) {
    if (is_blank(text)) return Json::object();
    auto parsed = parse_json5(text);
    if (!parsed.ok()) return config_failure("Existing " + path + " is not valid JSON/JSONC: " + parsed.error().message);
    if (!parsed->is_object()) return config_failure(path + " root must be an object.");
    return std::move(*parsed);
}

Json json_entry(const McpServerSpec& wanted, McpProvider provider) {
    if (provider == McpProvider::OpenCode)
        return Json{{"command", Json::array({wanted.command})}, {"type", "local"}};
    Json entry{{"args", Json::array()}, {"command", wanted.command}};
    if (uses_stdio_type(provider)) entry["type"] = "stdio";
    return entry;
}

// The command of an entry as it names the server program: a string, or for
// OpenCode a non-empty array whose first element is a string.
bool is_own_json_entry(const McpServerSpec& wanted, McpProvider provider, const Json& entry) {
    if (!entry.is_object() || !entry.contains("command")) return false;
    const Json& command = entry["command"];
    if (provider == McpProvider::OpenCode) {
        return command.is_array() && !command.empty() && command[0].is_string() &&
               names_server_program(wanted, command[0].get<std::string>());
    }
    return command.is_string() && names_server_program(wanted, command.get<std::string>());
}

Result<void> connect_json(Json& config, const McpServerSpec& wanted, McpProvider provider) {
    if (provider == McpProvider::OpenCode) {
        if (!config.contains("mcp")) config["mcp"] = Json::object();
        Json& mcp = config["mcp"];
        if (!mcp.is_object()) return config_failure("OpenCode mcp must be an object.");
        if (mcp.contains(wanted.server_name) && is_own_json_entry(wanted, provider, mcp[wanted.server_name]))
            mcp.erase(wanted.server_name);
        if (!mcp.contains("servers")) mcp["servers"] = Json::object();
        if (!mcp["servers"].is_object()) return config_failure("OpenCode mcp.servers must be an object.");
        mcp["servers"][wanted.server_name] = json_entry(wanted, provider);
        return {};
    }
    if (!config.contains("mcpServers")) config["mcpServers"] = Json::object();
    if (!config["mcpServers"].is_object()) return config_failure("mcpServers must be an object.");
    config["mcpServers"][wanted.server_name] = json_entry(wanted, provider);
    return {};
}

Result<void> disconnect_json(Json& config, const McpServerSpec& wanted, McpProvider provider) {
    auto remove_own = [&](Json& table) {
        if (table.is_object() && table.contains(wanted.server_name) &&
            is_own_json_entry(wanted, provider, table[wanted.server_name]))
            table.erase(wanted.server_name);
    };
    if (provider == McpProvider::OpenCode) {
        if (config.contains("mcp") && config["mcp"].is_object()) {
            Json& mcp = config["mcp"];
            remove_own(mcp);
            if (mcp.contains("servers")) remove_own(mcp["servers"]);
        }
        return {};
    }
    if (!config.contains("mcpServers")) config["mcpServers"] = Json::object();
    if (!config["mcpServers"].is_object()) return config_failure("mcpServers must be an object.");
    remove_own(config["mcpServers"]);
    return {};
}

std::string backup_path(const std::string& path) { return path + ".korvagraph-backup"; }

// The first line of every copy this system keeps; the file as it was
// follows it byte for byte. A file of that name without it is someone
// else's: it is never restored, written over or removed.
constexpr std::string_view kept_copy_marker =
    "Kept by Korvagraph before it changed the file beside this one; that file as it was follows this line.\n";

// Whether no other user can change what the folder holding `path` holds:
// it belongs to this user (or the administrator) and neither its group nor
// others may write it. A copy there can be trusted to be the one kept.
bool folder_only_ours(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return (info.st_uid == ::geteuid() || info.st_uid == 0) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// What lies at the copy's name beside a configuration file.
struct KeptCopy {
    enum class Kind : std::uint8_t { None, Ours, Foreign } kind = Kind::None;
    std::string text;  // ours: the file as it was
};

// Ours is a regular file (never a link or a device) of this user that
// neither group nor others may write, holding the marker line; anything
// else there is foreign.
KeptCopy kept_copy(const std::string& path) {
    const std::string copy = backup_path(path);
    struct stat info {};
    if (::lstat(copy.c_str(), &info) != 0) {
        return {errno == ENOENT ? KeptCopy::Kind::None : KeptCopy::Kind::Foreign, {}};
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {KeptCopy::Kind::Foreign, {}};
    auto text = read_file_within(copy, max_config_bytes + kept_copy_marker.size());
    if (!text.ok() || !text->starts_with(kept_copy_marker)) return {KeptCopy::Kind::Foreign, {}};
    return {KeptCopy::Kind::Ours, text->substr(kept_copy_marker.size())};
}

void remove_own_copy(const std::string& path, const KeptCopy& copy) {
    if (copy.kind != KeptCopy::Kind::Ours) return;
    std::error_code ignored;
    fs::remove(backup_path(path), ignored);
}

// The folders are created; the old text (when given) is kept beside the file
// as this system's copy, readable by this user alone (the file may hold the
// keys of other servers); the new text goes through a temporary file renamed
// over the old one.
Result<void> save_config_file(const std::string& path, const std::string& text, const std::string* keep) {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) return config_failure("Could not create " + folder.string() + ": " + ec.message());
    }
    if (keep) {
        if (auto kept = replace_file(backup_path(path), std::string(kept_copy_marker) + *keep, 0600); !kept.ok())
            return config_failure("Could not write " + backup_path(path) + ": " + kept.error().message);
    }
    if (auto saved = replace_file(path, text); !saved.ok())
        return config_failure("Could not write " + path + ": " + saved.error().message);
    return {};
}

// Writes the entry into one file. The file as it was is kept beside it when
// connecting changes it and that copy can later put it back: the old file
// holds no entry of the server's name (a copy with one would bring back an
// entry that is not ours, or an old one of ours), the folder is only this
// user's, and the name is free or holds a copy of ours. A copy already kept
// before an earlier connect stays when the file still holds our entry.
Result<void> connect_file(const std::string& path, const McpServerSpec& wanted, McpProvider provider) {
    auto text = read_text(path);
    if (!text.ok()) return text.error();
    auto edited = edited_config_text(provider, text->value_or(""), wanted, path, true);
    if (!edited.ok()) return edited.error();
    if (!*text) return save_config_file(path, *edited, nullptr);
    if (**text == *edited) return {};
    auto before = config_value_from_text(provider, **text, path);
    const bool keep = before.ok() && !server_entry_in(*before, wanted, provider) && folder_only_ours(path) &&
                      kept_copy(path).kind != KeptCopy::Kind::Foreign;
    return save_config_file(path, *edited, keep ? &**text : nullptr);
}

// Takes the own entry out of one file. When nothing changed the file since it
// was connected (it is exactly what connecting made of the copy of ours kept
// beside it, the copy holds no entry of the server's name and lies in a
// folder only this user may change), the copy is the file as it was: it goes
// back byte for byte, with the comments and layout a JSON rewrite loses.
// Otherwise the entry is removed from the file as it now is, the user's later
// entries kept. Either way our copy has served and goes. A file that holds
// no own entry is not written at all, and whatever lies beside it stays.
Result<void> disconnect_file(const std::string& path, const McpServerSpec& wanted, McpProvider provider) {
    auto text = read_text(path);
    if (!text.ok()) return text.error();
    const std::string current = text->value_or("");
    auto value = config_value_from_text(provider, current, path);
    if (!value.ok()) return value.error();
    auto without = edited_config_text(provider, current, wanted, path, false);
    if (!without.ok()) return without.error();
    if (!own_entry_command_in(*value, wanted, provider)) return {};
    const KeptCopy copy = kept_copy(path);
    std::string restored = std::move(*without);
    if (copy.kind == KeptCopy::Kind::Ours && folder_only_ours(path)) {
        auto before = config_value_from_text(provider, copy.text, backup_path(path));
        auto connected = edited_config_text(provider, copy.text, wanted, path, true);
        if (before.ok() && !server_entry_in(*before, wanted, provider) && connected.ok() && *connected == current)
            restored = copy.text;
    }
    if (auto saved = replace_file(path, restored); !saved.ok())
        return config_failure("Could not write " + path + ": " + saved.error().message);
    remove_own_copy(path, copy);
    return {};
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (const std::string& t : texts) {
        if (!out.empty()) out += separator;
        out += t;
    }
    return out;
}

}  // namespace

bool config_file_exists(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return !ec && fs::exists(status);
}

Result<Json> config_value_from_text(McpProvider provider, const std::string& text, const std::string& path) {
    if (!uses_toml(provider)) return json_from_text(path, text);
    if (is_blank(text)) return Json::object();
    auto value = toml_document_value(text);
    if (!value.ok()) return config_failure("Existing " + path + " is not valid TOML: " + value.error().message);
    return std::move(*value);
}

Result<std::string> edited_config_text(McpProvider provider, const std::string& text, const McpServerSpec& wanted,
                                       const std::string& path, bool connect) {
    if (uses_toml(provider)) {
        const std::string document = is_blank(text) ? std::string() : text;
        auto edited = connect ? toml_with_entry(document, wanted) : toml_without_entry(document, wanted);
        if (!edited.ok() && edited.error().code == "invalid_toml")
            return config_failure("Existing " + path + " is not valid TOML: " + edited.error().message);
        return edited;
    }
    auto config = json_from_text(path, text);
    if (!config.ok()) return config.error();
    auto changed = connect ? connect_json(*config, wanted, provider) : disconnect_json(*config, wanted, provider);
    if (!changed.ok()) return changed.error();
    return config_json_text(*config, path);
}

Result<std::optional<Json>> read_config_value(McpProvider provider, const std::string& path) {
    auto text = read_text(path);
    if (!text.ok()) return text.error();
    if (!*text) return std::optional<Json>();
    auto value = config_value_from_text(provider, **text, path);
    if (!value.ok()) return value.error();
    return std::optional<Json>(std::move(*value));
}

Result<std::string> config_json_text(const Json& value, const std::string& path) {
    try {
        return value.dump(2, ' ', false, Json::error_handler_t::strict) + "\n";
    } catch (const std::exception& e) {
        return config_failure("Failed to serialize " + path + ": " + e.what());
    }
}

Result<std::string> connect_provider(const McpServerSpec& wanted, McpProvider provider) {
    const std::vector<std::string> paths = config_paths(wanted, provider);
    std::vector<std::string> failures;
    for (const std::string& path : paths)
        if (auto done = connect_file(path, wanted, provider); !done.ok()) failures.push_back(done.error().message);
    if (!failures.empty()) return config_failure(joined(failures, " "));
    return "Connected " + std::string(provider_display_name(provider)) + " to " + joined(paths, " and ");
}

Result<std::string> disconnect_provider(const McpServerSpec& wanted, McpProvider provider) {
    std::vector<std::string> processed;
    std::vector<std::string> failures;
    for (const std::string& path : config_paths(wanted, provider)) {
        if (!config_file_exists(path)) continue;
        processed.push_back(path);
        if (auto done = disconnect_file(path, wanted, provider); !done.ok()) failures.push_back(done.error().message);
    }
    if (processed.empty())
        return std::string(provider_display_name(provider)) + " was not connected (" +
               primary_config_path(wanted, provider) + " missing).";
    if (!failures.empty()) return config_failure(joined(failures, " "));
    return "Removed " + wanted.label + " from " + joined(processed, " and ");
}

std::string config_snippet(const McpServerSpec& wanted) {
    Json snippet{{"mcpServers", {{wanted.server_name, {{"args", Json::array()}, {"command", wanted.command}}}}}};
    auto text = config_json_text(snippet, "");
    return text.ok() ? *text : "{}\n";
}

}  // namespace kg::mcp
