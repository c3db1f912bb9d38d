/*
 * Makes and checks password verifiers. New ones come from a salted SHA-512 digest that is hashed
 * again for a fixed number of rounds, with digest and salt stored as Base64. A check looks at
 * which kind of verifier is stored, recomputes the same hash from the typed password and compares
 * the results. Making and checking share iterated_digest, so a change to its byte layout would
 * stop existing verifiers from matching.
 */
#include "components/model/workbook/password.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/utf8.h"
#include "components/model/workbook/base64.h"

namespace kg::sheet {

namespace {

struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// H(salt || password as UTF-16LE), then spin_count rounds of H(D || i as LE32).
std::vector<std::uint8_t> iterated_digest(const EVP_MD* md, std::span<const std::uint8_t> salt,
                                          std::string_view password, std::uint32_t spin_count) {
    std::vector<std::uint8_t> input(salt.begin(), salt.end());
    // Each UTF-16 unit goes in low byte first, so "A" adds 41 00.
    for (char16_t u : utf8_to_utf16(password)) {
        input.push_back(static_cast<std::uint8_t>(u & 0xFF));
        input.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    const std::size_t n = static_cast<std::size_t>(EVP_MD_get_size(md));
    // Holds the digest followed by a four-byte round counter. Each round hashes the whole buffer
    // and writes the new digest over the first n bytes, leaving the counter's place alone.
    std::vector<std::uint8_t> d(n + 4);
    unsigned int len = 0;
    EVP_DigestInit_ex(ctx.get(), md, nullptr);
    EVP_DigestUpdate(ctx.get(), input.data(), input.size());
    EVP_DigestFinal_ex(ctx.get(), d.data(), &len);
    for (std::uint32_t i = 0; i < spin_count; ++i) {
        // The counter starts at 0 and is stored low byte first: round 256 gives 00 01 00 00.
        d[n] = static_cast<std::uint8_t>(i);
        d[n + 1] = static_cast<std::uint8_t>(i >> 8);
        d[n + 2] = static_cast<std::uint8_t>(i >> 16);
        d[n + 3] = static_cast<std::uint8_t>(i >> 24);
        EVP_DigestInit_ex(ctx.get(), md, nullptr);
        EVP_DigestUpdate(ctx.get(), d.data(), n + 4);
        EVP_DigestFinal_ex(ctx.get(), d.data(), &len);
    }
    // Cuts off the counter, so that the result has the digest's own length when encoded or
    // compared.
    d.resize(n);
    return d;
}

constexpr const char* kDamaged = "the stored password hash is damaged";

}  // namespace

std::array<std::uint8_t, 64> sha512_digest(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, 64> out{};
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_sha512(), nullptr);
    return out;
}

IteratedPasswordHash hash_password_iterated(std::string_view password, std::span<const std::uint8_t> salt) {
    const auto digest = iterated_digest(EVP_sha512(), salt, password, kPasswordSpinCount);
    return {"SHA-512", base64_encode_bytes(digest), base64_encode_bytes(salt), kPasswordSpinCount};
}

std::uint16_t legacy_password_hash(std::string_view password) {
    std::vector<std::uint16_t> units;
    for (char16_t u : utf8_to_utf16(password)) {
        const std::uint16_t low = u & 0xFF;
        // One byte is kept per UTF-16 unit, the high one only when the low one is zero: U+0100
        // gives 01.
        units.push_back(low != 0 ? low : static_cast<std::uint16_t>(u >> 8));
    }
    std::uint32_t h = 0;
    // Runs from the last character to the first, rotating a 15-bit value left by one before each
    // XOR. For "a", h becomes 0x61, the closing rotation gives 0xC2, the length 1 makes it 0xC3,
    // and the constant gives 0xCE88.
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF);
        h ^= *it;
    }
    h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF);
    h ^= static_cast<std::uint32_t>(units.size());
    h ^= 0xCE4B;
    return static_cast<std::uint16_t>(h & 0xFFFF);
}

PasswordCheck verify_protection_password(const PasswordHash& stored, std::string_view password) {
    if (const auto* legacy = std::get_if<LegacyPasswordHash>(&stored))
        return {legacy_password_hash(password) == legacy->value, {}};
    const auto& it = std::get<IteratedPasswordHash>(stored);
    if (it.algorithm.empty()) return {false, kDamaged};
    // Tested before any hashing, since the count comes from the stored verifier and sets how long
    // the loop runs. Exactly 10000000 is still accepted.
    if (it.spin_count > kMaxPasswordSpinCount)
        return {false, "the password uses a spin count of " + std::to_string(it.spin_count) +
                           ", more than the 10000000 allowed"};
    const auto hash = base64_decode(it.hash);
    const auto salt = base64_decode(it.salt);
    if (!hash || !salt) return {false, kDamaged};
    // Works on a copy, so the message below can show the stored spelling. "sha_512" becomes
    // "SHA-512", but "SHA512" matches nothing.
    std::string name = it.algorithm;
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '_') c = '-';
    }
    const EVP_MD* md = name == "SHA-512"   ? EVP_sha512()
                       : name == "SHA-384" ? EVP_sha384()
                       : name == "SHA-256" ? EVP_sha256()
                                           : nullptr;
    if (md == nullptr) return {false, "passwords hashed with " + it.algorithm + " aren't supported"};
    // The vectors must agree in length as well as content, so a stored hash of another length is
    // an ordinary mismatch with no message.
    return {iterated_digest(md, *salt, password, it.spin_count) == *hash, {}};
}

}  // namespace kg::sheet
