#include "install/src/new_setup.h"

#include <filesystem>

#include "install/src/feed.h"

namespace kg::setup {

namespace fs = std::filesystem;

std::string exit_code_text(std::uint32_t code) {
    if (code < 0x80000000u) return std::to_string(code);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(code));
    return hex;
}

UpdateOutcome download_and_install_update(System& system, UpdateScope scope, const std::string& feed_url,
                                          const std::string& current_version,
                                          const std::vector<std::string>& skipped_versions,
                                          const std::string& install_folder) {
    std::error_code ec;
    if (scope == UpdateScope::User) {
        const std::string folder = system.temp_folder + "/kg-pptx-update-" + ascii_lower(product_word) + "-" +
                                   std::to_string(system.pid);
        fs::create_directories(folder, ec);
        if (ec) return {true, error_text(ec)};
        UpdateCheckResult check = fetch_update(system, feed_url, false, current_version, skipped_versions, folder);
        UpdateOutcome outcome;
        if (check.kind == UpdateCheckResult::Kind::Failed) outcome = {true, check.message};
        else if (check.kind == UpdateCheckResult::Kind::NoUpdate) outcome = {false, check.message};
        else {
            // The checked setup is a program of this platform: it runs from
            // the private download folder once it may be executed.
            fs::permissions(check.path, fs::perms::owner_exec, fs::perm_options::add, ec);
            auto run = system.runner.run({check.path, {"/S"}, {}, 0}, false);
            if (!run.ok()) outcome = {true, "running the new setup: " + run.error().message};
            else if (run->exit_code == 0)
                outcome = {false, "updated from " + current_version + " to " + check.offer.version};
            else
                outcome = {true, "the setup of " + check.offer.version + " failed (exit code: " +
                                     exit_code_text(run->exit_code) + ")"};
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return outcome;
    }
    const std::string folder = install_folder + "/updates";
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) return {true, folder + ": " + error_text(ec)};
    UpdateCheckResult check = fetch_update(system, feed_url, true, current_version, {}, folder);
    if (check.kind == UpdateCheckResult::Kind::Failed) return {true, check.message};
    if (check.kind == UpdateCheckResult::Kind::NoUpdate) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return {false, check.message};
    }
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
