// The updater's trust and version rules: the signed feed's envelope, the
// payload's platform, brand, channel, expiry and versions, and the one
// minisign check (prehashed Ed25519) of the feed and of installer files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace kg::setup {

// A feed and its signed payload are read within these bounds (a feed is a
// few hundred bytes and a few dozen values); a downloaded feed file is read
// no further. A member named twice is refused: the signer's tools and this
// reader could each take another of the two.
inline constexpr JsonLimits kFeedLimits{16u << 20, 32, 4096, true};

struct FeedExpectation {
    std::string platform = "windows-x86_64";
    std::string brand = "korvagraph";
    std::string channel = "production";
    std::uint64_t now = 0;
};

using DottedVersion = std::vector<std::uint32_t>;

// Each returns the user's message as the error.
Result<Json> open_signed_feed(std::string_view feed_bytes, std::string_view update_key,
                              const FeedExpectation& expected);
Result<void> check_feed_payload(const Json& payload, const FeedExpectation& expected);
Result<void> verify_minisign(std::string_view message, std::string_view signature_text,
                             std::string_view update_key);

// What a prehashed signature signs: the BLAKE2b-512 digest of the message,
// taken over the message handed over in pieces as they come, so that a
// large download is never held whole.
using MinisignDigest = std::array<unsigned char, 64>;
class MinisignPrehash {
public:
    MinisignPrehash();
    ~MinisignPrehash();
    MinisignPrehash(const MinisignPrehash&) = delete;
    MinisignPrehash& operator=(const MinisignPrehash&) = delete;
    void add(std::string_view bytes);
    // Asked once, after the last piece.
    MinisignDigest digest();

private:
    struct State;
    std::unique_ptr<State> state_;
};
// verify_minisign over the message's digest: the same answers.
Result<void> verify_minisign_prehashed(const MinisignDigest& prehash, std::string_view signature_text,
                                       std::string_view update_key);
Result<std::string> decode_base64_text(std::string_view text, std::string_view name);
// Lenient: white space skipped, the first '=' ends the input, missing
// padding accepted; any other character gives "not base64".
Result<std::string> decode_base64(std::string_view text);
std::optional<DottedVersion> parse_dotted_version(std::string_view text);
// A release's version as the feed gives it: dotted numbers, and at most 64
// characters, since it names the saved setup's file. Errors: "feed version
// <version> is not dotted numbers", "feed version <version> is longer than
// 64 characters; not updating", the version shown cut at 64 bytes.
Result<void> check_release_version(std::string_view version);
// A text from the feed as a message shows it: past 64 bytes, cut there (at a
// character's start) and followed by "…".
std::string shown_feed_text(std::string_view text);
bool version_is_newer(std::string_view a, std::string_view b);

}  // namespace kg::setup
