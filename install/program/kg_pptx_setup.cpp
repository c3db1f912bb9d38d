// kg_pptx_setup: the installer and updater, one command per run. The
// registry stand-in is read from the user's stand-in folder at the start and
// written back whole at the end (a temporary file renamed over the old one),
// so a run that dies midway leaves the registry as it was; a run that
// changes an installation holds its lock from the read to the write.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "base/env_lookup.h"
#include "base/file_replace.h"
#include "install/src/dispatch.h"
#include "install/src/locations.h"
#include "install/src/update_lock.h"

namespace kg::setup {
std::string_view carried_addin_image();
std::string_view carried_mcp_image();
std::string_view carried_data_sheet_image();
}  // namespace kg::setup

namespace {

// The update key: a minisign public key file, base64, a setting of the
// build (the CMake cache value KG_SETUP_UPDATE_KEY; empty refuses updates).
constexpr const char* built_in_update_key = KG_SETUP_UPDATE_KEY;

// The carried images lie in the program's own mapped file: a piece read
// (hashed, compared, written) leaves its whole pages resident unless they
// are let go, and the kernel reads them from the file again if asked.
void release_carried_pages(std::string_view piece) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (page == 0 || piece.empty()) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(piece.data());
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + piece.size()) / page * page;
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        kg::platform::MemoryRegistry registry;
        // The registry as this run last read it from its file or wrote it
        // there, when the two held the same: a run that changed nothing
        // since leaves the file alone, so a run that ends without changing
        // anything (an update refused while another runs) never writes back
        // what it read over what another run wrote in the meantime.
        std::optional<std::string> synced;
        const std::string registry_path = kg::platform::registry_file_path();
        const std::vector<std::string> args(argv + 1, argv + argc);
        const std::string run_tag = kg::setup::run_temp_tag(static_cast<std::uint32_t>(::getpid()));
        // A run that changes an installation holds its lock from here, before
        // the registry is read, to its end, after it is written: a second
        // run beside it is refused rather than writing back what it read
        // before the first one's changes.
        std::optional<kg::setup::SetupLock> lock;
        if (!registry_path.empty()) {
            const std::string folder = std::filesystem::path(registry_path).parent_path().string();
            if (auto line = kg::setup::parse_command_line(args); line.ok())
                if (auto need = kg::setup::install_lock_need(*line)) {
                    auto taken = kg::setup::take_install_lock(folder, *need);
                    if (!taken.ok()) {
                        std::cerr << "Korvagraph for PowerPoint: " << taken.error().message << '\n';
                        return 1;
                    }
                    lock = std::move(*taken);
                }
            // What a run killed while it wrote the registry left.
            kg::setup::delete_copies_of_ended_runs(registry_path, static_cast<std::uint32_t>(::getpid()));
        }
        if (!registry_path.empty()) {
            // No file is an empty registry; one that cannot be read is not
            // replaced at the end by what this run would make of nothing.
            auto loaded = registry.load_file(registry_path);
            if (!loaded.ok() && loaded.error().code != "not_found") {
                const kg::Error& error = loaded.error();
                const bool names_path = error.code == "io_error" || error.code == "not_a_file";
                std::cerr << "Korvagraph for PowerPoint: "
                          << (names_path ? error.message  // names the path
                                         : registry_path + ": " + error.message)
                          << '\n';
                return 1;
            }
            // What the load dropped is gone from the file this run writes.
            if (loaded.ok())
                for (const std::string& dropped : *loaded)
                    std::cerr << "Korvagraph for PowerPoint: " << registry_path << ": " << dropped << '\n';
            if (loaded.ok() && loaded->empty()) synced = registry.save_text().value_or(std::string());
        }
        std::error_code ec;
        std::string temp = std::filesystem::temp_directory_path(ec).string();
        if (ec) temp = "/tmp";
        kg::setup::System system{
            registry,
            kg::platform::machine_task_scheduler(),
            kg::platform::machine_windows_installer(),
            kg::platform::machine_signer_check(),
            kg::platform::machine_downloader(),
            kg::platform::machine_runner(),
            kg::platform::machine_launcher(),
            std::cout,
            std::cerr,
            kg::process_env(),
            kg::platform::running_program_names,
            [] { return static_cast<std::int64_t>(std::time(nullptr)); },
            temp,
            static_cast<std::uint32_t>(::getpid()),
            []() -> kg::Result<std::string> {
                std::error_code error;
                auto path = std::filesystem::read_symlink("/proc/self/exe", error);
                if (error) return kg::setup::failure(kg::setup::error_text(error));
                return path.string();
            },
            {},
            kg::setup::carried_addin_image(),
            kg::setup::carried_mcp_image(),
            kg::setup::carried_data_sheet_image(),
            release_carried_pages,
        };
        system.settings.update_key = built_in_update_key;
        system.settings.feed_url = KG_SETUP_FEED_URL;
        // A registry its file cannot hold is not written: the last file
        // stays, and the next start reads it.
        auto store_registry = [&]() -> kg::Result<void> {
            auto text = registry.save_text();
            if (!text.ok()) return text.error();
            std::error_code made;
            std::filesystem::create_directories(std::filesystem::path(registry_path).parent_path(), made);
            if (synced == *text) return {};
            if (auto written = kg::replace_file(registry_path, *text, 0666, run_tag); !written.ok()) return written;
            synced = *text;
            return {};
        };
        if (!registry_path.empty()) {
            // A setup this run starts (an update) keeps the same file.
            system.store_registry = store_registry;
            system.reload_registry = [&]() -> kg::Result<void> {
                auto loaded = registry.load_file(registry_path);
                if (!loaded.ok()) return loaded.error();
                synced = loaded->empty() ? registry.save_text().value_or(std::string()) : std::optional<std::string>();
                return {};
            };
        }
        system.lend_lock = [&](bool lent) {
            if (lock) lock->lend(lent);
        };
        const int status = kg::setup::run_setup(system, args);
        if (!registry_path.empty()) {
            if (auto saved = store_registry(); !saved.ok()) {
                std::cerr << "Korvagraph for PowerPoint: " << saved.error().message << '\n';
                return 1;
            }
        }
        std::cout.flush();
        return std::cout.good() ? status : 1;
    } catch (const std::exception& e) {
        std::cerr << "Korvagraph for PowerPoint: " << e.what() << '\n';
        return 1;
    } catch (...) {
        std::cerr << "Korvagraph for PowerPoint: unexpected failure\n";
        return 1;
    }
}
