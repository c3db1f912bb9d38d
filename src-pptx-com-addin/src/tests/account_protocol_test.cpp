/*
 * Checks the account protocol functions one by one against scripted HTTP answers, without a
 * network. The usual pattern is to queue answers in a fresh ScriptedPlatform, make a call, and
 * compare the parsed result or failure message, then the requests kept in sent and last_headers.
 * Answers are used up in the order they were queued, so a call that sends two requests needs two
 * of them. The remaining tests cover the choice of service address, the encodings, and the stored
 * session and revoke queue, the last two against an in-memory credential store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/src/account/account_protocol.h"
#include "src-pptx-com-addin/src/account/request_headers.h"
#include "src-pptx-com-addin/src/account/stored_session.h"
#include "src-pptx-com-addin/src/tests/account_fake_platform.h"

namespace kg::addin::account::test {
namespace {

// The extra fields are pasted straight after auth_url, so the argument must be empty or start with
// a comma. With an empty string the object closes at once and still holds transaction_id and
// auth_url, which is enough for a successful start.
std::string start_body(const std::string& fields) {
    return R"({"transaction_id":"t","auth_url":"https://account.korvagraph.com/s")" + fields + "}";
}

TEST(AccountProtocol, HeaderBlocksJoinPairsWithCrLf) {
    EXPECT_EQ(join_request_headers({}), "");
    // Values go out exactly as given, spaces included, and the last pair ends with CRLF too.
    EXPECT_EQ(join_request_headers({{"Accept", "application/json"}, {"X-A", " b "}}), "Accept: application/json\r\nX-A:  b \r\n");
}

TEST(AccountProtocol, StartAnswersAreReadByTheirRules) {
    const struct {
        const char* label;
        HttpAnswer answer;
        // A code that breaks the rules (17 bytes, a space, a non-ASCII letter) reads as empty
        // while the start itself still succeeds.
        std::string user_code;    // or the failure message
        // Expected to be 300 when the field is absent, fractional (1.5) or negative (-10). A plain
        // 0 is kept as 0 and is not taken for a missing value.
        std::uint64_t expires_in;
        bool ok = true;
    } cases[] = {
        {"plain", {201, start_body(R"(,"user_code":"AB-12","expires_in":120)")}, "AB-12", 120},
        {"17-byte code", {201, start_body(R"(,"user_code":"ABCDEFGHIJKLMNOPQ")")}, "", 300},
        {"code with a space", {201, start_body(R"(,"user_code":"AB 12","expires_in":1.5)")}, "", 300},
        {"non-ASCII code", {201, start_body(R"(,"user_code":"ÄB","expires_in":-10)")}, "", 300},
        {"whole float", {201, start_body(R"(,"expires_in":0)")}, "", 0},
        {"status 200", {200, start_body("")}, "Sign-in could not start (the server answered 200). Try again in a moment.",
         0, false},
        {"not JSON", {201, "<html>"}, "Sign-in could not start: the server's answer was not understood.", 0, false},
        {"no auth_url", {201, R"({"transaction_id":"t"})"}, "Sign-in could not start: the server's answer was not understood.",
         0, false},
        {"no answer", {0, ""}, "No connection to the server. Check your internet connection and try again.", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedPlatform platform;
        platform.answers.push_back(c.answer);
        auto start = request_sign_in_start(platform, false);
        // This must be an ASSERT: the lines below read either the error or the value, and just one
        // of them exists.
        ASSERT_EQ(start.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(start.error(), c.user_code);
            continue;
        }
        EXPECT_EQ(start->user_code, c.user_code);
        EXPECT_EQ(start->expires_in, c.expires_in);
        // 43 characters is the shortest verifier PKCE allows, and also the length of 32 bytes in
        // base64url without padding.
        EXPECT_EQ(start->code_verifier.size(), 43u);
    }
    // The request: sorted compact body with the S256 challenge of the verifier.
    ScriptedPlatform platform;
    platform.answers.push_back({201, start_body("")});
    auto start = request_sign_in_start(platform, true);
    ASSERT_TRUE(start.ok());
    // The challenge is computed again from the verifier the call returned, so no fixed verifier is
    // needed. The body is compared as text, which pins the alphabetical key order and the absence
    // of spaces.
    EXPECT_EQ(platform.sent[0], "POST /api/pptx/auth/start {\"client\":\"native\",\"code_challenge\":\"" +
                                    base64url_encode(sha256_digest(start->code_verifier)) +
                                    "\",\"force_login\":true,\"platform\":\"windows\"}");
    // The whole list is compared, so an added, missing or reordered header fails here.
    EXPECT_EQ(platform.last_headers, (HttpHeaders{{"Accept", "application/json"}, {"Content-Type", "application/json"},
                                                  {"X-Hub-Brand", "korvagraph"}, {"X-Korvagraph-Client", "pptx-native"}}));
}

TEST(AccountProtocol, ExchangeRoundsAndPolling) {
    const struct {
        HttpAnswer answer;
        // Compared with the variant's index(), so these numbers depend on the order of the
        // alternatives in ExchangeRound.
        int kind;  // 0 pending, 1 session, 2 failure
        // For a session this is token/name/email joined with slashes. In the first row the email
        // is the number 5, which reads as empty, hence the trailing slash in "t1/N/". For a
        // failure it is the message, and pending rows leave it unchecked.
        std::string text;
    } rounds[] = {
        {{200, R"({"token":"t1","user":{"name":"N","email":5}})"}, 1, "t1/N/"},
        {{200, R"({"token":""})"}, 2, "Sign-in failed: the server sent no token. Try again."},
        {{400, R"({"message":"invalid_transaction"})"}, 2, "This sign-in expired or was cancelled. Sign in again."},
        {{400, "x"}, 2, "Sign-in failed. Sign in again."},
        {{401, ""}, 2, "Sign-in failed (the server answered 401). Sign in again."},
        {{202, ""}, 0, ""}, {{429, ""}, 0, ""}, {{503, ""}, 0, ""}, {{0, ""}, 0, ""},
    };
    for (const auto& r : rounds) {
        ScriptedPlatform platform;
        platform.answers.push_back(r.answer);
        ExchangeRound round = exchange_sign_in(platform, StartAnswer{"t", "u", "v", "", 300});
        // Statuses 202, 429 and 503 and a missing answer (0) all count as pending, so a busy
        // server or a dropped connection does not end the sign-in. A 400 or 401 does end it.
        ASSERT_EQ(static_cast<int>(round.index()), r.kind) << r.answer.status;
        if (auto* s = std::get_if<Session>(&round)) {
            EXPECT_EQ(s->token + "/" + s->name + "/" + s->email, r.text);
        }
        if (auto* f = std::get_if<Failure>(&round)) {
            EXPECT_EQ(f->message, r.text);
        }
    }
    // expires_in 5 gives two rounds, then the cancel request and the message.
    ScriptedPlatform platform;
    // Two answers serve the two polls and the third serves the cancel request.
    platform.answers = {{202, ""}, {202, ""}, {204, ""}};
    int sleeps = 0;
    // The first callback says whether the user cancelled, here never. The second replaces the wait
    // and adds up what it was asked to sleep, so the test takes no real time.
    auto outcome = poll_sign_in_exchange(
        platform, StartAnswer{"t", "u", "v", "", 5}, [] { return false; }, [&](std::uint64_t s) { sleeps += int(s); });
    EXPECT_EQ(outcome.error(), "The sign-in took too long and expired. Sign in again.");
    // The total asked for over both rounds, which stays within the 5 that expires_in allows.
    EXPECT_EQ(sleeps, 4);
    EXPECT_EQ(platform.sent.back(), R"(POST /api/pptx/auth/cancel {"transaction_id":"t"})");
}

// What the sign-in keeps, the next start reads back: a session whose stored
// record is at the reader's bound is taken and restored; one byte more, or a
// short token whose name grows past it once escaped, is refused, and the
// session the service opened is revoked there (the refusal the same whether
// the revocation is answered or not).
TEST(AccountProtocol, ASessionItsRecordCannotHoldIsRefused) {
    // The size of a record whose three fields are empty. Each 't' in the token adds exactly one
    // byte, so a token of the bound minus this overhead gives a record of exactly
    // kMaxSessionRecordBytes.
    const std::size_t overhead = session_to_json({}).size();
    const std::string fits(kMaxSessionRecordBytes - overhead, 't');
    // The last row shows that the escaped record is measured, not the raw fields: the byte 0x01 is
    // written as a six-byte escape, so 11,000 of them take 66,000 bytes although the token is a
    // single letter.
    const struct {
        const char* label;
        Json answer;
        bool taken;
        std::uint16_t revoke_status = 0;  // 0: the revocation gets no answer
    } cases[] = {
        {"at the bound", Json{{"token", fits}}, true},
        {"a byte over", Json{{"token", fits + "t"}}, false, 204},
        {"a byte over, not revoked", Json{{"token", fits + "t"}}, false, 0},
        {"a name escaped past it", Json{{"token", "t"}, {"user", {{"name", std::string(11'000, '\x01')}}}}, false, 204},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedPlatform platform;
        platform.answers.push_back({200, c.answer.dump()});
        // Queued for the revocation that follows a refusal. In the row that is taken it stays
        // unused.
        platform.answers.push_back({c.revoke_status, ""});
        ExchangeRound round = exchange_sign_in(platform, StartAnswer{"t", "u", "v", "", 300});
        if (!c.taken) {
            ASSERT_TRUE(std::holds_alternative<Failure>(round));
            EXPECT_EQ(std::get<Failure>(round).message, kSessionTooLarge);
            ASSERT_EQ(platform.sent.size(), 2u);
            EXPECT_EQ(platform.sent[1], "DELETE /api/token");
            const HttpHeaders& sent = platform.last_headers;
            // Looks for the pair anywhere in the list and checks that the refused token itself is
            // the one revoked.
            EXPECT_NE(std::find(sent.begin(), sent.end(),
                                std::pair<std::string, std::string>{"Authorization",
                                                                    "Bearer " + c.answer["token"].get<std::string>()}),
                      sent.end());
            continue;
        }
        EXPECT_EQ(platform.sent.size(), 1u);  // nothing revoked
        ASSERT_TRUE(std::holds_alternative<Session>(round));
        const Session& session = std::get<Session>(round);
        platform::MemoryCredentialStore store;
        // Writing and reading back shows that the size the exchange accepts is also one the
        // store's writer and reader accept.
        ASSERT_TRUE(write_stored_session(store, session).ok());
        EXPECT_EQ(read_stored_session(store), session);
    }
}

TEST(AccountProtocol, TokenChecksAndRevocations) {
    const struct {
        std::uint16_t status;
        TokenCheck check;
        bool revoked;
    } cases[] = {{200, TokenCheck::valid, true}, {204, TokenCheck::unknown, true}, {401, TokenCheck::revoked, true},
                 {403, TokenCheck::unknown, false}, {500, TokenCheck::unknown, false}, {0, TokenCheck::unknown, false}};
    for (const auto& c : cases) {
        ScriptedPlatform platform;
        // The same status is queued twice, once for the check and once for the revocation. They
        // judge it differently: 204 proves nothing about a token's validity but does confirm a
        // revocation, and 401 counts as revoked for both.
        platform.answers = {{c.status, ""}, {c.status, ""}};
        EXPECT_EQ(validate_token(platform, "tk"), c.check) << c.status;
        EXPECT_EQ(revoke_token(platform, "tk"), c.revoked) << c.status;
        EXPECT_EQ(platform.last_headers.back(), (std::pair<std::string, std::string>{"Authorization", "Bearer tk"}));
    }
    ScriptedPlatform platform;
    platform.answers = {{204, ""}, {403, ""}, {0, ""}};
    const auto revoke = [&platform](const std::string& token) { return revoke_token(platform, token); };
    // The answers match the tokens in order: 204 ends "a", while 403 and no answer leave "b" and
    // "c" to be tried again, in their old order.
    EXPECT_EQ(tokens_left_after_revoke(revoke, {"a", "b", "c"}), (std::vector<std::string>{"b", "c"}));
}

TEST(AccountProtocol, BackendUrlAndEncodings) {
    // The rows expect entry 0 as the default, entry 1 for the word "acceptance", and entry 2 when
    // its own address is written out.
    const std::vector<std::string> urls(std::begin(kAccountServiceUrls), std::end(kAccountServiceUrls));
    const struct {
        std::optional<std::string> settings;
        std::string url;
    } cases[] = {
        {std::nullopt, urls[0]},
        {R"({"backend":" acceptance "})", urls[1]},
        {R"({"backend":"Acceptance"})", urls[0]},
        {R"({"backend":")" + urls[2] + R"(///"})", urls[2]},
        {R"({"backend":"https://elsewhere.example"})", urls[0]},
        {R"({"backend":3})", urls[0]},
        {"{not json", urls[0]},
    };
    // Spaces around the word and slashes after the address are removed, but the case must match:
    // "Acceptance" falls back to the default, as do unknown hosts, non-string values and broken
    // JSON.
    for (const auto& c : cases) EXPECT_EQ(backend_base_url_from_settings(c.settings), c.url) << c.settings.value_or("-");
    // A plain-http address, even of a built-in host, keeps the default and says why.
    const ServiceUrlChoice plain = backend_choice_from_settings(R"({"backend":"http://account.korvagraph.com"})");
    EXPECT_EQ(plain.url, urls[0]);
    EXPECT_EQ(plain.refusal, std::string(kServiceUrlRefused));
    EXPECT_FALSE(backend_choice_from_settings(R"({"backend":"acceptance"})").refusal);
    // A local https address counts only for the test harness; plain http
    // and other hosts never.
    const std::string local = R"({"backend":"https://127.0.0.1:4430/"})";
    EXPECT_EQ(backend_choice_from_settings(local).url, urls[0]);
    EXPECT_EQ(backend_choice_from_settings(local, true).url, "https://127.0.0.1:4430");
    EXPECT_EQ(backend_choice_from_settings(R"({"backend":"http://127.0.0.1:4430"})", true).url, urls[0]);
    EXPECT_EQ(backend_choice_from_settings(R"({"backend":"https://127.0.0.1.example:4430"})", true).url, urls[0]);
    EXPECT_EQ(base64url_encode("abc"), "YWJj");
    // The 16 bits split into 62, 63 and 60, which are '-', '_' and '8' in the URL alphabet.
    // Standard base64 would give "+/8=".
    EXPECT_EQ(base64url_encode(std::string("\xfb\xff", 2)), "-_8");
    EXPECT_EQ(base64url_encode(std::string(32, '\x01')).size(), 43u);
    // RFC 7636's example of the S256 challenge.
    EXPECT_EQ(base64url_encode(sha256_digest("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(StoredSession, RecordsAndQueue) {
    EXPECT_EQ(session_to_json({"t", "N", "e@x"}), R"({"email":"e@x","name":"N","token":"t"})");
    const struct {
        const char* text;
        // Without a non-empty string token there is no session. A name of the wrong type just
        // reads as empty.
        std::optional<Session> session;
    } cases[] = {
        {R"({"token":"t"})", Session{"t", "", ""}},
        {R"({"token":"t","name":5,"email":"e"})", Session{"t", "", "e"}},
        {R"({"token":""})", std::nullopt},
        {R"({"token":3})", std::nullopt},
        {"not json", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(session_from_json(c.text), c.session) << c.text;
    EXPECT_EQ(kg::trimmed_lines("  a \r\n\n b\r\n\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
    // A token already in the queue is not added twice, and the lines are joined without a trailing
    // line break.
    EXPECT_EQ(queue_token_for_revoke({"a", "b"}, "b"), "a\nb");
    EXPECT_EQ(queue_token_for_revoke({"a"}, "c"), "a\nc");
    platform::MemoryCredentialStore store;
    write_revoke_queue(store, {"a", "b"});
    EXPECT_EQ(read_revoke_queue(store), (std::vector<std::string>{"a", "b"}));
    write_revoke_queue(store, {});
    EXPECT_TRUE(read_revoke_queue(store).empty());
    // Writing an empty queue removes the record instead of leaving an empty one behind.
    EXPECT_FALSE(store.read(revoke_target_name()));
}

}  // namespace
}  // namespace kg::addin::account::test
