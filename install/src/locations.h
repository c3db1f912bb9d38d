// Where the installer keeps the add-in: the per-user install folder, the
// per-machine one (read only), the build folders, and the rules by which the
// carried program images and the setup copy are written.
#pragma once

#include <string>

#include "base/result.h"
#include "platform/registry/registry_store.h"
#include "platform/signer/signer.h"
#include "install/src/setup_system.h"

namespace kg::setup {

using platform::RegistryStore;


// LOCALAPPDATA + "/Korvagraph/PowerPoint add-in". On Linux, where the
// variable is not set, the user's data folder ($XDG_DATA_HOME, else
// $HOME/.local/share) stands for it. "LOCALAPPDATA is not set" without any.
Result<std::string> user_install_folder(const System& system);
// The per-machine install's InstallFolder, which must lie under the
// programs folder (ProgramW6432, ProgramFiles; /opt on Linux).
Result<std::string> machine_install_folder(const System& system, const RegistryStore& store);
Result<std::string> mcp_server_path(const System& system);

// "<version>-" and the first 8 lowercase hex digits of the carried add-in
// image's SHA-256.
std::string carried_build_tag(const System& system);
using platform::sha256_hex;

// The data-sheet program's file in a build folder, beside the add-in.
inline constexpr std::string_view kDataSheetProgramFile = "korvagraph-data.exe";
// Makes the install folder and the build folder below it (mode 0755) and
// checks each folder on the way from the product's folder down: refused when
// it is not a folder, belongs to another user or another user may write it,
// or (the versions folder and the build folder) is a link.
Result<void> prepare_program_folders(const std::string& install_folder, const std::string& build_folder);
// Writes the carried add-in and data-sheet program into the build folder
// that prepare_program_folders made (each only when the file there differs; a link in a file's place is
// removed, never written through).
Result<void> install_carried_addin(const System& system, const std::string& build_folder);
Result<void> place_setup_copy(const System& system, const std::string& running_program,
                              const std::string& install_folder);
// A link planted where the installer writes one of its own files is taken
// away, never written through: the write would otherwise land wherever the
// link points, outside the install. Only the link goes, not what it names.
void remove_planted_link(const std::string& path);
// The tag of a run's temporary files (".NAME.run-<pid>.<random>.tmp"): a
// later run removes those of a run no longer running.
std::string run_temp_tag(std::uint32_t pid);
// What a run ended part way (killed, or the machine went down) left beside
// the file at `path`: the copy it kept to put the file back
// ("<name>.rollback-<pid>") and the temporary files it wrote them through
// (named with the run's tag). Only those of a process no longer running go;
// a run going on beside this one keeps its own.
void delete_copies_of_ended_runs(const std::string& path, std::uint32_t own_pid);
// `source` copied to `target` a piece at a time, through a temporary file
// (named with `temp_tag`) renamed over it; a link at `target` is replaced,
// never written through. `os_error` holds the system's reason on a failure
// (0 when the refusal is none: a folder or a read-only file at `target`).
Result<void> copy_file_replacing(const std::string& source, const std::string& target, int& os_error,
                                 std::string_view temp_tag = {});
Result<std::string> install_mcp_server(const System& system, const std::string& install_folder);
// Deletes what the setup moved aside in the folder (the names begin with the
// prefix): files, and links (a link in a program's place, to a folder or a
// file), taken away themselves, never followed. A real folder stays; what
// cannot be deleted is passed over silently.
void delete_leftovers(const std::string& install_folder, std::string_view prefix);

// Is the path at or below the base, compared component by component.
bool path_is_under(const std::string& path, const std::string& base);

}  // namespace kg::setup
