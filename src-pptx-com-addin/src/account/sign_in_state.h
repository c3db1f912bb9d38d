// The process-wide sign-in state and everything that changes it: a browser
// sign-in run by a worker thread, cancelling, signing out, the stored
// session restored at start-up and its token checked, and the revocation of
// tokens no longer used. Workers change the state under its lock and then
// tell the UI thread through `notify` ("sign-in changed"); they never touch
// the presentation application.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/json.h"
#include "platform/credentials/credential_store.h"
#include "src-pptx-com-addin/src/account/account_protocol.h"

namespace kg::addin::account {

enum class SignInStatus { signed_out = 0, waiting = 1, signed_in = 2 };

// The cancel flag of one sign-in attempt. Its identity tells whether a
// finishing worker still owns the current attempt.
struct AttemptToken {
    std::atomic<bool> cancelled{false};
};
using Attempt = std::shared_ptr<AttemptToken>;

struct AccountSnapshot {
    SignInStatus status = SignInStatus::signed_out;
    std::string text_a;  // waiting: the sign-in page; signed in: the name
    std::string text_b;  // waiting: the user code; signed in: the e-mail
};

// What the state runs on; the defaults are the machine's.
struct SignInServices {
    AuthPlatform* platform = nullptr;
    platform::CredentialStore* store = nullptr;
    std::function<bool(const std::string& url)> open_browser;
    std::function<void()> notify;                      // "sign-in changed"; none: nothing is posted
    std::function<void(std::uint64_t seconds)> sleep;  // between poll rounds
};

// Only a URL beginning "https://" or "http://localhost" is opened; the
// machine's browser is asked through xdg-open.
bool open_url_in_browser(const std::string& url);

class SignInState {
public:
    explicit SignInState(SignInServices services);
    // Waits for the workers still running.
    ~SignInState();
    SignInState(const SignInState&) = delete;
    SignInState& operator=(const SignInState&) = delete;

    void start_sign_in(bool force_login);
    void cancel_sign_in();
    void sign_out();
    bool is_signed_in();
    AccountSnapshot signed_in_account();
    std::string last_sign_in_error();
    Json auth_state_json();

    // Start-up: revocations left from earlier sessions, the stored session
    // restored and its token checked.
    void restore_at_startup();

    void publish_sign_in_page(const Attempt& attempt, const std::string& auth_url, const std::string& user_code);
    void store_signed_in_session(const Attempt& attempt, const Result<Session, std::string>& outcome);
    void forget_session_if_token(const std::string& token);
    void revoke_stored_tokens();
    void spawn_revoke_worker(const std::string& thread_name);

    // Blocks until no worker runs (tests, shutdown).
    void wait_for_workers();
    // Disconnection: a sign-in waiting for the browser stops at its next
    // round and the workers are waited for, at most `bound`. False when one
    // still runs then: it is logged and left (the destructor joins it).
    bool end_workers(std::chrono::milliseconds bound);

private:
    void notify();
    bool spawn(const std::string& thread_name, std::function<void()> body);
    void sign_in_worker(const Attempt& attempt, bool force_login);
    void token_check_worker(const std::string& token);

    SignInServices services_;
    std::mutex state_lock_;
    SignInStatus status_ = SignInStatus::signed_out;
    std::string text_a_;
    std::string text_b_;
    std::string last_error_;
    std::optional<std::string> session_token_;
    Attempt attempt_ = std::make_shared<AttemptToken>();

    std::mutex revoke_lock_;

    std::mutex workers_lock_;
    std::condition_variable workers_done_;
    int workers_ = 0;
    // Threads whose bodies may have ended but which have not been joined:
    // a wait joins them, so no worker is still ending (its libraries'
    // per-thread state unfreed) when the process exits.
    std::vector<std::thread> unjoined_;
};

// The add-in's one state, on the machine's services (created on first use).
SignInState& process_sign_in_state();

}  // namespace kg::addin::account
