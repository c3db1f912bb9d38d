#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "base/utf8.h"
#include "components/model/workbook/base64.h"
#include "components/model/workbook/password.h"

namespace kg::sheet {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(LegacyPassword, EmptyPasswordHashesToTheSeed) {
    EXPECT_EQ(legacy_password_hash(""), 0xCE4B);
    const PasswordHash stored = LegacyPasswordHash{0xCE4B};
    EXPECT_TRUE(verify_protection_password(stored, "").matches);
    EXPECT_FALSE(verify_protection_password(stored, "a").matches);
}

TEST(LegacyPassword, KnownHashes) {
    // Values written by common spreadsheet programs for these passwords.
    EXPECT_EQ(legacy_password_hash("test"), 0xCBEB);
    EXPECT_EQ(legacy_password_hash("password"), 0x83AF);
}

TEST(LegacyPassword, CharacterBeyondBmpCountsAsTwoUnits) {
    // U+1F600 is D83D DE00: low bytes 0x3D and 0x00 -> high byte 0xDE.
    const std::string emoji = "\xF0\x9F\x98\x80";
    std::uint32_t h = 0;
    for (std::uint16_t unit : {std::uint16_t{0xDE}, std::uint16_t{0x3D}}) {  // last to first
        h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF);
        h ^= unit;
    }
    h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF);
    h ^= 2;
    h ^= 0xCE4B;
    EXPECT_EQ(legacy_password_hash(emoji), h);
}

TEST(IteratedPassword, MatchesItsPasswordOnly) {
    const auto salt = bytes("0123456789abcdef");
    const IteratedPasswordHash h = hash_password_iterated("Secret", salt);
    EXPECT_EQ(h.algorithm, "SHA-512");
    EXPECT_EQ(h.spin_count, 100000u);
    EXPECT_EQ(h.salt, base64_encode_bytes(salt));
    EXPECT_EQ(base64_decode(h.hash)->size(), 64u);
    EXPECT_TRUE(verify_protection_password(h, "Secret").matches);
    const PasswordCheck wrong = verify_protection_password(h, "secret");
    EXPECT_FALSE(wrong.matches);
    EXPECT_TRUE(wrong.usable());
    EXPECT_NE(hash_password_iterated("Secret", bytes("fedcba9876543210")).hash, h.hash);
}

// A verifier written by hand: SHA-256 with 3 rounds over a known salt.
IteratedPasswordHash small_verifier(const std::string& algorithm, std::uint32_t spins) {
    IteratedPasswordHash h;
    h.algorithm = algorithm;
    h.salt = base64_encode_bytes(bytes("salt"));
    h.spin_count = spins;
    return h;
}

// The iterated digest written out step by step with SHA-256.
std::vector<std::uint8_t> sha256_verifier_digest(std::string_view salt, std::u16string_view password, std::uint32_t spins) {
    std::vector<std::uint8_t> input(salt.begin(), salt.end());
    for (char16_t u : password) {
        input.push_back(static_cast<std::uint8_t>(u & 0xFF));
        input.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    std::vector<std::uint8_t> d(32);
    unsigned int len = 0;
    EVP_Digest(input.data(), input.size(), d.data(), &len, EVP_sha256(), nullptr);
    for (std::uint32_t i = 0; i < spins; ++i) {
        std::vector<std::uint8_t> round = d;
        for (int k = 0; k < 4; ++k) round.push_back(static_cast<std::uint8_t>(i >> (8 * k)));
        EVP_Digest(round.data(), round.size(), d.data(), &len, EVP_sha256(), nullptr);
    }
    return d;
}

TEST(IteratedPassword, Sha256VerifierWithAnotherSpelling) {
    IteratedPasswordHash h = small_verifier("sha_256", 3);
    h.hash = base64_encode_bytes(sha256_verifier_digest("salt", u"pw", 3));
    EXPECT_TRUE(verify_protection_password(h, "pw").matches);
    EXPECT_FALSE(verify_protection_password(h, "pW").matches);
    h.algorithm = "SHA-384";  // same digest read as another algorithm: no match
    EXPECT_FALSE(verify_protection_password(h, "pw").matches);
}

TEST(IteratedPassword, AlgorithmNamesAreNormalised) {
    // Make a SHA-256 verifier through an accepted spelling, then check others.
    IteratedPasswordHash h = small_verifier("sha_256", 3);
    // Digest unknown: the check must run (no message) and fail.
    h.hash = base64_encode_bytes(bytes("not a digest"));
    EXPECT_TRUE(verify_protection_password(h, "x").usable());
    h.algorithm = "Sha-384";
    EXPECT_TRUE(verify_protection_password(h, "x").usable());
    h.algorithm = "SHA512";
    EXPECT_EQ(verify_protection_password(h, "x").message, "passwords hashed with SHA512 aren't supported");
    h.algorithm = "SHA-1";
    EXPECT_EQ(verify_protection_password(h, "x").message, "passwords hashed with SHA-1 aren't supported");
}

TEST(IteratedPassword, DamagedAndOverlongVerifiers) {
    IteratedPasswordHash h = small_verifier("SHA-512", 10'000'001);
    h.hash = "***";
    EXPECT_EQ(verify_protection_password(h, "x").message,
              "the password uses a spin count of 10000001, more than the 10000000 allowed");
    h.algorithm = "";
    EXPECT_EQ(verify_protection_password(h, "x").message, "the stored password hash is damaged");
    h.algorithm = "SHA-512";
    h.spin_count = 1;
    EXPECT_EQ(verify_protection_password(h, "x").message, "the stored password hash is damaged");
    EXPECT_FALSE(verify_protection_password(h, "x").matches);
}

TEST(IteratedPassword, HashWithLineBreaksStillDecodes) {
    const auto salt = bytes("0123456789abcdef");
    IteratedPasswordHash h = hash_password_iterated("pw", salt);
    h.hash.insert(10, "\r\n");
    h.hash.insert(40, "\n ");
    EXPECT_TRUE(verify_protection_password(h, "pw").matches);
}

TEST(IteratedPassword, CharacterBeyondBmpIsTwoCodeUnits) {
    EXPECT_EQ(utf8_to_utf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
    const auto salt = bytes("0123456789abcdef");
    const auto h = hash_password_iterated("\xF0\x9F\x98\x80", salt);
    EXPECT_TRUE(verify_protection_password(h, "\xF0\x9F\x98\x80").matches);
    EXPECT_FALSE(verify_protection_password(h, "\xEF\xBF\xBD").matches);
}

TEST(Sha512, KnownDigestOfAbc) {
    const auto d = sha512_digest(bytes("abc"));
    EXPECT_EQ(d[0], 0xdd);
    EXPECT_EQ(d[1], 0xaf);
    EXPECT_EQ(d[63], 0x9f);
}

TEST(Base64, DecodeToleratesPaddingAndBlanks) {
    for (const char* text : {"aGk=", "aGk", "aG k=\n"}) EXPECT_EQ(base64_decode(text), bytes("hi")) << text;
    EXPECT_EQ(base64_decode("aGk*"), std::nullopt);
    EXPECT_EQ(base64_decode(""), std::vector<std::uint8_t>{});
}

TEST(Base64, EncodeRoundTrips) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(base64_encode_bytes(bytes(plain)), coded);
        EXPECT_EQ(base64_decode(coded), bytes(plain));
    }
}

}  // namespace
}  // namespace kg::sheet
