/*
 * Finds the updater program, runs it in the background or on request, and turns the registry state
 * and the last outcome into the status shown to the user. A requested check runs on a worker
 * thread that hands its result to `post_result`; `update_check_done` takes such a result, sets the
 * message and refreshes the ribbon if the pending version changed. A restart first launches a
 * separate process that waits for this one to end, then asks PowerPoint to quit. The message and
 * checking flag in `cell_` have no lock, so the worker leaves them alone.
 */
#include "src-pptx-com-addin/src/update/update_check.h"

#include <pthread.h>

#include <filesystem>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "platform/window/message_box.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin::update {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so "/a/bc" is not within "/a/b", while a path is within itself.
// Normalising is done on the text alone: ".." is resolved but links on disk are not followed.
bool path_within(const fs::path& path, const fs::path& base) {
    auto p = path.lexically_normal();
    auto b = base.lexically_normal();
    auto pi = p.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++pi) {
        if (bi->empty()) continue;  // a trailing separator
        if (pi == p.end() || *pi != *bi) return false;
    }
    return true;
}

std::string valid_text(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    // The loop has no step of its own: `next_scalar` moves `pos` forward.
    for (std::size_t pos = 0; pos < bytes.size();) append_utf8(out, next_scalar(bytes, pos));
    return out;
}

}  // namespace

std::optional<std::string> updater_exe_path(const std::string& dll_path, const std::optional<std::string>& local_app_data) {
    const fs::path dll(dll_path);
    // From <root>/versions/1.9.16/kg.dll the three steps give the version folder, `versions` and
    // the root.
    const fs::path root = dll.parent_path().parent_path().parent_path();
    // The parent of a file system root is that root again, so "/v/kg.dll" would give "/" as
    // install root; the second test refuses this.
    if (root.empty() || dll.parent_path().parent_path() == root.root_path()) return std::nullopt;
    if (!local_app_data || local_app_data->empty() || !path_within(root, *local_app_data)) return std::nullopt;
    const fs::path candidate = root / "setup.exe";
    std::error_code ec;
    // The `error_code` form makes an unreadable path count as no updater instead of throwing.
    if (!fs::is_regular_file(candidate, ec)) return std::nullopt;
    return candidate.string();
}

std::string update_status_text(const UpdateStatus& status) {
    // The order sets the priority: a running check hides a pending version, which in turn hides
    // the last message.
    if (status.checking) return "Checking for updates\u2026";
    if (status.pending_version) return "Version " + *status.pending_version + " is ready. Restart PowerPoint to use it.";
    if (!status.message.empty()) return status.message;
    if (status.updater_available || status.managed_text) return "";
    return "A development build does not update itself.";
}

std::optional<std::string> update_worker_main(platform::ProgramRunner& runner, const std::string& updater_path,
                                              const std::string& temp_folder) {
    platform::LaunchRequest request{updater_path, {"update", "--now", "--quiet"}, temp_folder,
                                    platform::CREATE_NO_WINDOW | platform::BELOW_NORMAL_PRIORITY_CLASS};
    auto run = runner.run(request, true);
    if (!run.ok()) return run.error().message;
    if (run->exit_code == 0) return std::nullopt;
    // The result can be empty when the updater fails silently; that still means failure, and
    // `update_check_done` has a general text for it.
    return std::string(kg::trim_unicode_space(valid_text(run->err)));
}

std::string relaunch_script(std::uint32_t pid, const std::string& exe_path) {
    std::string quoted;
    for (char c : exe_path) {
        quoted += c;
        // Two apostrophes stand for one inside a single-quoted PowerShell string, so O'Neil is
        // written O''Neil and does not end the path early.
        if (c == '\'') quoted += '\'';
    }
    const std::string id = std::to_string(pid);
    // WaitForExit gives up after 600000 ms, ten minutes, so the process is looked up again and the
    // program starts only if it is gone. If it had already ended, `$p` is empty and the wait is
    // skipped.
    return "$p = Get-Process -Id " + id + " -ErrorAction SilentlyContinue; if ($p) { [void]$p.WaitForExit(600000) }; "
           "if (-not (Get-Process -Id " + id + " -ErrorAction SilentlyContinue)) { Start-Process -FilePath '" + quoted +
           "' }";
}

