/*
 * Runs the whole sign-in over real HTTPS, from SignInState through MachineAuthPlatform to an
 * AccountServiceStandIn on this machine. make_state() ties the platform, an in-memory store and
 * the test's callbacks together. The state does its network work on worker threads, so the tests
 * wait for these before they compare outcomes. What happened is then read from several sides: the
 * state's snapshot, the requests the service recorded, the credential store and the log. The last
 * test puts SignInUi on top and records the order in which its hooks are called.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/test_waits.h"
#include "platform/credentials/credential_store.h"
#include "src-pptx-com-addin/src/account/sign_in_state.h"
#include "src-pptx-com-addin/src/account/sign_in_ui.h"
#include "src-pptx-com-addin/src/account/stored_session.h"
#include "src-pptx-com-addin/src/tests/account_service_stand_in.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"

namespace kg::addin::account::test {
namespace {

// The add-in's own platform pointed at the stand-in, which only this test
// trusts; the browser and the waits between polls are the test's.
class SignInFlow : public kg::addin::testing::LogHome {
protected:
    // The base class goes first because the service keeps its certificate in a folder under dir_.
    void SetUp() override {
        LogHome::SetUp();
        service = std::make_unique<AccountServiceStandIn>(dir_ / "service");
        ASSERT_TRUE(service->ready()) << "openssl could not make the test certificate";
        platform.fixed_base_url = service->base_url();
        // The certificate is self-signed, so it serves as its own authority.
        platform.extra_ca_file = service->cert_file();
    }
    void TearDown() override {
        // Stops the service and joins its thread before the base class tears down.
        service.reset();
        LogHome::TearDown();
    }

    // The state gets pointers to the fixture's platform and store and callbacks that capture the
    // fixture, so it must not outlive the test. States made in one test share the store, which is
    // how a restart of the add-in is played through.
    std::unique_ptr<SignInState> make_state() {
        SignInServices services;
        services.platform = &platform;
        services.store = &store;
        // Records the address instead of opening it and reports success. The lock is there because
        // the call can come from a worker.
        services.open_browser = [this](const std::string& url) {
            std::lock_guard lock(mutex);
            opened.push_back(url);
            return true;
        };
        services.notify = [this] { ++posts; };
        // Returns at once, so polling runs without real delays. on_sleep gives a test a place to
        // act between two polls, on the sign-in worker's own thread.
        services.sleep = [this](std::uint64_t) {
            if (on_sleep) on_sleep();
        };
        return std::make_unique<SignInState>(std::move(services));
    }

    std::string log_text() const {
        std::string all;
        // Each line gets its line break back, so a search that ends in a newline matches the end
        // of a line.
        for (const std::string& line : log_lines()) all += line + "\n";
        return all;
    }

    std::unique_ptr<AccountServiceStandIn> service;
    MachineAuthPlatform platform;
    platform::MemoryCredentialStore store;
    std::mutex mutex;
    std::vector<std::string> opened;
    std::atomic<int> posts{0};
    // Read by the worker without a lock, so a test sets it before a sign-in starts or after the
    // workers have ended.
    std::function<void()> on_sleep;
};

// The headers go out as one block of lines; a token holding a line break
// would add a header of its own, so such a request never leaves.
TEST_F(SignInFlow, AHeaderWithALineBreakIsRefusedBeforeSending) {
    // A good token goes through first, which gives the request list that must stay unchanged after
    // the refusal.
    EXPECT_TRUE(revoke_token(platform, "tok-1"));
    const auto lines = service->request_lines();
    EXPECT_EQ(service->requests().back().headers.at("authorization"), "Bearer tok-1");
    EXPECT_FALSE(revoke_token(platform, "tok-2\r\nX-Injected: yes"));
    EXPECT_EQ(service->request_lines(), lines) << "the refused request reached the service";
    // A lone line feed is refused as well, not just CRLF, and here the platform itself is asked,
    // so its error code can be seen.
    auto refused = platform.http_request("GET", service->base_url() + "/api/validate-token", {{"X-A", "b\nc"}}, std::nullopt);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, "bad_header");
}

TEST_F(SignInFlow, SignsInStoresChecksAndRevokes) {
    auto state = make_state();
    state->start_sign_in(false);
    state->wait_for_workers();
    // Two exchanges because pending_rounds is 1: the first gets 202, the second the token.
    EXPECT_EQ(service->request_lines(), (std::vector<std::string>{"POST /api/pptx/auth/start", "POST /api/pptx/auth/exchange",
                                                                  "POST /api/pptx/auth/exchange"}));
    EXPECT_TRUE(service->proof_key_checked());
    const auto start = service->requests().front();
    EXPECT_EQ(Json::parse(start.body)["force_login"], false);
    EXPECT_EQ(start.headers.at("accept"), "application/json");
    EXPECT_EQ(start.headers.at("user-agent"), "korvagraph-pptx-addin/1.9.16");
    EXPECT_EQ(opened, (std::vector<std::string>{service->base_url() + "/signin?tx=tx-1"}));
    EXPECT_EQ(posts, 3);  // waiting, the page published, signed in
    const AccountSnapshot account = state->signed_in_account();
    EXPECT_EQ(account.status, SignInStatus::signed_in);
    EXPECT_EQ(account.text_a, "Ann Lee");
    EXPECT_EQ(account.text_b, "ann@example.com");
    EXPECT_EQ(state->auth_state_json(), (Json{{"state", "signed_in"}, {"name", "Ann Lee"}, {"email", "ann@example.com"},
                                             {"error", ""}, {"backend", service->base_url()}}));
    const auto stored = store.read(session_target_name());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->blob, R"({"email":"ann@example.com","name":"Ann Lee","token":"tok-7f3a-secret"})");
    // The name carries the test's folder.
    EXPECT_EQ(session_target_name(), "korvagraph-pptx-addin@" + dir_.string());

    // The next start signs the user in from the store and checks the token.
    auto next = make_state();
    next->restore_at_startup();
    next->wait_for_workers();
    EXPECT_TRUE(next->is_signed_in());
    EXPECT_EQ(service->request_lines().back(), "GET /api/validate-token");
    EXPECT_EQ(service->requests().back().headers.at("authorization"), "Bearer tok-7f3a-secret");

    // Signing out deletes the session and revokes the token.
    next->sign_out();
    next->wait_for_workers();
    EXPECT_FALSE(next->is_signed_in());
    EXPECT_FALSE(store.read(session_target_name()));
    // The service confirmed the revocation, so no token is left waiting in the queue.
    EXPECT_FALSE(store.read(revoke_target_name()));
    EXPECT_EQ(service->request_lines().back(), "DELETE /api/token");
    EXPECT_TRUE(service->revoked.count("tok-7f3a-secret"));

    // A stored session whose token the service revoked is forgotten at start.
    ASSERT_TRUE(write_stored_session(store, Session{"tok-7f3a-secret", "Ann Lee", "ann@example.com"}).ok());
    auto third = make_state();
    third->restore_at_startup();
    third->wait_for_workers();
    EXPECT_FALSE(third->is_signed_in());
    EXPECT_FALSE(store.read(session_target_name()));

    const std::string log = log_text();
    EXPECT_NE(log.find("INFO signed in\n"), std::string::npos);
    EXPECT_NE(log.find("INFO signed out\n"), std::string::npos);
    const std::size_t revoked = log.find("INFO sign-out: 1 of 1 token(s) revoked\n");
    EXPECT_NE(revoked, std::string::npos);
    EXPECT_LT(log.find("INFO signed out\n"), revoked);  // the sign-out comes before its revocation's outcome
    EXPECT_NE(log.find("WARN sign-in: the stored token was revoked; signed out\n"), std::string::npos);
    // Searches for the beginning of the token, so a shortened token in the log would be caught
    // too.
    EXPECT_EQ(log.find("tok-7f3a"), std::string::npos) << "a token reached the log";
}

TEST_F(SignInFlow, RefusedAndExpiredSignInsGiveTheirMessages) {
    const struct {
        const char* label;
        // Changes the service after it was made and before the sign-in starts.
        std::function<void(AccountServiceStandIn&)> setup;
        std::string error;
        // Shows how far the attempt got: stopped at the start, at the exchange, or after a closing
        // cancel or revocation.
        std::string last_request;
    } cases[] = {
        {"start answered 200", [](AccountServiceStandIn& s) { s.start_status = 200; },
         "Sign-in could not start (the server answered 200). Try again in a moment.", "POST /api/pptx/auth/start"},
        {"exchange refused", [](AccountServiceStandIn& s) { s.exchange_status = 401; },
         "Sign-in failed (the server answered 401). Sign in again.", "POST /api/pptx/auth/exchange"},
        {"exchange bad request", [](AccountServiceStandIn& s) { s.exchange_status = 400; },
         "Sign-in failed. Sign in again.", "POST /api/pptx/auth/exchange"},
        {"expired after one round",
         [](AccountServiceStandIn& s) {
             // Even with no time left one exchange is tried, and then the attempt is cancelled.
             // The 99 pending rounds keep that exchange from succeeding.
             s.expires_in = 0;
             s.pending_rounds = 99;
         },
         "The sign-in took too long and expired. Sign in again.", "POST /api/pptx/auth/cancel"},
        {"a session too large to keep", [](AccountServiceStandIn& s) { s.token = std::string(70'000, 'a'); },
         "Sign-in failed: the server sent a session too large to keep. Try again.", "DELETE /api/token"},
        {"a page on another host is refused",
         [](AccountServiceStandIn& s) { s.auth_url_override = "https://evil.example/signin"; },
         "Sign-in could not start: the server's answer was not understood.", "POST /api/pptx/auth/start"},
        {"a plain-http page is refused",
         [](AccountServiceStandIn& s) { s.auth_url_override = "http://127.0.0.1/signin"; },
         "Sign-in could not start: the server's answer was not understood.", "POST /api/pptx/auth/start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new service per row clears the exchange count, the revoked set and the recorded
        // requests. It also has a new port and certificate, so the platform must be pointed at it
        // again.
        service = std::make_unique<AccountServiceStandIn>(dir_ / "service");
        platform.fixed_base_url = service->base_url();
        platform.extra_ca_file = service->cert_file();
        c.setup(*service);
        opened.clear();
        auto state = make_state();
        state->start_sign_in(true);
        state->wait_for_workers();
        EXPECT_EQ(state->signed_in_account().status, SignInStatus::signed_out);
        EXPECT_EQ(state->last_sign_in_error(), c.error);
        EXPECT_EQ(service->request_lines().back(), c.last_request);
        EXPECT_EQ(Json::parse(service->requests().front().body)["force_login"], true);
        // When the start is refused, which includes a page on another host or over plain http, the
        // browser must not have been opened.
        if (c.last_request == "POST /api/pptx/auth/start") {
            EXPECT_TRUE(opened.empty());
        }
        // Only the session refused for its size was opened and then ended.
        if (c.last_request == "DELETE /api/token") {
            EXPECT_EQ(service->revoked.size(), 1u);
            EXPECT_EQ(service->revoked.count(std::string(70'000, 'a')), 1u);
        }
        // No failed attempt may leave a session behind. The queue is empty as well, because the
        // one revocation sent was answered with 204.
        EXPECT_FALSE(store.read(session_target_name()));
        EXPECT_FALSE(store.read(revoke_target_name()));
    }
    // A run of 64 letters is enough to notice even a part of the 70,000-letter token.
    EXPECT_EQ(log_text().find(std::string(64, 'a')), std::string::npos) << "a token reached the log";
    // No service at all.
    platform.fixed_base_url = "https://127.0.0.1:1";
    auto state = make_state();
    state->start_sign_in(false);
    state->wait_for_workers();
    EXPECT_EQ(state->last_sign_in_error(), "No connection to the server. Check your internet connection and try again.");
}

TEST_F(SignInFlow, CancelDropsTheAttemptsOutcome) {
    service->pending_rounds = 99;
    auto state = make_state();
    // Called from inside the worker's wait, so cancel_sign_in() must not wait for that worker or
    // it would block on itself.
    on_sleep = [&] { state->cancel_sign_in(); };
    state->start_sign_in(false);
    state->wait_for_workers();
    // The worker notices the cancellation and tells the service before it ends.
    EXPECT_EQ(service->request_lines().back(), "POST /api/pptx/auth/cancel");
    EXPECT_EQ(state->signed_in_account().status, SignInStatus::signed_out);
    // A sign-in the user cancelled is not an error, so no message is kept.
    EXPECT_EQ(state->last_sign_in_error(), "");
    // A second start while signed in changes nothing and posts nothing.
    on_sleep = nullptr;
    // The service's exchange count has already moved on and is not reset, and with 0 pending
    // rounds the next exchange brings the token.
    service->pending_rounds = 0;
    state->start_sign_in(false);
    state->wait_for_workers();
    ASSERT_TRUE(state->is_signed_in());
    const int before = posts;
    const std::size_t requests = service->requests().size();
    state->start_sign_in(false);
    state->cancel_sign_in();  // only the attempt is replaced
    EXPECT_TRUE(state->is_signed_in());
    // The single new post comes from cancel_sign_in(), which leaves the finished session alone.
    EXPECT_EQ(posts, before + 1);
    EXPECT_EQ(service->requests().size(), requests);
}

// Disconnection stops a sign-in that waits for the browser (one that would
// poll for a long while yet) and waits for its worker.
TEST_F(SignInFlow, EndingTheWorkersStopsASignInWaitingForTheBrowser) {
    // Neither the expiry nor the service may end this attempt, so what stops it is end_workers().
    service->expires_in = 2'000'000;
    service->pending_rounds = 1'000'000'000;
    auto state = make_state();
    std::atomic<bool> polling{false};
    on_sleep = [&] { polling = true; };
    state->start_sign_in(false);
    // Waits until the worker has reached its first pause, so that it is ended in the middle of
    // polling and not before the start request.
    ASSERT_TRUE(test_waits::eventually([&] { return polling.load(); }));
    // True means the workers finished within the given minute.
    EXPECT_TRUE(state->end_workers(std::chrono::minutes(1)));
    EXPECT_EQ(service->request_lines().back(), "POST /api/pptx/auth/cancel");
    EXPECT_EQ(state->signed_in_account().status, SignInStatus::signed_out);
}

TEST_F(SignInFlow, AFailingWorkerIsLoggedAsItsThreadsPanic) {
    service->pending_rounds = 99;
    auto state = make_state();
    // The exception leaves the wait callback on the worker's thread. It must end up in the log and
    // not bring down the process.
    on_sleep = [] { throw std::runtime_error("the wait broke"); };
    state->start_sign_in(false);
    state->wait_for_workers();
    const std::vector<std::string> lines = log_lines();
    const auto panic = std::find(lines.begin(), lines.end(), "ERROR panic on thread kg-auth-sign-in: panicked:");
    ASSERT_NE(panic, lines.end()) << log_text();
    // The panic takes two log lines, the thread's name and then the message, so there must be a
    // line after the first one.
    ASSERT_NE(panic + 1, lines.end());
    EXPECT_EQ(*(panic + 1), "the wait broke");
}

TEST_F(SignInFlow, SignOutWithoutNetworkKeepsTheTokenQueued) {
    auto state = make_state();
    state->start_sign_in(false);
    state->wait_for_workers();
    ASSERT_TRUE(state->is_signed_in());
    // The sign-in needed the service; from here on connections are meant to fail, so the
    // revocation cannot get through.
    platform.fixed_base_url = "https://127.0.0.1:1";
    // The queue already holds the current token, plus a CRLF and a blank line that reading it has
    // to clean away.
    ASSERT_TRUE(store.write(revoke_target_name(), {"revoke", "old-1\r\n  \ntok-7f3a-secret"}).ok());
    state->sign_out();
    state->wait_for_workers();
    // The CR and the blank line are gone and the token is not there twice. Both tokens stay
    // because neither could be revoked.
    EXPECT_EQ(store.read(revoke_target_name())->blob, "old-1\ntok-7f3a-secret");  // already queued: unchanged
    // Back online, the timer's run revokes them.
    platform.fixed_base_url = service->base_url();
    state->spawn_revoke_worker("kg-auth-revoke");
    state->wait_for_workers();
    EXPECT_FALSE(store.read(revoke_target_name()));
    // Sign-out tried both queued tokens and failed; the second run revoked both.
    EXPECT_NE(log_text().find("INFO sign-out: 0 of 2 token(s) revoked\n"), std::string::npos);
    EXPECT_NE(log_text().find("INFO sign-out: 2 of 2 token(s) revoked\n"), std::string::npos);
    // Signing out again: no token, nothing happens.
    const int before = posts;
    state->sign_out();
    EXPECT_EQ(posts, before);
}

}  // namespace
}  // namespace kg::addin::account::test

namespace kg::addin::account::test {
namespace {

TEST_F(SignInFlow, UiFollowsTheStateOnce) {
    // A stored session makes start_auth_at_startup() restore a signed-in user without a browser.
    ASSERT_TRUE(write_stored_session(store, Session{"tok-7f3a-secret", "Ann Lee", "ann@example.com"}).ok());
    auto state = make_state();
    std::vector<std::string> calls;
    SignInUiHooks hooks;
    hooks.has_application = [] { return true; };
    hooks.install_overlay = [&] {
        calls.push_back("install");
        // The install fails on purpose: the ribbon and the update state must still be refreshed,
        // and the failure must show up in the log as a warning.
        return Result<void>(Error{"overlay_failed", "no window"});
    };
    hooks.destroy_overlay = [&] { calls.push_back("destroy"); };
    hooks.invalidate_ribbon = [&] { calls.push_back("ribbon"); };
    hooks.refresh_update_ready_state = [&] { calls.push_back("ready"); };
    SignInUi ui(*state, hooks);
    ui.start_auth_at_startup();
    state->wait_for_workers();
    // The order matters as much as the set of calls: after the sign-in is restored, the overlay is
    // tried before the ribbon is redrawn.
    EXPECT_EQ(calls, (std::vector<std::string>{"ribbon", "install", "ribbon", "ready"}));
    calls.clear();
    ui.apply_sign_in_change();  // nothing changed: no overlay, no ribbon
    EXPECT_EQ(calls, (std::vector<std::string>{"ready"}));
    calls.clear();
    state->sign_out();
    state->wait_for_workers();
    // The fixture's notify callback merely counts, so the test itself has to tell the UI about the
    // change.
    ui.apply_sign_in_change();
    // The overlay is destroyed on sign-out even though its install had failed.
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy", "ribbon", "ready"}));
    const auto lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WARN overlay install failed: no window"), lines.end());
}

}  // namespace
}  // namespace kg::addin::account::test
