/*
 * Compares the current sign-in status with what was last shown and calls the host hooks for the
 * difference. A change of the waiting or signed-in state asks the ribbon again; a change of the
 * signed-in state also installs or destroys the overlay.
 */
#include "src-pptx-com-addin/src/account/sign_in_ui.h"

#include "src-pptx-com-addin/host/log.h"

namespace kg::addin::account {

void SignInUi::start_auth_at_startup() {
    state_.restore_at_startup();
    apply_sign_in_change();
}

void SignInUi::apply_sign_in_change() {
    const bool signed_in = state_.is_signed_in();
    const bool waiting = state_.signed_in_account().status == SignInStatus::waiting;
    auto call = [](const std::function<void()>& hook) {
        if (hook) hook();
    };
    // The shown values start empty, and an empty optional differs from both true and false, so the
    // first call counts as a change even when signed out.
    if (waiting_shown_ != waiting) call(hooks_.invalidate_ribbon);
    waiting_shown_ = waiting;
    if (signed_in_shown_ != signed_in) {
        const bool application = hooks_.has_application && hooks_.has_application();
        if (signed_in && application) {
            auto installed = hooks_.install_overlay ? hooks_.install_overlay() : Result<void>();
            if (installed.ok()) write_log("INFO", "overlay installed");
            else write_log("WARN", "overlay install failed: " + installed.error().message);
        } else if (!signed_in) {
            call(hooks_.destroy_overlay);
        }
        call(hooks_.invalidate_ribbon);
    }
    signed_in_shown_ = signed_in;
    call(hooks_.refresh_update_ready_state);
    call(hooks_.repaint_settings_if_visible);
}

}  // namespace kg::addin::account
