// The add-in's state in the registry, shared with the installer and the
// updater: which version started and which one is known to load cleanly,
// the version the installer activated, the user's automatic-update switch
// and the organisation's policy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/registry/registry_store.h"

namespace kg::addin::update {

using platform::RegistryStore;

// "Software\Korvagraph\PowerPoint add-in".
std::string add_in_key_path();
inline constexpr std::string_view kPolicyKeyPath = "Software\\Policies\\Korvagraph\\PowerPoint add-in";

// The builds recorded under the product's key: the record and its reader
// are the platform's, shared with the setup program.
using platform::VersionsState;
using platform::version_base;

// The name of the folder holding the DLL when the folder above it is named
// "versions" (any letter case); none for a build run from elsewhere.
std::optional<std::string> version_from_dll_path(std::string_view dll_path);

VersionsState read_versions_state(const RegistryStore& store);
// Counts a start of a version not yet marked good.
Result<void> note_start_attempt(RegistryStore& store, std::string_view version);
// The version reached its ribbon: it becomes the last good one.
Result<void> mark_version_good(RegistryStore& store, std::string_view version);

// The organisation's policy (and, when asked, the machine's switch): the
// reason updates are off, or none.
std::optional<std::string> read_managed_update_policy(const RegistryStore& store, bool check_machine_switch);
// "updates are turned off in Settings" when the user's switch is off.
std::optional<std::string> read_update_policy(const RegistryStore& store);
Result<void> write_update_switch(RegistryStore& store, bool on);

// The version the installer activated that this process has not loaded.
std::optional<std::string> pending_version(const RegistryStore& store, std::string_view running_version);

// Seconds since 1970-01-01 UTC; 0 before.
std::uint64_t seconds_since_epoch();

}  // namespace kg::addin::update
