/*
 * Works out where each client's configuration files lie for the home folder in the spec, and
 * compares paths and program names. The application data folders and the user overrides follow the
 * environment only when that home is the current user's profile; otherwise they are derived from
 * the home folder or left out. config_paths builds the ordered list for a client, and its first
 * element is the primary path, so the order in which paths are pushed matters. The disk is
 * consulted on each call, so the list can change as files and folders appear.
 */
#include "components/kg-mcp-connect/config_paths.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::mcp {

namespace fs = std::filesystem;

// Parts must be relative: appending an absolute path with /= would replace everything before it.
std::string join_path(const std::string& folder, std::initializer_list<std::string_view> parts) {
    fs::path p(folder);
    for (std::string_view part : parts) p /= fs::path(std::string(part));
    return p.string();
}

bool is_folder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

namespace {

// The second test follows links, so a link whose target is gone counts as absent.
bool has_metadata(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec)) && fs::exists(path, ec);
}

// Component-by-component comparison of two paths as given.
bool same_components(const std::string& a, const std::string& b) {
    // Works on the text alone, without the disk: "a/./b" equals "a/b", but a link and its target
    // differ.
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// Resolves links and needs the path to exist; an empty, missing or unreachable path gives none,
// and the callers then fall back to comparing text.
std::optional<fs::path> canonical(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);
    if (ec) return std::nullopt;
    return resolved;
}

bool same_folder(const std::string& a, const std::string& b) {
    auto ca = canonical(a);
    auto cb = canonical(b);
    if (ca && cb) return *ca == *cb;
    return same_components(a, b);
}

// The value is returned untrimmed, unlike in user_override; only an unset or empty variable gives
// none.
std::optional<std::string> nonempty_env(const McpServerSpec& wanted, std::string_view name) {
    auto value = wanted.env(std::string(name));
    if (!value || value->empty()) return std::nullopt;
    return value;
}

// A user override (CLAUDE_CONFIG_DIR, CODEX_HOME): valid text, not blank,
// and only for the current user; the trimmed value.
std::optional<std::string> user_override(const McpServerSpec& wanted, std::string_view name) {
    if (!is_current_user_home(wanted)) return std::nullopt;
    auto value = wanted.env(std::string(name));
    if (!value || !is_valid_utf8(*value)) return std::nullopt;
    std::string trimmed(trim_unicode_space(*value));
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

std::optional<fs::file_time_type> write_time(const std::string& path) {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return t;
}

std::vector<std::string> claude_desktop_paths(const McpServerSpec& wanted) {
    const std::string local = local_app_data(wanted);
    const std::string roaming = roaming_app_data(wanted);
    struct Candidate {
        std::string file;
        std::optional<fs::file_time_type> time;
    };
    std::vector<Candidate> packaged;
    std::error_code ec;
    fs::directory_iterator it(join_path(local, {"Packages"}), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The 7 is the length of "Claude_", so substr(7) takes the rest of the package name:
        // "Claude_AbC1" leads to the data folder "claude_abc1". A package without such a folder is
        // passed over.
        if (name.size() < 7 || !name.starts_with("Claude_")) continue;
        const std::string folder = join_path(local, {"Claude-Data", "claude_" + ascii_lower(name.substr(7))});
        if (!is_folder(folder)) continue;
        const std::string file = join_path(folder, {"claude_desktop_config.json"});
        auto time = write_time(file);
        // Before the file is first written, the folder's time stands in for it, so the package
        // still takes part in the ordering.
        if (!time) time = write_time(folder);
        packaged.push_back({file, time});
    }
    // Newest first, candidates without a time last. Times 5, none and 9 come out as 9, 5, none,
    // and the stable sort keeps equal ones in directory order. The front becomes the primary path.
    std::stable_sort(packaged.begin(), packaged.end(), [](const Candidate& a, const Candidate& b) {
        if (a.time && b.time) return *a.time > *b.time;
        return a.time.has_value() && !b.time.has_value();
    });
    std::vector<std::string> paths;
    for (const Candidate& c : packaged) paths.push_back(c.file);
    const bool classic_install = is_folder(join_path(local, {"AnthropicClaude"})) ||
                                 is_folder(join_path(local, {"Programs", "Claude"})) ||
                                 is_folder(join_path(roaming, {"Claude"}));
    // The classic path is added after the packaged ones, and also when no packaged folder was
    // found even without signs of a classic install. That keeps the list from being empty.
    if (classic_install || packaged.empty()) paths.push_back(join_path(roaming, {"Claude", "claude_desktop_config.json"}));
    return paths;
}

std::string opencode_path(const McpServerSpec& wanted) {
    std::string base;
    if (auto xdg = wanted.env("XDG_CONFIG_HOME"); xdg && is_valid_utf8(*xdg) && !trim_unicode_space(*xdg).empty())
        base = *xdg;
    else base = join_path(wanted.home, {".config"});
    const std::string folder = join_path(base, {"opencode"});
    const std::string jsonc = join_path(folder, {"opencode.jsonc"});
    const std::string json = join_path(folder, {"opencode.json"});
    // An existing opencode.jsonc wins over opencode.json. When neither exists the .jsonc path is
    // returned, as the place for a new file.
    if (has_metadata(jsonc)) return jsonc;
    if (has_metadata(json)) return json;
    return jsonc;
}

}  // namespace

