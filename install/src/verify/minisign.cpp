/*
 * Verifies minisign signatures and decides whether a signed update feed applies to this
 * installation. open_signed_feed decodes the payload, verifies exactly those bytes, and only then
 * parses them and checks platform, brand, channel, expiry and versions. Whole messages and files
 * read in pieces meet in verify_minisign_prehashed, which works from a BLAKE2b digest. The version
 * functions share one parser, so what counts as a version is the same in every check.
 */
#include "install/src/verify/minisign.h"

#include <sodium.h>

#include <charconv>
#include <cstring>

#include "base/base64.h"
#include "base/utf8.h"
#include "install/src/setup_system.h"

namespace kg::setup {

namespace {

// One message for a signature of the wrong form, another key's id, and a failure of either
// signature check.
constexpr std::string_view mismatch = "the minisign signature does not match; not installed";

// The lines of a minisign file (CR before LF dropped).
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // `<=` lets text that ends in a line feed yield a last empty line: "a\r\nb\n" gives "a", "b"
    // and "". Empty text gives one empty line, so callers check the count before indexing.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::string compact(const Json* value) { return value ? dump_compact(*value) : std::string("null"); }

}  // namespace

Result<std::string> decode_base64(std::string_view text) {
    auto out = base64_decode_lenient(text, {.stop_at_padding = true});
    if (!out) return failure("not base64");
    return *std::move(out);
}

// Decodes a whole minisign file that was itself wrapped in base64; the lines inside hold base64 of
// their own. `name` says in the error which input was bad.
Result<std::string> decode_base64_text(std::string_view text, std::string_view name) {
    auto bytes = decode_base64(trim_white(text));
    if (!bytes.ok()) return failure(std::string(name) + ": not base64");
    if (!is_valid_utf8(*bytes)) return failure(std::string(name) + ": not text");
    return bytes;
}

// Keeps libsodium's type out of the header, so users of the class need not include sodium.h.
struct MinisignPrehash::State {
    crypto_generichash_state hash;
};

MinisignPrehash::MinisignPrehash() : state_(std::make_unique<State>()) {
    // Picks the machine's fastest code; the digest is the same without it.
    [[maybe_unused]] const int ready = sodium_init();
    // No key is used. The output length given here must equal the one passed to
    // crypto_generichash_final, so both come from MinisignDigest.
    crypto_generichash_init(&state_->hash, nullptr, 0, std::tuple_size_v<MinisignDigest>);
}

// Defined here, where State is complete, because the unique_ptr must be able to delete it.
MinisignPrehash::~MinisignPrehash() = default;

void MinisignPrehash::add(std::string_view bytes) {
    crypto_generichash_update(&state_->hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Finalising uses up the state: no add() or second digest() may follow.
MinisignDigest MinisignPrehash::digest() {
    MinisignDigest out{};
    crypto_generichash_final(&state_->hash, out.data(), out.size());
    return out;
}

Result<void> verify_minisign(std::string_view message, std::string_view signature_text,
                             std::string_view update_key) {
    MinisignPrehash prehash;
    prehash.add(message);
    return verify_minisign_prehashed(prehash.digest(), signature_text, update_key);
}

// Checks two signatures with one key: the first over the digest, the second over the first
// signature and the comment. The inputs are tested for shape before any of their bytes are read at
// fixed offsets.
Result<void> verify_minisign_prehashed(const MinisignDigest& prehash, std::string_view signature_text,
                                       std::string_view update_key) {
    // A build without a key refuses every file here, before the signature is even looked at.
    if (trim_white(update_key).empty()) return failure("this build has no update key; updates are refused");
    if (trim_white(signature_text).empty()) return failure("the feed has no signature for this file");
    auto key_file = decode_base64_text(update_key, "update key");
    if (!key_file.ok()) return key_file.error();
    const auto key_lines = lines_of(*key_file);
    // The key is on the second line; the first is a comment and is not examined.
    auto key = key_lines.size() >= 2 ? decode_base64(key_lines[1]) : Result<std::string>(failure("no key line"));
    // The 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the public key. The later
    // reads at offsets 2 and 10 rely on this size.
    if (!key.ok() || key->size() != 42 || key->compare(0, 2, "Ed") != 0)
        return failure("update key: not a minisign public key");
    auto sig_file = decode_base64_text(signature_text, "signature");
    if (!sig_file.ok()) return sig_file.error();
    const auto sig_lines = lines_of(*sig_file);
    if (sig_lines.size() < 4 || !sig_lines[2].starts_with("trusted comment: "))
        return failure("signature: not a minisign signature");
    auto sig = decode_base64(sig_lines[1]);
    auto global = decode_base64(sig_lines[3]);
    // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature; the second
    // signature is a bare 64.
    if (!sig.ok() || sig->size() != 74 || !global.ok() || global->size() != 64)
        return failure("signature: not a minisign signature");
    // sodium_init returns 1 when the library is already set up, so only a negative value is a
    // failure.
    if (sodium_init() < 0) return failure(std::string(mismatch));
    // Only prehashed signatures ("ED"): the legacy form over the raw message is refused.
    if (sig->compare(0, 2, "ED") != 0 || sig->compare(2, 8, *key, 2, 8) != 0) return failure(std::string(mismatch));
    const auto* pk = reinterpret_cast<const unsigned char*>(key->data() + 10);
    // The digest must be BLAKE2b's full 64 bytes; another length would give a different hash, not
    // a shortened one, and no signature would match.
    static_assert(std::tuple_size_v<MinisignDigest> == crypto_generichash_BYTES_MAX);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig->data() + 10), prehash.data(),
                                    prehash.size(), pk) != 0)
        return failure(std::string(mismatch));
    // The second signature covers the 64 signature bytes followed by the comment without its
    // prefix. A changed comment, or one moved from another signature, therefore fails.
    std::string signed_comment = sig->substr(10, 64) + sig_lines[2].substr(std::string_view("trusted comment: ").size());
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                    reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                    signed_comment.size(), pk) != 0)
        return failure(std::string(mismatch));
    return {};
}

