/*
 * Ties the update checker, the sign-in UI and the notification window to PowerPoint's UI thread.
 * Their state sits in one per-thread part, which the callbacks look up at each call and do not
 * capture. start_auth_at_startup fills that part and starts the sign-in UI; later window messages
 * pass through the handlers to the checker, the sign-in state or apply_sign_in_change, and
 * release_notification_application drops the Application and the UI. The sign-in state itself
 * belongs to the process, not to the thread.
 */
#include "src-pptx-com-addin/src/server/account_host.h"

#include "src-pptx-com-addin/src/server/future_services.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/registry/registry.h"
#include "src-pptx-com-addin/src/account/notify_window.h"
#include "src-pptx-com-addin/src/account/sign_in_state.h"
#include "src-pptx-com-addin/src/account/sign_in_ui.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/server/module_path.h"
#include "src-pptx-com-addin/src/server/module_toolbar.h"
#include "src-pptx-com-addin/src/server/ribbon_callbacks.h"
#include "src-pptx-com-addin/src/server/settings_window.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

// This UI thread's part: the checker and the Application a restart quits.
struct AccountHostPart {
    std::unique_ptr<update::UpdateChecker> checker;
    com::ComPtr<com::IDispatch> application;
    std::unique_ptr<account::SignInUi> ui;  // from the deferred start-up to the disconnection
};

AccountHostPart& account_host_part() { return this_thread_part<AccountHostPart>(); }

}  // namespace

update::UpdateServices machine_update_services() {
    // Static, because the services carry only pointers to the two stores, which must outlive this
    // call and the checkers built from its result.
    static update::RegistryStore user = platform::user_store(platform::machine_registry());
    static update::RegistryStore machine = platform::machine_store(platform::machine_registry());
    update::UpdateServices s;
    s.user = &user;
    s.machine = &machine;
    s.dll_path = addin_module_path();
    s.local_app_data = env_value("LOCALAPPDATA");
    std::error_code ec;
    // The error_code overload reports failure without throwing and then gives an empty path, so
    // temp_folder ends up as an empty string.
    s.temp_folder = std::filesystem::temp_directory_path(ec).string();
    s.launcher = &platform::machine_launcher();
    s.runner = &platform::machine_runner();
    s.built_in_version = std::string(kAddinVersion);
    s.post_result = [](std::optional<std::string> result) {
        (void)account::post_update_check_result(std::move(result));
    };
    s.invalidate_ribbon = invalidate_ribbon;
    s.now_seconds = [] {
        const auto since = std::chrono::duration_cast<std::chrono::seconds>(host_clock().wall_now().time_since_epoch());
        // A clock set before 1970 gives a negative count, which would wrap to a huge unsigned
        // number; -5 becomes 0 here.
        return since.count() < 0 ? std::uint64_t(0) : std::uint64_t(since.count());
    };
    s.executable_path = []() -> std::optional<std::string> {
        std::error_code link_ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", link_ec);
        if (link_ec || exe.empty()) return std::nullopt;
        return exe.string();
    };
    s.process_id = std::uint32_t(::getpid());
    s.system_root = env_value("SystemRoot");
    s.quit_application = []() -> Result<void> {
        // A counted copy keeps the Application alive through the Quit call, even if the kept
        // reference is cleared while Quit runs.
        com::ComPtr<com::IDispatch> app = account_host_part().application;
        if (!app) return Error{"no_application", "no Application is kept"};
        auto quit = dispatch_invoke(app.get(), "Quit", kCallFlags);
        if (!quit) return Error{"powerpoint", quit.error().message};
        return {};
    };
    return s;
}

void use_ui_update_checker_for_tests(std::unique_ptr<update::UpdateChecker> checker) {
    account_host_part().checker = std::move(checker);
}

update::UpdateChecker& ui_update_checker() {
    AccountHostPart& part = account_host_part();
    // A checker put in earlier by use_ui_update_checker_for_tests is kept, and the machine's
    // services are then not built at all.
    if (!part.checker) part.checker = std::make_unique<update::UpdateChecker>(machine_update_services());
    return *part.checker;
}

void start_auth_at_startup(com::IDispatch* application) {
    AccountHostPart& part = account_host_part();
    part.application = com::ComPtr<com::IDispatch>::share(application);
    // The handlers find this thread's parts when a message arrives, so that
    // the window never holds on to a part of an ended session.
    account::NotifyHandlers handlers;
    handlers.sign_in_changed = [] { apply_sign_in_change(); };
    handlers.update_check_done = [](const std::optional<std::string>& failure) {
        ui_update_checker().update_check_done(failure);
        repaint_settings_if_visible();
    };
    handlers.update_ready_check = [] { (void)ui_update_checker().refresh_update_ready_state(); };
    handlers.revoke_timer = [] { account::process_sign_in_state().spawn_revoke_worker("kg-auth-revoke"); };
    // A missing window is only logged; the sign-in start-up below goes on without it.
    if (auto made = account::create_notify_window(std::move(handlers)); !made)
        write_log("WARN", "sign-in: no notification window (" + made.error().message + ")");

    account::SignInUiHooks hooks;
    hooks.has_application = [] { return bool(account_host_part().application); };
    hooks.install_overlay = []() -> Result<void> {
        com::ComPtr<com::IDispatch> app = account_host_part().application;
        // The overlay comes first, and its failure ends the hook before the link watch or the
        // toolbar is started. A toolbar failure is only logged, and the hook still reports
        // success.
        if (auto installed = install_overlay(app.get()); !installed) return installed.error();
        start_excel_link_watch();
        if (auto toolbar = install_module_toolbar(); !toolbar)
            write_log("WARN", "module toolbar install failed: " + toolbar.error().message);
        return {};
    };
    hooks.destroy_overlay = [] {
        // Taken down in the reverse of the install order, the toolbar before the overlay.
        destroy_module_toolbar();
        destroy_overlay();
    };
    hooks.invalidate_ribbon = invalidate_ribbon;
    hooks.refresh_update_ready_state = [] { (void)ui_update_checker().refresh_update_ready_state(); };
    hooks.repaint_settings_if_visible = repaint_settings_if_visible;
    // Stored in the part before it starts, so that an apply_sign_in_change arriving during the
    // start-up finds it.
    part.ui = std::make_unique<account::SignInUi>(account::process_sign_in_state(), std::move(hooks));
    part.ui->start_auth_at_startup();
}

void apply_sign_in_change() {
    if (AccountHostPart& part = account_host_part(); part.ui) part.ui->apply_sign_in_change();
}

void release_notification_application() {
    AccountHostPart& part = account_host_part();
    // The checker stays in the part. With the Application gone, the quit_application service above
    // answers "no_application", and with ui reset apply_sign_in_change does nothing until another
    // start-up.
    part.application = nullptr;
    part.ui.reset();
}

bool is_signed_in() { return account::process_sign_in_state().is_signed_in(); }

// Asking makes this thread's checker if there is none yet.
std::optional<std::string> update_ready_pending() { return ui_update_checker().read_update_status().pending_version; }

}  // namespace kg::addin
