// What an installed version notes about its starts, and the update check:
// the registry values under HKEY_CURRENT_USER\Software\Korvagraph\PowerPoint
// add-in (StartAttempts, LastGoodVersion, AutoUpdate, LastCheck) and the
// updater started detached when a check is due. A library outside an
// installation (<root>/versions/<version>/) touches none of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process/process.h"
#include "platform/registry/registry.h"

namespace kg::addin {

inline constexpr std::string_view kAddinRegistryKey = "Software\\Korvagraph\\PowerPoint add-in";

// What the notes read and start, given by the caller (tests) or taken from
// the machine (`machine_start_context`).
struct StartContext {
    platform::Registry& registry;
    platform::ProcessLauncher& launcher;
    std::string library_path;                     // the add-in library's own file
    std::int64_t now_unix_secs = 0;
    std::optional<std::string> local_app_data;    // LOCALAPPDATA
    std::string temp_folder;                      // the updater's working folder
};
StartContext machine_start_context();

// The start note (StartAttempts plus one, unless the installed version is
// the last good one) and the update check (the updater when due and not
// turned off). WARN lines for a failed registry write or a failed start.
void note_start_and_check_updates(const StartContext& context);
// The installed version's ribbon loaded: LastGoodVersion = it and
// StartAttempts = 0, unless it already was the last good one.
void note_version_good(const StartContext& context);

// <root>/setup.exe for a library at <root>/versions/<version>/..., only when
// <root> lies inside `local_app_data` and the file exists.
std::optional<std::filesystem::path> updater_exe_path(const std::filesystem::path& library,
                                                      const std::optional<std::string>& local_app_data);

}  // namespace kg::addin
