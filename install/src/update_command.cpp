/*
 * Decides whether an update run goes ahead, then does it and logs the outcome. Both commands read
 * the installed version first, then check policy, take the update lock and hand over to
 * download_and_install_update, whose UpdateOutcome becomes the log line and the result. The user's
 * run does more: it gives way to an install for the whole PC, honours the check interval and the
 * Settings switch, and rolls back or repairs before it downloads. The lock is held in a local
 * variable, so it lasts until the command returns.
 */
#include "install/src/update_command.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/civil_date.h"
#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/utf8.h"
#include "install/src/locations.h"
#include "install/src/new_setup.h"
#include "install/src/office_repair.h"
#include "install/src/registration.h"
#include "install/src/uninstall.h"
#include "install/src/update_lock.h"
#include "install/src/versions.h"

namespace kg::setup {

std::optional<std::string> policy_block_reason(const RegistryStore& store, bool check_pc_switch) {
    // A missing value blocks nothing. Here any number but 0 turns updates off, while AutoUpdate
    // below does so only when it is 0.
    if (auto off = store.read_number(policy_key_path, "DisableAutoUpdate"); off && *off != 0)
        return "updates are turned off by policy (DisableAutoUpdate)";
    if (check_pc_switch)
        if (auto on = store.read_number(product_key_path(), "AutoUpdate"); on && *on == 0)
            return "updates are turned off for this PC (AUTOUPDATE=0)";
    return std::nullopt;
}

std::optional<std::string> read_machine_version(const RegistryStore& store) {
    return store.read_string(product_key_path(), "Version");
}

std::optional<std::string> settings_block_reason(const RegistryStore& store) {
    // The same value name as the PC switch, but read from the store the caller passes, which is
    // the user's.
    if (auto on = store.read_number(product_key_path(), "AutoUpdate"); on && *on == 0)
        return "updates are turned off in Settings";
    return std::nullopt;
}

bool is_check_due(const std::optional<std::string>& last_check, std::uint64_t now) {
    return platform::update_check_due(last_check, now);
}

std::string utc_time_text(std::uint64_t seconds) {
    const std::int64_t days = static_cast<std::int64_t>(seconds / 86400);
    // 90061 seconds are day 1 with 3661 left over, which gives 1970-01-02T01:01:01Z.
    const std::uint64_t rest = seconds % 86400;
    const CivilDate date = civil_from_days(days);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02llu:%02llu:%02lluZ", static_cast<long long>(date.year),
                  date.month, date.day,
                  static_cast<unsigned long long>(rest / 3600), static_cast<unsigned long long>(rest / 60 % 60),
                  static_cast<unsigned long long>(rest % 60));
    return text;
}

// The log keeps its newest 200 lines, each a time and one run's outcome: a
// file past this is no log this program kept, and is begun afresh (as one
// that is not UTF-8 is) without being read whole.
constexpr std::size_t kMaxUpdateLogBytes = std::size_t{1} << 20;

void append_update_log(const System& system, const std::string& install_folder, const std::string& text) {
    const std::string path = install_folder + "/update.log";
    remove_planted_link(path);
    delete_copies_of_ended_runs(path, system.pid);
    auto old = read_file_within(path, kMaxUpdateLogBytes);
    // A log that is missing, unreadable, too large or not UTF-8 counts as empty, so the new line
    // is still written.
    std::string content = old.ok() && is_valid_utf8(*old) ? *old : std::string();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        auto end = content.find('\n', start);
        std::string line = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // A last line without a newline is kept too, and gets one when written back.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Leaves room for the line added below: of 250 old lines, those from index 51 on stay, 199 in
    // all, and the new one makes 200.
    const std::size_t keep_from = lines.size() > 199 ? lines.size() - 199 : 0;
    std::string out;
    for (std::size_t i = keep_from; i < lines.size(); ++i) out += lines[i] + "\n";
    out += utc_time_text(unix_now(system)) + " " + text + "\n";
    (void)replace_file(path, out, 0666, run_temp_tag(system.pid));
}

