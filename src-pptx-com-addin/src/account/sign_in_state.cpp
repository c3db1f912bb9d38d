/*
 * Runs the account's sign-in, sign-out and token checks on worker threads and keeps the state the
 * UI reads. A sign-in moves from waiting to signed in or signed out as its worker publishes the
 * page, polls and stores the outcome; a sign-out queues the token and leaves its revocation to
 * another worker. state_lock_ guards status, texts, token, error and current attempt,
 * workers_lock_ the thread count and list, and revoke_lock_ the stored queue. Service requests and
 * notifications are made without state_lock_ held.
 */
#include "src-pptx-com-addin/src/account/sign_in_state.h"

#include <pthread.h>

#include <chrono>
#include <exception>
#include <thread>

#include "base/unicode_text.h"
#include "platform/process/process.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/src/account/notify_window.h"
#include "src-pptx-com-addin/src/account/stored_session.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin::account {

namespace {

// The state as its JSON form names it (a waiting sign-in's texts are its
// address and code, not a user).
::kg::addin::SignInState state_of(SignInStatus status, const std::string& name, const std::string& email) {
    switch (status) {
        case SignInStatus::signed_in: return SignedIn{name, email};
        case SignInStatus::waiting: return SignInWaiting{};
        case SignInStatus::signed_out: break;
    }
    return SignedOut{};
}

}  // namespace

bool open_url_in_browser(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://localhost")) return false;
    return platform::machine_launcher().launch_detached({"/usr/bin/xdg-open", {url}, "", 0}).ok();
}

// Only the browser and sleep services get defaults, and notify may stay empty; platform and store
// are dereferenced unchecked, so they must be set and outlive the workers.
SignInState::SignInState(SignInServices services) : services_(std::move(services)) {
    if (!services_.open_browser) services_.open_browser = open_url_in_browser;
    if (!services_.sleep)
        services_.sleep = [](std::uint64_t seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); };
}

// Workers capture this, so the members must outlive them. The wait has no bound; calling
// end_workers first makes a polling sign-in stop at its next round.
SignInState::~SignInState() { wait_for_workers(); }

void SignInState::notify() {
    if (services_.notify) services_.notify();
}

void SignInState::wait_for_workers() {
    std::vector<std::thread> ended;
    {
        std::unique_lock lock(workers_lock_);
        workers_done_.wait(lock, [this] { return workers_ == 0; });
        // The count reaches zero shortly before the threads themselves finish, so they still need
        // joining; that happens after the lock is released.
        ended.swap(unjoined_);
    }
    for (auto& thread : ended) thread.join();
}

bool SignInState::end_workers(std::chrono::milliseconds bound) {
    {
        std::lock_guard lock(state_lock_);
        // The attempt stays current here, unlike in cancel_sign_in, so its worker still stores its
        // end: signed out with an empty error.
        attempt_->cancelled = true;
    }
    std::vector<std::thread> ended;
    {
        std::unique_lock lock(workers_lock_);
        // The flag is read once per polling round, after a request and a two-second sleep, so a
        // short bound can run out first. The threads then stay in unjoined_ for a later wait to
        // join.
        if (!workers_done_.wait_for(lock, bound, [this] { return workers_ == 0; })) {
            write_log("WARN", "sign-in: " + std::to_string(workers_) + " worker thread(s) did not end within " +
                                  std::to_string(bound.count()) + " ms of the stop; left running");
            return false;
        }
        ended.swap(unjoined_);
    }
    for (auto& thread : ended) thread.join();
    return true;
}

// A named worker whose body runs under a catch-all. Its thread is joined
// by the next wait, or by the next start once no body runs (the threads of
// bodies that have all ended join at once).
bool SignInState::spawn(const std::string& thread_name, std::function<void()> body) {
    std::lock_guard lock(workers_lock_);
    if (workers_ == 0) {
        for (auto& thread : unjoined_) thread.join();
        unjoined_.clear();
    }
    // Counted before the thread exists; the thread's closing step needs the lock held here, so it
    // cannot lower the count early. The catch takes the count back if no thread starts.
    ++workers_;
    try {
        // The name is cut because a longer one would be rejected: "kg-auth-sign-out" has 16
        // characters and becomes "kg-auth-sign-ou".
        unjoined_.emplace_back([this, thread_name, body = std::move(body)] {
            // Linux keeps 15 bytes of a thread's name.
            pthread_setname_np(pthread_self(), thread_name.substr(0, 15).c_str());
            (void)run_thread_body(thread_name, body);
            // Last use of the object by this thread. Notifying under the lock keeps a waiter from
            // going on, and perhaps destroying the condition variable, before the call is done.
            std::lock_guard done(workers_lock_);
            if (--workers_ == 0) workers_done_.notify_all();
        });
        return true;
    } catch (const std::exception& e) {
        write_log("WARN", std::string("sign-in: no worker thread (") + e.what() + ")");
        if (--workers_ == 0) workers_done_.notify_all();
        return false;
    }
}

