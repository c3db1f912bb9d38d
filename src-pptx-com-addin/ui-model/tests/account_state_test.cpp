// Sign-in state, tokens kept after a sign-out, the service address check,
// the stored session record and the selection follower's readings.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/account/account_state.h"

namespace kg::addin {
namespace {

// Covers the text form of the three sign-in states and which tokens stay on the list after a round
// of revoking.
TEST(AccountState, SignInStatesAndRevokedTokens) {
    // The dump puts keys in alphabetical order, so email and name come before state in the
    // expected text.
    EXPECT_EQ(dump_compact(auth_state_object(SignedOut{})), R"({"state":"signed_out"})");
    EXPECT_EQ(dump_compact(auth_state_object(SignInWaiting{})), R"({"state":"waiting"})");
    EXPECT_EQ(dump_compact(auth_state_object(SignedIn{"Ann", "ann@example.com"})),
              R"({"email":"ann@example.com","name":"Ann","state":"signed_in"})");
    // The service answers 401 for "b": it counts as revoked; "c" failed.
    const auto revoke = [](const std::string& t) { return t != "c"; };
    // A token leaves the list when the callback returns true, so only "c", the one false answer,
    // is kept for another try.
    EXPECT_EQ(tokens_left_after_revoke(revoke, {"a", "b", "c", "d"}), std::vector<std::string>{"c"});
    EXPECT_TRUE(tokens_left_after_revoke(revoke, {}).empty());
}

TEST(AccountState, OnlyHttpsServiceAddressesAreAccepted) {
    // The second known address is used so that an accepted address can be told apart from the
    // fallback, which is entry 0.
    const std::string known(kAccountServiceUrls[1]);
    struct Case {
        std::string text;
        bool local;
        std::optional<std::string> url;
    } cases[] = {
        {"  " + known + "//  ", false, known},
        {"\u3000" + known + "/", false, known},  // Unicode space
        {known + "/v2", false, std::nullopt},
        {"https://localhost:8443", true, "https://localhost:8443"},
        {"https://127.0.0.1", true, "https://127.0.0.1"},
        {"https://localhost:8443", false, std::nullopt},
        {"https://localhost:123456", true, std::nullopt},
        {"https://localhost:80/api", true, std::nullopt},
        {"http://localhost:8080", true, std::nullopt},  // plain http: never
        {"http://account.korvagraph.com", false, std::nullopt},
        {"https://localhost.evil.com", true, std::nullopt},
        {"  / ", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(accepted_service_url(c.text, c.local), c.url) << c.text;
    // A refused address still yields a usable one, entry 0, together with the refusal text. An
    // empty text reports no refusal.
    const ServiceUrlChoice refused = service_url_or_default("http://localhost:8080", true);
    EXPECT_EQ(refused.url, kAccountServiceUrls[0]);
    EXPECT_EQ(refused.refusal, std::string(kServiceUrlRefused));
    EXPECT_FALSE(service_url_or_default("", false).refusal);
    EXPECT_EQ(service_url_or_default(known, false).url, known);
}

TEST(AccountState, StoredSessionRecord) {
    // The quote inside the token shows that the record is escaped on writing and restored on
    // reading.
    const Session s{"t0k\"en", "Ann", "ann@example.com"};
    EXPECT_EQ(session_to_json(s), R"({"email":"ann@example.com","name":"Ann","token":"t0k\"en"})");
    EXPECT_EQ(session_from_json(session_to_json(s)), s);
    EXPECT_EQ(session_to_json({"", "", ""}), R"({"email":"","name":"","token":""})");
    // Writing accepts an empty token; the check sits in the reader.
    EXPECT_FALSE(session_from_json(session_to_json({"", "Ann", ""}))) << "an empty token is no session";
    // Only the token is required: a name of the wrong type and a missing email both become empty,
    // and unknown members are ignored.
    EXPECT_EQ(session_from_json(R"({"token":"x","name":5,"extra":[1]})"), (Session{"x", "", ""}));
    for (std::string_view bad : {"not json", "[1,2]", R"({"token":7})", R"({"name":"Ann"})", ""})
        EXPECT_FALSE(session_from_json(bad)) << bad;
}

TEST(AccountState, SelectionReadings) {
    // The keys differ only in their second number, so a comparison has to look at both.
    const ReadChartKey a{1, 2}, b{1, 3};
    const SelectionReading charts = ChartsRead{{a, b}};
    // One key outside the known list is enough, here b. The order of the known list does not
    // matter.
    EXPECT_TRUE(reading_has_new_chart(charts, {a}));
    EXPECT_FALSE(reading_has_new_chart(charts, {b, a}));
    // A full reading does not count as new, even with a chart that the known list lacks.
    EXPECT_FALSE(reading_has_new_chart(FullRead{{a}, {}}, {}));
    // With the flag set, a charts reading becomes a full one with the same keys and an empty
    // second list.
    EXPECT_EQ(reading_follow_step(charts, true), (std::pair<SelectionReading, std::uint8_t>{FullRead{{a, b}, {}}, 1}));
    EXPECT_EQ(reading_follow_step(charts, false).second, 255);
    EXPECT_EQ(reading_follow_step(FullRead{{a}, {7}}, false).second, 0);
    EXPECT_EQ(reading_follow_step(OtherShapesRead{}, false).second, 0);
    EXPECT_EQ(reading_follow_step(TextRead{}, true).second, 255);
    EXPECT_EQ(reading_follow_step(NothingRead{}, true).second, 255);
    EXPECT_EQ(reading_chart_keys(charts), (std::vector<ReadChartKey>{a, b}));
    EXPECT_FALSE(reading_chart_keys(NothingRead{}));
    // A full reading gives a present but empty list, which is not the same as the missing list of
    // NothingRead.
    EXPECT_EQ(reading_chart_keys(FullRead{{a}, {7}}), std::vector<ReadChartKey>{});
    // Without charts the second list is dropped, so {7} alone reads as nothing.
    EXPECT_EQ(reading_from_lists({}, {7}), SelectionReading{NothingRead{}});
    EXPECT_EQ(reading_from_lists({a}, {7}), (SelectionReading{FullRead{{a}, {7}}}));
    EXPECT_EQ(reading_from_lists({a}, {}), (SelectionReading{ChartsRead{{a}}}));
}

}  // namespace
}  // namespace kg::addin
