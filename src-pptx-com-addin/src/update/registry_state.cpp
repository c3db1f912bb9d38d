/*
 * Reads and writes the add-in's update values under one key path, in whichever store the caller
 * passes. Starts of a version are counted until that version is marked good, which stores its name
 * and sets the count back to 0. Policy and switch readers return a reason text when updates are
 * off and none otherwise, so a caller tests for a value to learn that they are off.
 */
#include "src-pptx-com-addin/src/update/registry_state.h"

#include <chrono>

#include "base/unicode_text.h"

namespace kg::addin::update {

namespace {

// Only ASCII case is ignored: "1.9.16-RC" equals "1.9.16-rc", but "1.9.16" does not.
bool same_version(std::string_view a, std::string_view b) { return a.size() == b.size() && ascii_lower(a) == ascii_lower(b); }

// The parts are views into `path` and are valid only as long as its text.
std::vector<std::string_view> path_parts(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The index runs one past the last character so that the final part, which no separator
    // follows, is added too.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            // Leading and doubled separators give no part, so they do not shift the positions
            // counted from the end.
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::string add_in_key_path() { return "Software\\Korvagraph\\PowerPoint add-in"; }

std::optional<std::string> version_from_dll_path(std::string_view dll_path) {
    const auto parts = path_parts(dll_path);
    if (parts.size() < 3) return std::nullopt;
    const std::string_view above = parts[parts.size() - 3];
    if (above.size() != 8 || ascii_lower(above) != "versions") return std::nullopt;
    return std::string(parts[parts.size() - 2]);
}

VersionsState read_versions_state(const RegistryStore& store) {
    return platform::read_versions_state(store, add_in_key_path());
}

Result<void> note_start_attempt(RegistryStore& store, std::string_view version) {
    const VersionsState state = read_versions_state(store);
    if (state.last_good_version && same_version(*state.last_good_version, version)) return {};
    // Stops at the largest value, since wrapping to 0 would look like a version with no failed
    // starts.
    const std::uint32_t next = state.start_attempts == 0xFFFFFFFFu ? state.start_attempts : state.start_attempts + 1;
    return store.write_number(add_in_key_path(), "StartAttempts", next);
}

Result<void> mark_version_good(RegistryStore& store, std::string_view version) {
    const std::string key = add_in_key_path();
    if (auto good = store.read_string(key, "LastGoodVersion"); good && same_version(*good, version)) return {};
    // The count is reset only after the version is stored; if this write fails, the attempts stay
    // counted.
    if (auto written = store.write_string(key, "LastGoodVersion", version); !written.ok()) return written;
    return store.write_number(key, "StartAttempts", 0);
}

std::optional<std::string> read_managed_update_policy(const RegistryStore& store, bool check_machine_switch) {
    // A missing value and 0 both mean no policy. This test comes first, so the policy's reason
    // wins over the machine switch.
    if (auto off = store.read_number(kPolicyKeyPath, "DisableAutoUpdate"); off && *off != 0)
        return "updates are turned off by policy (DisableAutoUpdate)";
    if (!check_machine_switch) return std::nullopt;
    if (auto on = store.read_number(add_in_key_path(), "AutoUpdate"); on && *on == 0)
        return "updates are turned off for this PC (AUTOUPDATE=0)";
    return std::nullopt;
}

std::optional<std::string> read_update_policy(const RegistryStore& store) {
    if (auto on = store.read_number(add_in_key_path(), "AutoUpdate"); on && *on == 0)
        return "updates are turned off in Settings";
    return std::nullopt;
}

Result<void> write_update_switch(RegistryStore& store, bool on) {
    return store.write_number(add_in_key_path(), "AutoUpdate", on ? 1 : 0);
}

std::optional<std::string> pending_version(const RegistryStore& store, std::string_view running_version) {
    auto current = store.read_string(add_in_key_path(), "Current");
    // Any difference counts, not only a higher version: with 1.9.16 running, a Current of 1.9.15
    // is pending too.
    if (!current || same_version(*current, running_version)) return std::nullopt;
    return version_base(*current);
}

std::uint64_t seconds_since_epoch() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // A clock set before 1970 gives a negative count, which the cast alone would turn into a huge
    // time.
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

}  // namespace kg::addin::update