void SignInState::start_sign_in(bool force_login) {
    const AccountSnapshot snapshot = signed_in_account();
    if (snapshot.status == SignInStatus::waiting) {
        // A repeated request while waiting reopens the page already published; an empty address
        // means the worker has none yet.
        if (!snapshot.text_a.empty()) (void)services_.open_browser(snapshot.text_a);
        return;
    }
    if (snapshot.status == SignInStatus::signed_in) return;
    // The pointer is the attempt's identity: workers compare it with attempt_ to learn whether
    // they still count.
    Attempt attempt = std::make_shared<AttemptToken>();
    {
        std::lock_guard lock(state_lock_);
        last_error_.clear();
        attempt_ = attempt;
        status_ = SignInStatus::waiting;
        text_a_.clear();
        text_b_.clear();
    }
    notify();
    spawn("kg-auth-sign-in", [this, attempt, force_login] { sign_in_worker(attempt, force_login); });
}

void SignInState::sign_in_worker(const Attempt& attempt, bool force_login) {
    auto start = request_sign_in_start(*services_.platform, force_login);
    // An error outcome with an empty text stands for a cancel, which shows no message.
    Result<Session, std::string> outcome = std::string();
    if (!start.ok()) {
        outcome = start.error();
    } else {
        // Published before the browser opens, so the code can be shown even if the launch fails;
        // polling goes on in that case.
        publish_sign_in_page(attempt, start->auth_url, start->user_code);
        notify();
        if (!services_.open_browser(start->auth_url)) write_log("WARN", "sign-in: the browser did not open");
        outcome = poll_sign_in_exchange(
            *services_.platform, *start, [&] { return attempt->cancelled.load(); }, services_.sleep);
    }
    store_signed_in_session(attempt, outcome);
    notify();
}

void SignInState::publish_sign_in_page(const Attempt& attempt, const std::string& auth_url,
                                       const std::string& user_code) {
    std::lock_guard lock(state_lock_);
    // After a cancel a late page would turn signed out back into waiting. store_signed_in_session
    // makes the same test so that an old attempt cannot overwrite a newer one.
    if (attempt != attempt_) return;
    status_ = SignInStatus::waiting;
    text_a_ = auth_url;
    text_b_ = user_code;
}

void SignInState::store_signed_in_session(const Attempt& attempt, const Result<Session, std::string>& outcome) {
    std::lock_guard lock(state_lock_);
    if (attempt != attempt_) return;
    if (outcome.ok()) {
        const Session& session = *outcome;
        if (!write_stored_session(*services_.store, session).ok())
            write_log("WARN",
                      "sign-in: the session could not be stored in Credential Manager; signed in until PowerPoint "
                      "closes");
        status_ = SignInStatus::signed_in;
        text_a_ = session.name;
        text_b_ = session.email;
        session_token_ = session.token;
        write_log("INFO", "signed in");
    } else {
        status_ = SignInStatus::signed_out;
        text_a_.clear();
        text_b_.clear();
        last_error_ = outcome.error();
    }
}

void SignInState::cancel_sign_in() {
    {
        std::lock_guard lock(state_lock_);
        attempt_->cancelled = true;
        // The flag stops the old worker, and the new token makes whatever it still reports fail
        // the identity test. A session already signed in is kept.
        attempt_ = std::make_shared<AttemptToken>();
        if (status_ != SignInStatus::signed_in) {
            status_ = SignInStatus::signed_out;
            text_a_.clear();
            text_b_.clear();
        }
        last_error_.clear();
    }
    notify();
}

