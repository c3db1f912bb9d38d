// What one run of the installer works with: the machine's services (or the
// stand-ins a test gives), its environment, its output, the build's
// settings and the two program images it carries. Every flow takes it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/env_lookup.h"
#include "base/product_version.h"
#include "base/result.h"
#include "base/unicode_text.h"
#include "platform/download/download.h"
#include "platform/msi/msi.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/signer/signer.h"
#include "platform/tasks/tasks.h"

namespace kg::setup {

// The build's constants.
inline constexpr std::string_view product_word = "Korvagraph";
inline constexpr std::string_view display_name = "Korvagraph for PowerPoint";
inline constexpr std::string_view update_task_name = "Korvagraph PowerPoint add-in update";
inline constexpr std::string_view version_text = kg::kProductVersion;

// Settings of the build: the feed, the update key (a minisign public key
// file, base64) and the publisher that signs released setups.
struct Settings {
    std::string feed_url = "https://downloads.korvagraph.com/downloads/pptx-addin/latest-windows-x86_64.json";
    std::string update_key;
    std::string publisher = "Korvagraph B.V.";
};

struct System {
    platform::MemoryRegistry& registry;
    platform::TaskScheduler& tasks;
    platform::WindowsInstaller& msi;
    platform::SignerCheck& signer;
    platform::Downloader& downloader;
    platform::ProgramRunner& runner;
    platform::ProcessLauncher& launcher;
    std::ostream& out;
    std::ostream& err;
    // The environment: the value of a variable, none when it is not set.
    EnvLookup env;
    std::function<std::vector<std::string>()> process_names;
    // Seconds since 1970 (negative before it).
    std::function<std::int64_t()> clock;
    std::string temp_folder;
    std::uint32_t pid = 0;
    // The running program's path, or the system's error.
    std::function<Result<std::string>()> running_program;
    Settings settings;
    std::string_view carried_addin;  // the add-in library, byte for byte
    std::string_view carried_mcp;    // the MCP server program
    std::string_view carried_data_sheet;  // korvagraph-data, which the add-in starts
    // Lets the pages of a piece of a carried image go once it has been read
    // (the program's images lie in its mapped file, hundreds of megabytes of
    // an optimised build; read whole they would all stay resident). None
    // where the images are held in memory, as a test's are.
    std::function<void(std::string_view piece)> release_carried = {};
    // Where the registry lives in a file that each run reads at its start and
    // writes at its end (this platform's stand-in), and not shared live: the
    // file written now, and read again. The updater calls them around the new
    // setup it runs, which reads and writes that file itself, so that the new
    // setup starts from this run's changes and this run's last write keeps
    // what the new setup registered. None where processes share the registry.
    std::function<Result<void>()> store_registry = {};
    std::function<Result<void>()> reload_registry = {};
    // Shares the lock this run holds over the installation with the new
    // setup the updater runs (called with yes before it starts, no once it
    // has ended), so that the new setup, which changes the same install,
    // goes on under its parent's lock instead of finding it taken. None
    // where the run holds no lock.
    std::function<void(bool lent)> lend_lock = {};
};

// An operating-system error as the user reads it: the system's message
// followed by " (os error <code>)".
std::string error_text(const std::error_code& error);
std::string error_text(int os_error);
// The same for a registry error of the platform's registry.
std::string registry_error_text(const Error& error);

// A failure message as an Error (code "setup_failed").
Error failure(std::string message);

// Quiet-aware output of a success line.
void say(System& system, bool quiet, std::string_view text);

// Two paths that name the same file once both resolve to their canonical
// form; a path that cannot be resolved gives no.
bool same_file(const std::string& a, const std::string& b);
// The path's metadata can be read and it names a file, not a folder.
bool is_file(const std::string& path);

// Whether two files hold the same bytes, read a piece at a time; no when
// either cannot be read.
bool same_bytes(const std::string& a, const std::string& b);

// Whole seconds since 1970, 0 before it.
std::uint64_t unix_now(const System& system);

std::string trim_white(std::string_view text);

}  // namespace kg::setup