platform::LaunchRequest powershell_relaunch_request(std::uint32_t pid, const std::string& exe_path,
                                                    const std::optional<std::string>& system_root) {
    std::string root = system_root.value_or("C:\\Windows");
    // Adds the separator only when it is missing, so "D:\Win" and "D:\Win\" lead to the same
    // program.
    if (!root.empty() && root.back() != '\\') root += '\\';
    return {root + "System32\\WindowsPowerShell\\v1.0\\powershell.exe",
            {"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command", relaunch_script(pid, exe_path)},
            "",
            platform::CREATE_NO_WINDOW};
}

platform::LaunchRequest shell_relaunch_request(std::uint32_t pid, const std::string& exe_path) {
    // $1: the process id, $2: the program. Up to 600 checks a second apart.
    static const std::string script =
        "n=0; while kill -0 \"$1\" 2>/dev/null && [ \"$n\" -lt 600 ]; do sleep 1; n=$((n + 1)); done; "
        "if ! kill -0 \"$1\" 2>/dev/null; then exec \"$2\"; fi";
    // The first argument after the script becomes `$0`. Without "kg-relaunch" in that place the
    // process id and path would each move down by one.
    return {"/bin/sh", {"-c", script, "kg-relaunch", std::to_string(pid), exe_path}, "", platform::CREATE_NO_WINDOW};
}

platform::LaunchRequest relaunch_request(std::uint32_t pid, const std::string& exe_path,
                                         const std::optional<std::string>& system_root) {
#ifdef _WIN32
    return powershell_relaunch_request(pid, exe_path, system_root);
#else
    (void)system_root;
    return shell_relaunch_request(pid, exe_path);
#endif
}

std::string restart_question(const std::string& pending_version) {
    return "PowerPoint closes and opens again to use version " + pending_version +
           ".\n\nSave your presentations first. PowerPoint asks about any unsaved changes; if you cancel there, "
           "PowerPoint stays open and nothing is lost.\n\nRestart PowerPoint now?";
}

// The store, launcher and runner pointers are used without a null test and never freed here, so
// the caller must set them and keep their objects alive longer than the checker. Of the callbacks
// only `ask` gets a default; the others are tested where they are used.
UpdateChecker::UpdateChecker(UpdateServices services) : services_(std::move(services)) {
    if (!services_.ask) services_.ask = platform::window::MessageBox;
}

// The worker uses `this`, and destroying a joinable `std::thread` ends the process, so the
// destructor waits, for as long as the updater runs.
UpdateChecker::~UpdateChecker() { wait_for_worker(); }

void UpdateChecker::wait_for_worker() {
    if (worker_.joinable()) worker_.join();
}

UpdateStatus UpdateChecker::read_update_status() {
    UpdateStatus status;
    const auto version = version_from_dll_path(services_.dll_path);
    status.version_text = version ? version_base(*version) : services_.built_in_version + " (development build)";
    status.message = cell_.message;
    status.checking = cell_.checking;
    const auto updater = updater_exe_path(services_.dll_path, services_.local_app_data);
    status.updater_available = updater.has_value();
    // Passing false leaves the machine's AutoUpdate switch out of this text. Without a policy, a
    // DLL in a version folder but with no usable updater is reported as installed for everyone;
    // with neither, the text stays unset and the status describes a development build.
    if (auto reason = read_managed_update_policy(*services_.machine, false))
        status.managed_text = "Your organisation manages updates: " + *reason + ".";
    else if (!updater && version)
        status.managed_text = "Installed for everyone on this PC; your IT department keeps it up to date.";
    // Compares the full folder name, not the shortened `version_text`: with 2.0.1-beta running, a
    // Current of 2.0.1 is pending.
    status.pending_version =
        pending_version(*services_.user, version ? *version : services_.built_in_version);
    status.auto_update_on = !read_update_policy(*services_.user).has_value();
    return status;
}

void UpdateChecker::run_startup_check() {
    if (read_update_policy(*services_.user)) return;
    const auto last_check = services_.user->read_string(add_in_key_path(), "LastCheck");
    const std::uint64_t now = services_.now_seconds ? services_.now_seconds() : seconds_since_epoch();
    // LastCheck is only read here, so starting the updater does not itself make the next check
    // wait.
    if (!platform::update_check_due(last_check, now)) return;
    const auto updater = updater_exe_path(services_.dll_path, services_.local_app_data);
    if (!updater) return;
    platform::LaunchRequest request{*updater, {"update", "--if-due", "--quiet"}, services_.temp_folder,
                                    platform::CREATE_NO_WINDOW | platform::BELOW_NORMAL_PRIORITY_CLASS |
                                        platform::DETACHED_PROCESS};
    if (auto started = services_.launcher->launch_detached(request); !started.ok())
        write_log("WARN", "could not start the update check: " + started.error().message);
}

