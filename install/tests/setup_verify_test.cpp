#include <gtest/gtest.h>

#include "base/base64.h"
#include "install/src/feed.h"
#include "install/src/verify/minisign.h"
#include "install/tests/setup_home.h"

namespace kg::setup::test {
namespace {

template <class T>
std::string message_of(const Result<T>& r) {
    return r.ok() ? std::string("ok") : r.error().message;
}

std::string key() { return base64_encode(slurp(signed_data("update-test.pub"))); }

TEST(Minisign, VerifiesSignaturesOfTheIndependentSigner) {
    const std::string payload = slurp(signed_data("payload-ok.json"));
    const std::string sig = base64_encode(slurp(signed_data("payload-ok.json.minisig")));
    EXPECT_TRUE(verify_minisign(payload, sig, key()).ok());
    // Base64 broken into lines and without padding still reads.
    std::string wrapped;
    for (std::size_t i = 0; i < sig.size(); ++i) wrapped += (i % 60 == 59 ? "\n" : "") + std::string(1, sig[i]);
    while (wrapped.back() == '=') wrapped.pop_back();
    EXPECT_TRUE(verify_minisign(payload, wrapped, key()).ok());
    const std::string mismatch = "the minisign signature does not match; not installed";
    EXPECT_EQ(message_of(verify_minisign(payload + " ", sig, key())), mismatch);
    EXPECT_EQ(message_of(verify_minisign(payload, base64_encode(slurp(signed_data("payload-ok.json.legacy.minisig"))), key())), mismatch);
    EXPECT_EQ(message_of(verify_minisign(payload, sig, base64_encode(slurp(signed_data("other-test.pub"))))),
              mismatch);
    EXPECT_EQ(message_of(verify_minisign(payload, "", key())), "the feed has no signature for this file");
    EXPECT_EQ(message_of(verify_minisign(payload, sig, "")), "this build has no update key; updates are refused");
    EXPECT_EQ(message_of(verify_minisign(payload, "!!", key())), "signature: not base64");
    EXPECT_EQ(message_of(verify_minisign(payload, base64_encode("\xFF\xFE"), key())), "signature: not text");
    EXPECT_EQ(message_of(verify_minisign(payload, sig, "k%y")), "update key: not base64");
    // A changed trusted comment breaks the global signature.
    std::string file = slurp(signed_data("payload-ok.json.minisig"));
    file.replace(file.find("\ntrusted comment: ") + 18, 4, "FEED");
    EXPECT_EQ(message_of(verify_minisign(payload, base64_encode(file), key())), mismatch);
}

TEST(Versions, CompareAsDottedNumbers) {
    EXPECT_TRUE(version_is_newer("1.9.16", "1.9.9"));
    EXPECT_TRUE(version_is_newer("1.10", "1.9.16"));
    EXPECT_FALSE(version_is_newer("2.0", "2.0.0"));
    EXPECT_FALSE(version_is_newer("2.0.0", "2.0"));
    EXPECT_EQ(parse_dotted_version("01.2"), (DottedVersion{1, 2}));
    EXPECT_EQ(parse_dotted_version("+1.2"), (DottedVersion{1, 2}));
    for (const char* bad : {"1..2", "1.2.", ".1", "a1", "", "1.-2", "1. 2", "4294967296"})
        EXPECT_FALSE(parse_dotted_version(bad)) << bad;
    EXPECT_EQ(parse_dotted_version("4294967295"), (DottedVersion{4294967295u}));
}

TEST(FeedPayload, HoldsThePayloadToThisBuild) {
    FeedExpectation expected;
    expected.now = 1000;
    Json ok = Json::parse(R"({"platform":"windows-x86_64","brand":"korvagraph","channel":"production",
                              "expires":5000,"version":"1.9.17"})");
    EXPECT_TRUE(check_feed_payload(ok, expected).ok());
    struct Case {
        const char* change;
        std::string message;
    } cases[] = {
        {R"({"brand":null})", "the feed is signed for brand null, not korvagraph; not updating"},
        {R"({"channel":"beta"})", "the feed is signed for channel \"beta\", not production; not updating"},
        {R"({"expires":5000.0})", "the signed feed has no expiry"},
        {R"({"expires":-1})", "the signed feed has no expiry"},
        {R"({"expires":"5000"})", "the signed feed has no expiry"},
        {R"({"expires":1000})", "the feed expired 0 day(s) ago; not updating"},
        {R"({"version":17})", "feed has no version"},
        {R"({"version":"1.x"})", "feed version 1.x is not dotted numbers"},
        {R"({"min_version":"1.9.18"})", "feed min_version \"1.9.18\" is not a release at or below 1.9.17"},
        {R"({"min_version":1})", "feed min_version 1 is not a release at or below 1.9.17"},
    };
    for (const Case& c : cases) {
        Json payload = ok;
        payload.merge_patch(Json::parse(c.change));
        if (std::string_view(c.change) == R"({"brand":null})") payload.erase("brand");
        auto checked = check_feed_payload(payload, expected);
        ASSERT_FALSE(checked.ok()) << c.change;
        EXPECT_EQ(checked.error().message, c.message);
    }
    Json same = ok;
    same["min_version"] = "1.9.17";
    EXPECT_TRUE(check_feed_payload(same, expected).ok());
}

TEST(FeedUrl, AcceptsHttpsAndLocalHttpOnly) {
    EXPECT_EQ(*check_update_url("HTTPS://Downloads.Example.com:8443/x"), "downloads.example.com");
    EXPECT_EQ(*check_update_url("http://localhost:8080/feed"), "localhost");
    EXPECT_EQ(*check_update_url("http://127.0.0.1/feed"), "127.0.0.1");
    EXPECT_EQ(message_of(check_update_url("http://example.com/feed")),
              "refusing http://example.com/feed: updates come over HTTPS");
    EXPECT_EQ(message_of(check_update_url("https:///feed")), "refusing https:///feed: updates come over HTTPS");
    EXPECT_EQ(message_of(check_update_url("example.com/feed")), "not a URL: example.com/feed");
    EXPECT_EQ(message_of(check_update_url("https://user@example.com/")),
              "refusing a URL with credentials: https://user@example.com/");
    EXPECT_EQ(message_of(check_update_url("file:///etc/passwd")),
              "refusing file:///etc/passwd: updates come over HTTPS");
}

TEST(FeedOffer, ReadsTheEntryOfTheScope) {
    Json payload = Json::parse(slurp(signed_data("payload-ok.json")));
    auto offer = feed_offer(payload, false);
    ASSERT_TRUE(offer.ok());
    EXPECT_EQ(offer->url, "http://127.0.0.1/kg/setup-1.9.17.exe");
    payload["platforms"]["windows-x86_64"]["per_user"]["sha256"] = std::string(64, 'A');
    EXPECT_EQ(feed_offer(payload, false)->sha256, std::string(64, 'a'));
    payload["platforms"]["windows-x86_64"]["per_user"]["sha256"] = std::string(63, 'a') + "g";
    EXPECT_EQ(message_of(feed_offer(payload, false)), "feed's sha256 is not 64 hex digits");
    payload["platforms"]["windows-x86_64"].erase("per_machine");
    EXPECT_EQ(message_of(feed_offer(payload, true)), "feed has no windows-x86_64 per_machine entry");
}

}  // namespace
}  // namespace kg::setup::test