// Guards the use of per-user variables: they describe the account running the process, so they
// must not steer paths for another home folder. A profile variable that is unset or blank gives
// false.
bool is_current_user_home(const McpServerSpec& wanted) {
    // HOME stands for the profile folder where USERPROFILE is not set (Linux).
    auto profile = wanted.env("USERPROFILE");
    if (!profile) profile = wanted.env("HOME");
    if (!profile) return false;
    const std::string trimmed(trim_unicode_space(*profile));
    if (trimmed.empty()) return false;
    return same_folder(trimmed, wanted.home);
}

std::string local_app_data(const McpServerSpec& wanted) {
    if (is_current_user_home(wanted))
        if (auto value = nonempty_env(wanted, "LOCALAPPDATA")) return *value;
    return join_path(wanted.home, {"AppData", "Local"});
}

std::string roaming_app_data(const McpServerSpec& wanted) {
    if (is_current_user_home(wanted))
        if (auto value = nonempty_env(wanted, "APPDATA")) return *value;
    return join_path(wanted.home, {"AppData", "Roaming"});
}

std::vector<std::string> config_paths(const McpServerSpec& wanted, McpProvider provider) {
    std::vector<std::string> paths;
    switch (provider) {
        case McpProvider::ClaudeDesktop: paths = claude_desktop_paths(wanted); break;
        case McpProvider::ClaudeCode:
            paths.push_back(join_path(wanted.home, {".claude.json"}));
            // This override adds a second file beside the one in the home folder, whereas
            // CODEX_HOME below replaces the default folder.
            if (auto dir = user_override(wanted, "CLAUDE_CONFIG_DIR")) paths.push_back(join_path(*dir, {".claude.json"}));
            break;
        case McpProvider::Codex: {
            auto dir = user_override(wanted, "CODEX_HOME");
            paths.push_back(join_path(dir ? *dir : join_path(wanted.home, {".codex"}), {"config.toml"}));
            break;
        }
        case McpProvider::Cursor: paths.push_back(join_path(wanted.home, {".cursor", "mcp.json"})); break;
        case McpProvider::OpenCode: paths.push_back(opencode_path(wanted)); break;
        case McpProvider::Antigravity: paths.push_back(join_path(wanted.home, {".gemini", "config", "mcp_config.json"})); break;
    }
    std::vector<std::string> unique;
    // Only neighbours are compared, which keeps the order. It drops the second path when
    // CLAUDE_CONFIG_DIR is the home folder itself.
    for (std::string& p : paths)
        if (unique.empty() || !same_components(unique.back(), p)) unique.push_back(std::move(p));
    return unique;
}

std::string primary_config_path(const McpServerSpec& wanted, McpProvider provider) {
    // front() needs a non-empty list; each case in config_paths supplies at least one path.
    return config_paths(wanted, provider).front();
}

// When both paths exist, the resolved ones decide, so a link equals its target. Otherwise text is
// compared without regard to ASCII case or slash direction: "C:/Apps/Srv.exe" equals
// "c:\apps\srv.exe".
bool same_path(const std::string& a, const std::string& b) {
    auto ca = canonical(a);
    auto cb = canonical(b);
    if (ca && cb) return *ca == *cb;
    auto folded = [](const std::string& s) {
        std::string out = ascii_lower(s);
        std::replace(out.begin(), out.end(), '/', '\\');
        return out;
    };
    return folded(a) == folded(b);
}

bool names_server_program(const McpServerSpec& wanted, const std::string& command) {
    std::string lowered = ascii_lower(command);
    std::replace(lowered.begin(), lowered.end(), '/', '\\');
    const std::string name = ascii_lower(wanted.server_file_name);
    // The backslash in front of the name demands a whole last component: for "srv.exe",
    // "C:/Apps/SRV.EXE" matches and "mysrv.exe" does not.
    if (lowered == name || lowered.ends_with("\\" + name)) return true;
    // A link under another name still matches if its target bears the server's file name.
    auto resolved = canonical(command);
    return resolved && ascii_lower(resolved->filename().string()) == name;
}

std::string config_command_path(const std::string& program_path) { return program_path; }

}  // namespace kg::mcp
