#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/base64.h"
#include "install/src/feed.h"
#include "install/src/verify/download_checks.h"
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

// The line `index` of a minisign file, its base64 decoded and passed through
// `edit` (or replaced by `raw` text when given).
std::string with_line(std::string file, std::size_t index, std::string (*edit)(std::string),
                      const char* raw = nullptr) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < file.size(); start = end + 1) {
        end = file.find('\n', start);
        if (end == std::string::npos) end = file.size();
        lines.push_back(file.substr(start, end - start));
    }
    if (index < lines.size()) lines[index] = raw ? std::string(raw) : base64_encode(edit(*base64_decode(lines[index])));
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

TEST(Minisign, RefusesMalformedKeysAndSignatures) {
    const std::string payload = slurp(signed_data("payload-ok.json"));
    const std::string key_file = slurp(signed_data("update-test.pub"));
    const std::string sig_file = slurp(signed_data("payload-ok.json.minisig"));
    const std::string bad_key = "update key: not a minisign public key";
    const std::string bad_sig = "signature: not a minisign signature";
    auto chop = [](std::string b) { return b.substr(0, b.size() - 1); };
    auto grow = [](std::string b) { return b + "x"; };
    auto algorithm = [](std::string b) { return "Xd" + b.substr(2); };
    struct Case {
        const char* what;
        std::string key;
        std::string sig;
        std::string message;
    } cases[] = {
        {"key one byte short", with_line(key_file, 1, chop), sig_file, bad_key},
        {"key one byte long", with_line(key_file, 1, grow), sig_file, bad_key},
        {"key of another algorithm", with_line(key_file, 1, algorithm), sig_file, bad_key},
        {"key without its key line", key_file.substr(0, key_file.find('\n') + 1), sig_file, bad_key},
        {"signature one byte short", key_file, with_line(sig_file, 1, chop), bad_sig},
        {"signature one byte long", key_file, with_line(sig_file, 1, grow), bad_sig},
        {"global signature one byte short", key_file, with_line(sig_file, 3, chop), bad_sig},
        {"global signature missing", key_file, with_line(sig_file, 3, nullptr, ""), bad_sig},
        {"cut after the trusted comment", key_file,
         sig_file.substr(0, sig_file.find('\n', sig_file.find("trusted comment: ")) + 1), bad_sig},
        {"no trusted comment", key_file, with_line(sig_file, 2, nullptr, "comment: x"), bad_sig},
        {"signature of another key", key_file, with_line(sig_file, 1, [](std::string b) {
             b[2] = static_cast<char>(b[2] ^ 1);  // the key id
             return b;
         }), "the minisign signature does not match; not installed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(message_of(verify_minisign(payload, base64_encode(c.sig), base64_encode(c.key))), c.message) << c.what;
    }
}

// A download of several read pieces, its last one short, checked against
// the digest and signature the independent signer made of the same bytes:
// every piece counts towards both digests.
TEST(VerifyDownload, ADownloadOfManyPiecesVerifiesAsAWholeOne) {
    std::string bytes(3 * (std::size_t{1} << 20) + 4321, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((7 * i + (i >> 13)) % 251);
    ASSERT_GT(bytes.size() % kDownloadPieceBytes, 0u);
    ASSERT_GT(bytes.size() / kDownloadPieceBytes, 1u);
    SetupHome home;
    const std::string path = (home.root() / "setup-large.exe").string();
    const std::string sha = trim_white(slurp(signed_data("large-download.bin.sha256")));
    const ExpectedDownload expected{sha, base64_encode(slurp(signed_data("large-download.bin.minisig")))};
    auto verify = [&](const std::string& content, const ExpectedDownload& wanted) {
        write_text(path, content);
        write_text(home.stand_ins() / "authenticode.json", dump_compact(Json{{sha256_hex(content), "Korvagraph B.V."}}));
        return message_of(verify_download(home.system(), path, wanted));
    };
    EXPECT_EQ(verify(bytes, expected), "ok");
    // A byte changed in the last piece: the feed's digest no longer matches;
    // with the digest of the changed bytes, the signature does not.
    std::string changed = bytes;
    changed[changed.size() - 2] ^= 1;
    EXPECT_EQ(verify(changed, expected), "the download does not match the feed's sha256; not installed");
    EXPECT_EQ(verify(changed, {sha256_hex(changed), expected.signature}),
              "the minisign signature does not match; not installed");
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);  // refused, not waited on
    EXPECT_NE(message_of(verify_download(home.system(), path, expected)), "ok");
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
    // A password is never shown (the message goes to the update log).
    EXPECT_EQ(message_of(check_update_url("https://ann:s3cret:x@y@example.com:8443/feed")),
              "refusing a URL with credentials: https://ann:***@example.com:8443/feed");
    EXPECT_EQ(message_of(check_update_url("file:///etc/passwd")),
              "refusing file:///etc/passwd: updates come over HTTPS");
    for (const char* near_local : {"http://127.0.0.2/feed", "http://localhost.example.com/feed", "http://[::1]/feed"})
        EXPECT_FALSE(check_update_url(near_local).ok()) << near_local;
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
    for (const std::size_t digits : {63u, 65u}) {
        payload["platforms"]["windows-x86_64"]["per_user"]["sha256"] = std::string(digits, 'a');
        EXPECT_EQ(message_of(feed_offer(payload, false)), "feed's sha256 is not 64 hex digits") << digits;
    }
    payload["platforms"]["windows-x86_64"].erase("per_machine");
    EXPECT_EQ(message_of(feed_offer(payload, true)), "feed has no windows-x86_64 per_machine entry");
}

}  // namespace
}  // namespace kg::setup::test
