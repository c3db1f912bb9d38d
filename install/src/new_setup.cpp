#include "install/src/new_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

#include "install/src/feed.h"
#include "platform/process/process.h"

namespace kg::setup {

namespace fs = std::filesystem;

std::string exit_code_text(std::uint32_t code) {
    if (code < 0x80000000u) return std::to_string(code);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(code));
    return hex;
}

namespace {

// A folder only this user can enter, or the reason it is not one: a real
// folder (not a link), owned by the user, with no rights for group or others.
Result<void> check_private_folder(const std::string& folder) {
    struct stat info{};
    if (::lstat(folder.c_str(), &info) != 0) return failure(folder + ": " + error_text(errno));
    if (!S_ISDIR(info.st_mode)) return failure(folder + ": not a folder; not updating");
    if (info.st_uid != ::geteuid()) return failure(folder + ": owned by another user; not updating");
    if ((info.st_mode & 077) != 0) return failure(folder + ": others may write or read it; not updating");
    return {};
}

// A folder to make the private download folder in: where another account
// may rename or remove what this one makes (a folder others may write that is
// not sticky, or one that belongs to another account, which may do so
// always), the checked setup could be swapped for another between its checks
// and its run, however private the folder made in it.
Result<void> check_temporary_folder(const std::string& folder) {
    struct stat info{};
    if (::stat(folder.c_str(), &info) != 0) return failure(folder + ": " + error_text(errno));
    if (!S_ISDIR(info.st_mode)) return failure(folder + ": not a folder; not updating");
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return failure(folder + ": the temporary folder belongs to another user; not updating");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0)
        return failure(folder + ": others may replace what is in the temporary folder; not updating");
    return {};
}

// The download folders an update ended part way left (killed while it
// downloaded, with up to the whole setup inside): this user's own folders
// of the name this program gives them, made by a process no longer running.
void delete_folders_of_ended_updates(const System& system, const std::string& prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(system.temp_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        std::uint32_t pid = 0;
        const auto [at, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        const auto digits = static_cast<std::size_t>(at - rest.data());
        if (error != std::errc() || digits == 0 || rest.size() != digits + 7 || rest[digits] != '-') continue;
        if (pid == system.pid || platform::process_running(pid)) continue;
        struct stat info{};
        const std::string path = it->path().string();
        if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
}

// A fresh download folder under the temporary folder: the product's name and
// the process id, then a part mkdtemp picks, so a folder someone else made
// (with links planted in it) is never used. mkdtemp makes it with mode 0700.
Result<std::string> make_download_folder(const System& system) {
    std::error_code ec;
    fs::create_directories(system.temp_folder, ec);
    if (ec) return failure(error_text(ec));
    if (auto safe = check_temporary_folder(system.temp_folder); !safe.ok()) return safe.error();
    const std::string prefix = "kg-pptx-update-" + ascii_lower(product_word) + "-";
    delete_folders_of_ended_updates(system, prefix);
    std::string pattern = system.temp_folder + "/" + prefix + std::to_string(system.pid) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return failure(error_text(errno));
    if (auto checked = check_private_folder(pattern); !checked.ok()) {
        std::error_code ignored;
        fs::remove(pattern, ignored);
        return checked.error();
    }
    return pattern;
}

}  // namespace

UpdateOutcome download_and_install_update(System& system, UpdateScope scope, const std::string& feed_url,
                                          const std::string& current_version,
                                          const std::vector<std::string>& skipped_versions,
                                          const std::string& install_folder) {
    std::error_code ec;
    if (scope == UpdateScope::User) {
        auto made = make_download_folder(system);
        if (!made.ok()) return {true, made.error().message};
        const std::string folder = *made;
        UpdateCheckResult check = fetch_update(system, feed_url, false, current_version, skipped_versions, folder);
        UpdateOutcome outcome;
        if (check.kind == UpdateCheckResult::Kind::Failed) outcome = {true, check.message};
        else if (check.kind == UpdateCheckResult::Kind::NoUpdate) outcome = {false, check.message};
        else if (auto still = check_private_folder(folder); !still.ok()) outcome = {true, still.error().message};
        else {
            // The checked setup is a program of this platform: it runs from
            // the private download folder once it may be executed. Only this
            // user can write that folder, and the downloads were created
            // there afresh (never through a link), so the file that runs is
            // the file that was checked.
            fs::permissions(check.path, fs::perms::owner_exec, fs::perm_options::add | fs::perm_options::nofollow,
                            ec);
            auto stored = system.store_registry ? system.store_registry() : Result<void>{};
            if (!stored.ok()) {
                outcome = {true, "saving the registry for the new setup: " + stored.error().message};
            } else {
                if (system.lend_lock) system.lend_lock(true);
                auto run = system.runner.run({check.path, {"/S"}, {}, 0}, false);
                if (system.lend_lock) system.lend_lock(false);
                // What the new setup registered, whatever its outcome, is
                // what this run goes on from and writes back at its end.
                auto reloaded = system.reload_registry ? system.reload_registry() : Result<void>{};
                if (!run.ok()) outcome = {true, "running the new setup: " + run.error().message};
                else if (!reloaded.ok())
                    outcome = {true, "reading the registry the setup of " + check.offer.version +
                                         " wrote: " + reloaded.error().message};
                else if (run->exit_code == 0)
                    outcome = {false, "updated from " + current_version + " to " + check.offer.version};
                else
                    outcome = {true, "the setup of " + check.offer.version + " failed (exit code: " +
                                         exit_code_text(run->exit_code) + ")"};
            }
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return outcome;
    }
    // Made afresh for this run, for this account only, whatever the process's
    // file mode mask: the package lies there between its checks and the run
    // of Windows Installer, and no one else may swap it in that time. A
    // folder that could not be wiped (or a link left in its place) is
    // refused, never used.
    const std::string folder = install_folder + "/updates";
    fs::remove_all(folder, ec);
    ec.clear();
    fs::create_directories(install_folder, ec);
    if (ec) return {true, folder + ": " + error_text(ec)};
    if (::mkdir(folder.c_str(), 0700) != 0) return {true, folder + ": " + error_text(errno)};
    if (auto checked = check_private_folder(folder); !checked.ok()) return {true, checked.error().message};
    UpdateCheckResult check = fetch_update(system, feed_url, true, current_version, {}, folder);
    if (check.kind == UpdateCheckResult::Kind::Failed) return {true, check.message};
    if (check.kind == UpdateCheckResult::Kind::NoUpdate) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return {false, check.message};
    }
    if (auto still = check_private_folder(folder); !still.ok()) return {true, still.error().message};
    auto run = system.msi.run({"/i", check.path, "/qn", "/norestart", "REBOOT=ReallySuppress",
                               "MSIRESTARTMANAGERCONTROL=Disable", "/l*v", folder + "/install.log"});
    if (!run.ok()) return {true, "running msiexec: " + run.error().message};
    std::error_code ignored;
    fs::remove(check.path, ignored);
    if (*run == 0 || *run == 3010) return {false, "updated from " + current_version + " to " + check.offer.version};
    return {true, "msiexec for " + check.offer.version + " failed (exit code: " + exit_code_text(*run) + "); see " +
                      folder + "/install.log"};
}

}  // namespace kg::setup
