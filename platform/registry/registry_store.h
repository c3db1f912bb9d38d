// Registry access over one hive, as the installer and the add-in keep their
// state: reads never fail (a missing key or value, or one of another type,
// reads as absent); writes and deletes give the system's error text;
// deleting what is gone succeeds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/registry/registry.h"

namespace kg::platform {

// The registry's error as Windows words it ("Access is denied. (os error 5)").
std::string registry_error_text(const Error& error);

// Typed reads: texts from REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ (joined by
// line feeds, trailing NULs dropped); numbers from REG_DWORD only.
std::optional<std::string> read_registry_text(const Registry& registry, Hive hive, std::string_view key,
                                              std::string_view name);
std::optional<std::uint32_t> read_registry_number(const Registry& registry, Hive hive, std::string_view key,
                                                  std::string_view name);

// Errors: "registry_failed" with the system's text.
class RegistryStore {
public:
    RegistryStore(Registry& registry, Hive hive) : registry_(registry), hive_(hive) {}

    std::optional<std::string> read_string(std::string_view key, std::string_view name) const;
    std::optional<std::uint32_t> read_number(std::string_view key, std::string_view name) const;
    Result<void> write_string(std::string_view key, std::string_view name, std::string_view text);
    Result<void> write_number(std::string_view key, std::string_view name, std::uint32_t number);
    // Creates the key when it is missing; a missing value succeeds.
    Result<void> delete_value(std::string_view key, std::string_view name);
    // Refuses a path without a backslash ("refusing to delete a root key").
    Result<void> delete_tree(std::string_view key);
    bool key_exists(std::string_view key) const;

    Registry& registry() { return registry_; }
    Hive hive() const { return hive_; }

private:
    Registry& registry_;
    Hive hive_;
};

inline RegistryStore user_store(Registry& registry) { return {registry, Hive::CurrentUser}; }
inline RegistryStore machine_store(Registry& registry) { return {registry, Hive::LocalMachine}; }

// The updater's four-hour rule on the `LastCheck` value (decimal seconds
// since 1970): due when it is missing, empty, not a number (one leading "+"
// allowed), later than `now`, or at least 14,400 seconds old.
bool update_check_due(const std::optional<std::string>& last_check, std::uint64_t now);

// The builds the add-in and its setup program record under the product's
// key: the active build tag, the one before it, the last build that started
// cleanly, the count of starts not yet known to be good, and the versions
// an update must skip ("Skipped", separated by semicolons).
struct VersionsState {
    std::optional<std::string> current;
    std::optional<std::string> previous;
    std::optional<std::string> last_good_version;
    std::uint32_t start_attempts = 0;
    std::vector<std::string> skipped;
};
VersionsState read_versions_state(const RegistryStore& store, std::string_view key);
// The part of a build tag or version before the first "-" ("2.0.1-beta"
// gives "2.0.1").
std::string version_base(std::string_view version);

}  // namespace kg::platform