void UpdateChecker::start_update_check_now() {
    const auto updater = updater_exe_path(services_.dll_path, services_.local_app_data);
    if (!updater || cell_.checking) return;
    cell_.checking = true;
    cell_.message.clear();
    // Assigning to a `std::thread` that is still joinable ends the process, so an earlier worker
    // must be joined even if it has finished.
    wait_for_worker();
    try {
        // The updater path is copied into the thread because the local `updater` is gone once this
        // method returns.
        worker_ = std::thread([this, path = *updater] {
            pthread_setname_np(pthread_self(), "kg-update-check");
            std::optional<std::string> result;
            // A failed check is reported to the window as a failure without a text.
            if (!run_thread_body("kg-update-check",
                                 [&] { result = update_worker_main(*services_.runner, path, services_.temp_folder); }))
                result = std::string();
            // This still runs on the worker thread. None means success, a text is the reason for a
            // failure, and an empty text is a failure without a reason.
            if (services_.post_result) services_.post_result(std::move(result));
        });
    } catch (const std::exception& e) {
        // `std::thread` throws when no thread can be started. No result will be posted then, so
        // the flag is cleared here; otherwise later requests would be ignored.
        cell_.checking = false;
        set_check_not_started_message(cell_, e.what());
    }
}

void UpdateChecker::update_check_done(const std::optional<std::string>& failure) {
    if (!failure) {
        // The state is read again because the updater may have activated a version during its run.
        // If so, the message stays empty and the status text names that version.
        set_update_message(cell_, read_update_status().pending_version ? "" : "You have the latest version.");
    } else if (!failure->empty()) {
        set_update_message(cell_, "The check failed: " + *failure);
    } else {
        set_update_message(cell_, "The check failed. Try again later.");
    }
    refresh_update_ready_state();
}

bool UpdateChecker::refresh_update_ready_state() {
    const std::optional<std::string> pending = read_update_status().pending_version;
    // The outer optional tells "never read" from "read, nothing pending", so the first call
    // reports a change even with no version waiting. Reading none, "2.0.1", "2.0.1" in turn gives
    // true, true, false.
    const bool changed = !ready_seen_ || *ready_seen_ != pending;
    ready_seen_ = pending;
    if (changed && services_.invalidate_ribbon) services_.invalidate_ribbon();
    return changed;
}

void UpdateChecker::set_update_switch(bool on) {
    if (auto written = write_update_switch(*services_.user, on); !written.ok())
        write_log("WARN", "could not save the update switch: " + written.error().message);
    write_log("INFO", on ? "automatic updates turned on" : "automatic updates turned off");
}

void UpdateChecker::restart_powerpoint_for_update() {
    const auto pending = read_update_status().pending_version;
    if (!pending) return;
    namespace window = platform::window;
    // The second button, No, is the default, so pressing Enter by habit does not restart
    // PowerPoint.
    const std::uint32_t flags = window::MB_YESNO | window::MB_ICONWARNING | window::MB_DEFBUTTON2 | window::MB_SETFOREGROUND;
    if (services_.ask(restart_question(*pending), kRestartCaption, flags) != window::IDYES) return;
    const auto exe = services_.executable_path ? services_.executable_path() : std::nullopt;
    if (!exe || exe->empty()) return;
    const platform::LaunchRequest relaunch = relaunch_request(services_.process_id, *exe, services_.system_root);
    // The relaunch has to be running before Quit is called, as it waits for this process to end.
    // If it cannot start, PowerPoint is left open rather than closed with nothing to reopen it.
    if (auto started = services_.launcher->launch_detached(relaunch); !started.ok()) {
        write_log("WARN", "restart: could not start the relaunch: " + started.error().message);
        set_restart_failed_message(cell_);
        return;
    }
    write_log("INFO", "restart for " + *pending + ": PowerPoint asked to quit");
    // If Quit fails or the user cancels it, the relaunch already started gives up after about ten
    // minutes and opens nothing while this process is still running.
    if (!services_.quit_application || !services_.quit_application().ok())
        write_log("WARN", "restart: PowerPoint's Quit failed");
}

}  // namespace kg::addin::update
