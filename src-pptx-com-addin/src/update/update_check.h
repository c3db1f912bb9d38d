// The add-in's side of updates: it never downloads or installs anything;
// the installed updater program (setup.exe in the install root above the
// `versions` folder) does. The add-in starts a background check when the
// last one is four hours old, runs one when the user asks and reports its
// outcome, reads the update state for the Settings window and the ribbon,
// and keeps the user's automatic-update switch.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/process/process.h"
#include "src-pptx-com-addin/src/update/registry_state.h"
#include "src-pptx-com-addin/ui-model/window_records/window_records.h"

namespace kg::addin::update {

struct UpdateStatus {
    std::string version_text;
    std::string message;
    std::optional<std::string> managed_text;
    std::optional<std::string> pending_version;
    bool updater_available = false;
    bool auto_update_on = true;
    bool checking = false;
};

// The install root's setup.exe when the DLL runs from
// <root>/versions/<version>/ and the root lies inside the user's local
// application data; none otherwise (a per-machine installation).
std::optional<std::string> updater_exe_path(const std::string& dll_path, const std::optional<std::string>& local_app_data);

std::string update_status_text(const UpdateStatus& status);

// Runs "update --now --quiet" and waits: none on success, else the reason
// (the run's error, or the updater's trimmed standard error, maybe empty).
std::optional<std::string> update_worker_main(platform::ProgramRunner& runner, const std::string& updater_path,
                                              const std::string& temp_folder);

// The PowerShell script that waits for this PowerPoint process to end and
// then starts it again (only when it really ended).
std::string relaunch_script(std::uint32_t pid, const std::string& exe_path);

// The relaunch as a detached program: Windows PowerShell (under
// `system_root`, "C:\Windows" when none) running `relaunch_script`, hidden.
platform::LaunchRequest powershell_relaunch_request(std::uint32_t pid, const std::string& exe_path,
                                                    const std::optional<std::string>& system_root);
// The same wait on a system without PowerShell: /bin/sh with a fixed script
// that gets the process id and the program as its arguments (never inside
// the script's text), polls once a second for up to ten minutes and starts
// the program only when the process has ended.
platform::LaunchRequest shell_relaunch_request(std::uint32_t pid, const std::string& exe_path);
// This system's form of the two.
platform::LaunchRequest relaunch_request(std::uint32_t pid, const std::string& exe_path,
                                         const std::optional<std::string>& system_root);

inline constexpr std::string_view kRestartCaption = "Korvagraph for PowerPoint";
// The restart question for a pending version.
std::string restart_question(const std::string& pending_version);

// What the update logic runs on.
struct UpdateServices {
    RegistryStore* user = nullptr;
    RegistryStore* machine = nullptr;
    std::string dll_path;
    std::optional<std::string> local_app_data;
    std::string temp_folder;
    platform::ProcessLauncher* launcher = nullptr;
    platform::ProgramRunner* runner = nullptr;
    std::string built_in_version;  // the add-in's own version
    // Hands the worker's result to the UI thread ("update check done").
    std::function<void(std::optional<std::string>)> post_result;
    std::function<void()> invalidate_ribbon;
    // The clock of the four-hour rule (none: seconds_since_epoch).
    std::function<std::uint64_t()> now_seconds;

    // The restart for a pending version. `ask` shows a message box and gives
    // the button pressed (the platform's box when none); `executable_path`
    // is the running program's file (none: it cannot be read); `quit_application`
    // calls Quit on PowerPoint's Application (none: there is no Application).
    std::function<int(std::string_view text, std::string_view caption, std::uint32_t flags)> ask;
    std::function<std::optional<std::string>()> executable_path;
    std::uint32_t process_id = 0;
    std::optional<std::string> system_root;  // SystemRoot
    std::function<Result<void>()> quit_application;
};

class UpdateChecker {
public:
    explicit UpdateChecker(UpdateServices services);
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    UpdateStatus read_update_status();
    // The check at connection: only when the switch is on, the last check is
    // due and an updater exists; never waited for.
    void run_startup_check();
    void start_update_check_now();
    void update_check_done(const std::optional<std::string>& failure);
    bool refresh_update_ready_state();
    void set_update_switch(bool on);
    // Asks, then starts the relaunch and asks PowerPoint to quit; nothing
    // without a pending version or when the answer is not Yes.
    void restart_powerpoint_for_update();
    // The last check's state: whether one runs, and its message (written
    // by the status record's three message writers).
    const ::kg::addin::UpdateStatus& cell() const { return cell_; }
    // What the checker runs on (the user store and the library's path the
    // start notes write and read).
    const UpdateServices& services() const { return services_; }

    // Waits for a "Check now" worker (tests, shutdown).
    void wait_for_worker();

private:
    UpdateServices services_;
    ::kg::addin::UpdateStatus cell_;
    std::optional<std::optional<std::string>> ready_seen_;  // outer none: never read
    std::thread worker_;
};

}  // namespace kg::addin::update
