// The UI thread's side of the sign-in state: what "sign-in changed" does.
// The slide overlay exists only while a user is signed in; the ribbon's
// account controls are asked again whenever what they show changed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "src-pptx-com-addin/src/account/sign_in_state.h"

namespace kg::addin::account {

// What a change touches in the host; every hook may be empty.
struct SignInUiHooks {
    std::function<bool()> has_application;             // PowerPoint's Application is kept
    std::function<Result<void>()> install_overlay;     // for that Application
    std::function<void()> destroy_overlay;
    std::function<void()> invalidate_ribbon;
    std::function<void()> refresh_update_ready_state;
    std::function<void()> repaint_settings_if_visible;
};

// Used only on the UI thread.
class SignInUi {
public:
    SignInUi(SignInState& state, SignInUiHooks hooks) : state_(state), hooks_(std::move(hooks)) {}

    // Start-up: revocations left from earlier sessions, the stored session
    // restored and checked, then the first change applied.
    void start_auth_at_startup();
    void apply_sign_in_change();

private:
    SignInState& state_;
    SignInUiHooks hooks_;
    std::optional<bool> waiting_shown_;
    std::optional<bool> signed_in_shown_;
};

}  // namespace kg::addin::account
