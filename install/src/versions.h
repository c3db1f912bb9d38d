// Build folders and the rollback state that the installer shares with the
// add-in: activation, the rollback decision and the rollback itself, and the
// pruning of other builds after an activation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "install/src/registry_store.h"

namespace kg::setup {

// The builds recorded under the product's key (the record and its reader
// are the platform's, shared with the add-in).
using platform::VersionsState;
using platform::version_base;
VersionsState read_versions_state(const RegistryStore& store);
Result<void> check_build_folder(const std::string& build_folder, bool with_data_program);
std::optional<std::string> registered_server_path(const RegistryStore& store);
std::optional<std::string> version_of_build_path(const std::string& path);
// The build tag registered before, when it differs from this one.
Result<std::optional<std::string>> activate_build(RegistryStore& store, const std::string& install_folder,
                                                  const std::string& build_tag, bool with_data_program);
std::optional<std::string> pick_rollback_target(const VersionsState& state, const std::string& install_folder,
                                                bool forced);
// The build tag that was current before (empty when none).
Result<std::string> roll_back(RegistryStore& store, const std::string& install_folder, const std::string& target);
// The paths of the entries of versions that are still there.
std::vector<std::string> remove_other_builds(const std::string& install_folder,
                                             const std::vector<std::string>& keep);

// The add-in files of the build folders, newest first (stable).
std::vector<std::string> installed_builds(const std::string& install_folder);
// Removes every entry of versions; the paths that stay.
std::vector<std::string> remove_build_folders(const std::string& install_folder);

}  // namespace kg::setup