Result<void> update_for_user(System& system, bool quiet, const std::string& feed_url, bool if_due, bool check_now) {
    auto folder = user_install_folder(system);
    if (!folder.ok()) return folder.error();
    const auto installed = read_apps_entry_version(system.registry);
    if (!installed) {
        say(system, quiet, std::string(display_name) + " is not installed for this user; nothing to update");
        return {};
    }
    RegistryStore machine = machine_store(system.registry);
    RegistryStore user = user_store(system.registry);
    // The prefix keeps the version found at the start, even when a rollback changes it during the
    // run.
    auto log = [&](const std::string& text) { append_update_log(system, *folder, "installed " + *installed + ": " + text); };
    // Comes before policy, interval and lock, so an install for the whole PC removes the user's
    // copy even where updates are turned off.
    if (auto machine_version = read_machine_version(machine)) {
        log(std::string(display_name) + " " + *machine_version + " is installed for this PC; removing this user's copy");
        return uninstall_for_user(system, quiet);
    }
    // The PC switch is not asked about here; the user's own switch is read further down.
    if (auto reason = policy_block_reason(machine, false)) {
        log(*reason);
        say(system, quiet, *reason);
        return {};
    }
    const std::uint64_t now = unix_now(system);
    // A run that is not due ends without a log line or a message.
    if (if_due && !is_check_due(user.read_string(product_key_path(), "LastCheck"), now)) return {};
    // From here on the run changes the install: one run at a time. A run
    // that finds another going fails (it checked nothing) and leaves the
    // four-hour window where it was.
    auto lock = take_update_lock(*folder);
    if (!lock.ok()) {
        log("failed: " + lock.error().message);
        return lock.error();
    }
    // Written before the outcome is known, so a check that fails also waits for the next interval.
    // Runs without if_due leave the time alone.
    if (if_due)
        if (auto w = user.write_string(product_key_path(), "LastCheck", std::to_string(now)); !w.ok()) return w;
    std::optional<std::string> settings_reason;
    // Only kept for later: with updates turned off in Settings, the rollback and the repair still
    // run and just the download is left out. An explicit check ignores the switch.
    if (!check_now) settings_reason = settings_block_reason(user);

    std::string current = *installed;
    UpdateOutcome outcome;
    bool decided = false;
    const VersionsState state = read_versions_state(user);
    if (auto target = pick_rollback_target(state, *folder, office_needs_repair(system.registry, *folder))) {
        auto old = roll_back(user, *folder, *target);
        if (!old.ok()) {
            outcome = {true, old.error().message};
            // A failed rollback ends the work: neither repair nor download is tried on top of it.
            decided = true;
        } else {
            // The download below must compare the feed with the version now in place, not with the
            // one just left.
            current = version_base(*target);
            (void)set_apps_entry_version(system.registry, current);
            say(system, quiet, "rolled back from " + *old + " to " + *target + "; " + version_base(*old) + " is skipped");
        }
    }
    if (!decided) {
        // Read again instead of taken from state, which was read before roll_back could change the
        // user's store.
        const std::vector<std::string> skipped = read_versions_state(user).skipped;
        std::optional<std::string> build;
        // The repair is given the registered file if it exists, else the first build found in the
        // folder, else none.
        if (auto dll = registered_dll_path(system.registry); dll && is_file(*dll)) build = *dll;
        else if (auto builds = installed_builds(*folder); !builds.empty()) build = builds.front();
        auto report = repair_office_state(system.registry, *folder, build);
        if (!report.ok()) {
            outcome = {true, "repairing: " + report.error().message};
        } else {
            for (const std::string& line : repair_report_lines(*report)) say(system, quiet, line);
            if (settings_reason) outcome = {false, *settings_reason};
            else outcome = download_and_install_update(system, UpdateScope::User, feed_url, current, skipped, *folder);
        }
    }
    log(outcome.is_failure ? "failed: " + outcome.text : outcome.text);
    // The failure goes back as an error for the caller to report; only a success is printed here.
    if (outcome.is_failure) return failure(outcome.text);
    say(system, quiet, outcome.text);
    return {};
}

Result<void> update_for_machine(System& system, bool quiet, const std::string& feed_url) {
    RegistryStore machine = machine_store(system.registry);
    const auto version = read_machine_version(machine);
    if (!version) {
        say(system, quiet, std::string(display_name) + " is not installed for this PC; nothing to update");
        return {};
    }
    auto folder = machine_install_folder(system, machine);
    if (!folder.ok()) return folder.error();
    auto log = [&](const std::string& text) { append_update_log(system, *folder, "installed " + *version + ": " + text); };
    // Here the PC switch counts as well, so AUTOUPDATE=0 stops this run.
    if (auto reason = policy_block_reason(machine, true)) {
        log(*reason);
        say(system, quiet, *reason);
        return {};
    }
    auto lock = take_update_lock(*folder);
    if (!lock.ok()) {
        log("failed: " + lock.error().message);
        return lock.error();
    }
    // No version is skipped for the PC: the empty list stands where the user's run passes its
    // skipped versions.
    const UpdateOutcome outcome =
        download_and_install_update(system, UpdateScope::Machine, feed_url, *version, {}, *folder);
    log(outcome.is_failure ? "failed: " + outcome.text : outcome.text);
    if (outcome.is_failure) return failure(outcome.text);
    say(system, quiet, outcome.text);
    return {};
}

}  // namespace kg::setup
