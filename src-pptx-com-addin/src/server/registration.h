// The per-user registration of the COM server: both add-in classes (ProgID
// keys with their class id, the class id key with InprocServer32 = the
// library's path and ThreadingModel "Apartment", its ProgID) and the Office
// add-in keys that make PowerPoint and Excel load them (LoadBehavior,
// FriendlyName, Description).
#pragma once

#include <string_view>

#include "base/result.h"
#include "platform/registry/registry.h"

namespace kg::addin {

// Writes the registration for the library at `library_path` (a full path).
// An empty path is refused ("invalid_path"), so that no class points nowhere.
Result<void> register_com_server(platform::Registry& registry, std::string_view library_path);
// Removes what register_com_server writes; keys already gone are no failure.
Result<void> unregister_com_server(platform::Registry& registry);

}  // namespace kg::addin