void SignInState::sign_out() {
    std::optional<std::string> token;
    {
        std::lock_guard lock(state_lock_);
        token = std::move(session_token_);
        // Moving from an optional leaves it engaged with a moved-from string, so it must be reset
        // to read as no token.
        session_token_.reset();
        status_ = SignInStatus::signed_out;
        text_a_.clear();
        text_b_.clear();
        last_error_.clear();
    }
    if (!token) return;
    (void)delete_stored_session(*services_.store);
    {
        // Reading, adding and writing back happen under one lock, or a running revocation could
        // overwrite the new token. Stored before its worker starts, the token can be retried after
        // a failed request.
        std::lock_guard lock(revoke_lock_);
        const std::string queue = queue_token_for_revoke(read_revoke_queue(*services_.store), *token);
        write_revoke_queue(*services_.store, kg::trimmed_lines(queue));
    }
    // Logged before the revocation starts: its worker logs its outcome,
    // which comes after the sign-out.
    write_log("INFO", "signed out");
    spawn_revoke_worker("kg-auth-sign-out");
    notify();
}

bool SignInState::is_signed_in() {
    std::lock_guard lock(state_lock_);
    return status_ == SignInStatus::signed_in;
}

AccountSnapshot SignInState::signed_in_account() {
    std::lock_guard lock(state_lock_);
    if (status_ == SignInStatus::signed_out) return {};
    return {status_, text_a_, text_b_};
}

std::string SignInState::last_sign_in_error() {
    std::lock_guard lock(state_lock_);
    return last_error_;
}

Json SignInState::auth_state_json() {
    Json out;
    {
        std::lock_guard lock(state_lock_);
        out = auth_state_object(state_of(status_, text_a_, text_b_));
        out["error"] = last_error_;
    }
    // Read outside the lock, since the platform may read the settings file and write to the log.
    out["backend"] = services_.platform->base_url();
    return out;
}

void SignInState::revoke_stored_tokens() {
    // Held across the requests too, so that a token queued meanwhile is not lost when the
    // remaining list is written. With three queued and one left, the log says "2 of 3".
    std::lock_guard lock(revoke_lock_);
    const std::vector<std::string> queue = read_revoke_queue(*services_.store);
    if (queue.empty()) return;
    const std::vector<std::string> left = tokens_left_after_revoke(
        [this](const std::string& token) { return revoke_token(*services_.platform, token); }, queue);
    write_log("INFO", "sign-out: " + std::to_string(queue.size() - left.size()) + " of " + std::to_string(queue.size()) +
                          " token(s) revoked");
    write_revoke_queue(*services_.store, left);
}

void SignInState::spawn_revoke_worker(const std::string& thread_name) {
    spawn(thread_name, [this] { revoke_stored_tokens(); });
}

void SignInState::restore_at_startup() {
    spawn_revoke_worker("kg-auth-revoke");
    if (auto session = read_stored_session(*services_.store)) {
        {
            std::lock_guard lock(state_lock_);
            // The stored session counts at once, without waiting for the network; the check below
            // can only take it back.
            status_ = SignInStatus::signed_in;
            text_a_ = session->name;
            text_b_ = session->email;
            session_token_ = session->token;
        }
        spawn("kg-auth-check", [this, token = session->token] { token_check_worker(token); });
    }
}

void SignInState::token_check_worker(const std::string& token) {
    // Only a 401 ends the session; no connection or a server error gives unknown and leaves the
    // user signed in.
    if (validate_token(*services_.platform, token) != TokenCheck::revoked) return;
    write_log("WARN", "sign-in: the stored token was revoked; signed out");
    forget_session_if_token(token);
}

void SignInState::forget_session_if_token(const std::string& token) {
    {
        std::lock_guard lock(state_lock_);
        // The user may have signed out or in again during the check, so a session with another
        // token is left alone.
        if (!session_token_ || *session_token_ != token) return;
        session_token_.reset();
        status_ = SignInStatus::signed_out;
        text_a_.clear();
        text_b_.clear();
    }
    (void)delete_stored_session(*services_.store);
    notify();
}

SignInState& process_sign_in_state() {
    // Declared before the state so that it is destroyed after it, once the state's destructor has
    // waited for the workers using it. The two null services below take the constructor's
    // defaults.
    static MachineAuthPlatform platform;
    // Changes reach the UI thread through the notification window.
    static SignInState state(
        SignInServices{&platform, &platform::machine_credential_store(), nullptr, post_sign_in_changed, nullptr});
    return state;
}

}  // namespace kg::addin::account
