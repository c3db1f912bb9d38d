// The add-in's two COM classes as Windows and Office know them for the
// current user, and the entry that lists the product among the user's apps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/addin_classes.h"
#include "base/result.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"

namespace kg::setup {

using platform::RegistryStore;


// The names and class ids the add-in's class factory answers to.
inline constexpr std::string_view ppt_prog_id = kPptAddinClass.prog_id;
inline constexpr std::string_view xl_prog_id = kXlAddinClass.prog_id;
inline constexpr std::string_view ppt_class_id = kPptAddinClass.class_id;
inline constexpr std::string_view xl_class_id = kXlAddinClass.class_id;

std::string ppt_addin_key();   // Software\Microsoft\Office\PowerPoint\Addins\Korvagraph.PptAddin
std::string ppt_server_key();  // Software\Classes\CLSID\{...}\InprocServer32
std::string apps_entry_key();  // ...\CurrentVersion\Uninstall\Korvagraph.PptAddin

// The six trees whose deletion removes the registration of both classes.
std::vector<std::string> registration_key_paths();

// Typed reads under the registry's rules are the platform's.
using platform::read_registry_number;
using platform::read_registry_text;

// The eighteen writes of both classes, the DLL path last.
Result<void> write_com_registration(RegistryStore& writer, const std::string& dll_path);

struct AppsEntryInfo {
    std::string version;
    std::string install_folder;
    std::string setup_path;
    std::uint32_t estimated_size_kib = 0;
};

Result<void> write_apps_entry(platform::Registry& registry, const AppsEntryInfo& info);
Result<void> set_apps_entry_version(platform::Registry& registry, std::string_view version);
std::optional<std::string> read_apps_entry_version(const platform::Registry& registry);
std::optional<std::string> registered_dll_path(const platform::Registry& registry);
std::optional<std::uint32_t> read_load_behavior(const platform::Registry& registry);

}  // namespace kg::setup
