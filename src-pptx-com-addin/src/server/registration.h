// The per-user registration of the COM server: for both add-in classes the
// class id key (its name, InprocServer32 = the library's path with
// ThreadingModel "Apartment", its ProgID), the ProgID key with its class id,
// and the Office add-in key that makes PowerPoint or Excel load it
// (FriendlyName, Description, LoadBehavior).
#pragma once

#include <string_view>

#include "base/result.h"
#include "platform/registry/registry.h"

namespace kg::addin {

// Writes the registration below HKEY_CURRENT_USER for the library at
// `library_path` (a full path), every key at `key_prefix` + its path (the
// registration exports pass ""). Stops at the first failing write and
// returns its error; what was written stays. An empty path is refused
// ("invalid_path"), so that no class points nowhere.
Result<void> register_com_server(platform::Registry& registry, std::string_view key_prefix,
                                 std::string_view library_path);
// Removes what register_com_server writes, and last the entry that lists the
// product among the user's apps; keys already gone are skipped, any other
// failure stops and is returned.
Result<void> unregister_com_server(platform::Registry& registry, std::string_view key_prefix);

}  // namespace kg::addin