// "1.02.3" gives {1, 2, 3}. An empty part makes the whole text invalid, so "", "1." and "1..2"
// give nothing.
std::optional<DottedVersion> parse_dotted_version(std::string_view text) {
    DottedVersion parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = text.find('.', start);
        std::string_view number_text = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // One leading plus per part is accepted: "+2" reads as 2, while "++2" fails the digit test
        // below.
        if (number_text.starts_with('+')) number_text.remove_prefix(1);
        if (number_text.empty() || number_text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(number_text.data(), number_text.data() + number_text.size(), value);
        // Only digits get this far, so what fails here is a part above 4294967295.
        if (ec != std::errc() || end != number_text.data() + number_text.size()) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

namespace {
constexpr std::size_t kMaxVersionBytes = 64;
}  // namespace

std::string shown_feed_text(std::string_view text) {
    if (text.size() <= kMaxVersionBytes) return std::string(text);
    // text[keep] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves
    // back: a two-byte character at bytes 63 and 64 moves it to 63, leaving that character out
    // whole.
    std::size_t keep = kMaxVersionBytes;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    return std::string(text.substr(0, keep)) + "\u2026";
}

Result<void> check_release_version(std::string_view version) {
    if (!parse_dotted_version(version))
        return failure("feed version " + shown_feed_text(version) + " is not dotted numbers");
    if (version.size() > kMaxVersionBytes)
        return failure("feed version " + shown_feed_text(version) + " is longer than 64 characters; not updating");
    return {};
}

// False also when either text is not a version, so false does not mean "same or older"; callers
// that need that must parse first.
bool version_is_newer(std::string_view a, std::string_view b) {
    auto va = parse_dotted_version(a);
    auto vb = parse_dotted_version(b);
    if (!va || !vb) return false;
    // The shorter version is padded with zeros, so 1.2 and 1.2.0 are equal. Parts compare as
    // numbers, which makes 1.10 newer than 1.9.
    const std::size_t n = std::max(va->size(), vb->size());
    va->resize(n, 0);
    vb->resize(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        if ((*va)[i] != (*vb)[i]) return (*va)[i] > (*vb)[i];
    return false;
}

Result<void> check_feed_payload(const Json& payload, const FeedExpectation& expected) {
    // A payload that is not an object has no members, so it fails at the platform check like one
    // without a platform.
    auto member = [&](const char* name) -> const Json* {
        if (!payload.is_object()) return nullptr;
        auto it = payload.find(name);
        return it == payload.end() ? nullptr : &*it;
    };
    const std::pair<const char*, const std::string*> fixed[] = {
        {"platform", &expected.platform}, {"brand", &expected.brand}, {"channel", &expected.channel}};
    for (const auto& [name, want] : fixed) {
        const Json* v = member(name);
        if (!v || !v->is_string() || v->get<std::string>() != *want)
            return failure("the feed is signed for " + std::string(name) + " " + compact(v) + ", not " + *want +
                           "; not updating");
    }
    const Json* expires = member("expires");
    // A negative expiry is refused because the unsigned conversion below would turn -1 into a time
    // in the far future.
    if (!expires || !expires->is_number_integer() || (expires->is_number_integer() && !expires->is_number_unsigned() &&
                                                      expires->get<std::int64_t>() < 0))
        return failure("the signed feed has no expiry");
    const std::uint64_t until = expires->is_number_unsigned() ? expires->get<std::uint64_t>()
                                                               : static_cast<std::uint64_t>(expires->get<std::int64_t>());
    // The expiry second itself counts as expired. Days are rounded down: 172799 seconds late is
    // shown as 1 day, and less than 86400 as 0.
    if (expected.now >= until)
        return failure("the feed expired " + std::to_string((expected.now - until) / 86400) + " day(s) ago; not updating");
    const Json* version = member("version");
    if (!version || !version->is_string()) return failure("feed has no version");
    const std::string v = version->get<std::string>();
    if (auto checked = check_release_version(v); !checked.ok()) return checked;
    const Json* min = member("min_version");
    if (min && !min->is_null()) {
        // The parse test must stay beside the comparison, since version_is_newer also answers
        // false for text that is no version. A minimum equal to the version passes; an absent or
        // null one is not checked.
        const bool fine = min->is_string() && parse_dotted_version(min->get<std::string>()) &&
                          !version_is_newer(min->get<std::string>(), v);
        if (!fine)
            return failure("feed min_version " + shown_feed_text(compact(min)) + " is not a release at or below " + v);
    }
    return {};
}

Result<Json> open_signed_feed(std::string_view feed_bytes, std::string_view update_key,
                              const FeedExpectation& expected) {
    auto feed = parse_json(feed_bytes, kFeedLimits);
    if (!feed.ok()) return failure("feed is not JSON: " + feed.error().message);
    // Both pointers refer into `feed`, which must stay unchanged while they are in use.
    const Json* payload_text = nullptr;
    const Json* signature = nullptr;
    if (feed->is_object()) {
        auto s = feed->find("signed");
        if (s != feed->end() && s->is_object()) {
            auto p = s->find("payload");
            if (p != s->end() && p->is_string()) payload_text = &*p;
            auto g = s->find("signature");
            if (g != s->end() && g->is_string()) signature = &*g;
        }
    }
    // Only the "signed" object is read; other members of the feed have no effect on the result.
    if (!payload_text) return failure("the feed is not signed; not updating");
    auto payload_bytes = decode_base64(payload_text->get_ref<const std::string&>());
    if (!payload_bytes.ok()) return failure("the feed's signed payload: not base64");
    const std::string signature_text = signature ? signature->get<std::string>() : std::string();
    // Verification runs on the decoded bytes, before they are parsed. Parsing the same bytes
    // afterwards, without re-encoding, ensures that what was signed is what gets used.
    if (auto verified = verify_minisign(*payload_bytes, signature_text, update_key); !verified.ok())
        return failure("the feed's signature: " + verified.error().message);
    auto payload = parse_json(*payload_bytes, kFeedLimits);
    if (!payload.ok()) return failure("the feed's signed payload is not JSON: " + payload.error().message);
    if (auto checked = check_feed_payload(*payload, expected); !checked.ok()) return checked.error();
    return std::move(*payload);
}

}  // namespace kg::setup
