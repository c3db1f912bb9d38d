// The installer's registry keys, over the platform's store of one hive
// (reads never fail; writes and deletes give the system's error text).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"

namespace kg::setup {

// "Software\Korvagraph\PowerPoint add-in", the same in both hives.
std::string product_key_path();
inline constexpr std::string_view policy_key_path = "Software\\Policies\\Korvagraph\\PowerPoint add-in";

// The store over one hive is the platform's, shared with the add-in.
using platform::RegistryStore;
using platform::machine_store;
using platform::user_store;

// Deletes the six registration trees of both add-in classes, then the
// product key; the first failure is returned.
Result<void> remove_registry_keys(RegistryStore& store);

}  // namespace kg::setup
