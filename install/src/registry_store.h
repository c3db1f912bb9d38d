// The installer's registry access: one hive addressed by key path and value
// name. Reads never fail (anything wrong reads as absent); writes and
// deletes give the system's error text; deleting what is gone succeeds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/registry/registry.h"

namespace kg::setup {

// "Software\Korvagraph\PowerPoint add-in", the same in both hives.
std::string product_key_path();
inline constexpr std::string_view policy_key_path = "Software\\Policies\\Korvagraph\\PowerPoint add-in";

class RegistryStore {
public:
    RegistryStore(platform::Registry& registry, platform::Hive hive) : registry_(registry), hive_(hive) {}

    std::optional<std::string> read_string(std::string_view key, std::string_view name) const;
    std::optional<std::uint32_t> read_number(std::string_view key, std::string_view name) const;
    // Errors carry the system's text ("Access is denied. (os error 5)").
    Result<void> write_string(std::string_view key, std::string_view name, std::string_view text);
    Result<void> write_number(std::string_view key, std::string_view name, std::uint32_t number);
    // Creates the key when it is missing; a missing value succeeds.
    Result<void> delete_value(std::string_view key, std::string_view name);
    // Refuses a path without a backslash ("refusing to delete a root key").
    Result<void> delete_tree(std::string_view key);
    bool key_exists(std::string_view key) const;

    platform::Registry& registry() { return registry_; }
    platform::Hive hive() const { return hive_; }

private:
    platform::Registry& registry_;
    platform::Hive hive_;
};

inline RegistryStore user_store(platform::Registry& registry) { return {registry, platform::Hive::CurrentUser}; }
inline RegistryStore machine_store(platform::Registry& registry) { return {registry, platform::Hive::LocalMachine}; }

// Deletes the six registration trees of both add-in classes, then the
// product key; the first failure is returned.
Result<void> remove_registry_keys(RegistryStore& store);

}  // namespace kg::setup
