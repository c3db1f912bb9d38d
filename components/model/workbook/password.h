// Protection password verifiers. The model never keeps a password, only a
// verifier: the 16-bit legacy hash of old spreadsheet files, or an iterated,
// salted digest (ECMA-376 agile password hashing).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kg::sheet {

struct LegacyPasswordHash {
    std::uint16_t value = 0;
    friend bool operator==(const LegacyPasswordHash&, const LegacyPasswordHash&) = default;
};

struct IteratedPasswordHash {
    std::string algorithm;  // "SHA-512", "SHA-384" or "SHA-256" (case and "_" tolerated)
    std::string hash;       // Base64 of the digest
    std::string salt;       // Base64 of the salt bytes
    std::uint32_t spin_count = 0;
    friend bool operator==(const IteratedPasswordHash&, const IteratedPasswordHash&) = default;
};

using PasswordHash = std::variant<LegacyPasswordHash, IteratedPasswordHash>;

// Rounds a stored verifier may ask for; more is refused rather than hashed.
inline constexpr std::uint32_t kMaxPasswordSpinCount = 10'000'000;
// Rounds of the verifiers this program makes.
inline constexpr std::uint32_t kPasswordSpinCount = 100'000;

// SHA-512 with kPasswordSpinCount rounds over the given salt.
IteratedPasswordHash hash_password_iterated(std::string_view password, std::span<const std::uint8_t> salt);

// Outcome of a check: `message` is set when the stored verifier cannot be
// used (damaged, unsupported algorithm, too many rounds); a damaged verifier
// never matches.
struct PasswordCheck {
    bool matches = false;
    std::string message;
    bool usable() const { return message.empty(); }
};
PasswordCheck verify_protection_password(const PasswordHash& stored, std::string_view password);

// The legacy 16-bit hash; the empty password hashes to 0xCE4B.
std::uint16_t legacy_password_hash(std::string_view password);

std::array<std::uint8_t, 64> sha512_digest(std::span<const std::uint8_t> bytes);

}  // namespace kg::sheet
