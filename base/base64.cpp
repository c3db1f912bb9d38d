/*
 * Turns bytes into Base64 digits and back by regrouping bits, three bytes to four digits. One
 * encoder serves both alphabets, and one table built from the standard alphabet serves both
 * decoders. The strict decoder works on whole groups of four and reports what is wrong and usually
 * where, while the lenient one streams digits through a small bit buffer and answers only with
 * none.
 */
#include "base/base64.h"

#include <array>
#include <cstdint>

namespace kg {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Maps a byte to its digit value, or -1. "=" is also -1, so both decoders must handle it before
// the lookup.
constexpr std::array<std::int8_t, 256> decode_table() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = decode_table();

Error invalid(std::string message) { return Error{"invalid_base64", std::move(message)}; }

// Vertical tab is not in the set, unlike in is_ascii_space, so it makes a lenient decode fail.
bool is_skipped_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

std::string encode(std::string_view bytes, const char* alphabet, bool pad) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte above 127 would otherwise extend its sign
        // and push the index past the alphabet. "Man" is 0x4D616E, giving 19, 22, 5, 46, or
        // "TWFu".
        const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 |
                                static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits, which the strict decoder insists on. "M" gives
        // "TQ==" and "Ma" gives "TWE=", or "TQ" and "TWE" without padding.
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        if (rest == 2) out += alphabet[(v >> 6) & 63];
        else if (pad) out += '=';
        if (pad) out += '=';
    }
    return out;
}

}  // namespace

std::string base64_encode(std::string_view bytes) { return encode(bytes, kAlphabet, true); }

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    return base64_encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string base64url_encode(std::string_view bytes) { return encode(bytes, kUrlAlphabet, false); }

Result<std::string> base64_decode(std::string_view text) {
    // Also keeps text[i + k] within bounds below. An empty text passes and decodes to an empty
    // string.
    if (text.size() % 4 != 0) return invalid("Base64 text length is not a multiple of 4");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                if (!last || k < 2) return invalid("misplaced Base64 padding at offset " + std::to_string(i + k));
                ++pad;
                // Padding shifts in zeros, so the real digits end up in the same bits as in a full
                // group.
                v <<= 6;
                continue;
            }
            if (pad > 0) return invalid("misplaced Base64 padding at offset " + std::to_string(i + k));
            const std::int8_t d = kDecode[static_cast<unsigned char>(c)];
            if (d < 0) return invalid("character outside the Base64 alphabet at offset " + std::to_string(i + k));
            v = v << 6 | static_cast<std::uint32_t>(d);
        }
        // Bits that belong to no output byte must be zero, so each byte string has one accepted
        // spelling: "TQ==" is "M", but "TR==" leaves 0x1000 and is refused.
        if ((pad == 1 && (v & 0xFF) != 0) || (pad == 2 && (v & 0xFFFF) != 0))
            return invalid("non-zero Base64 padding bits");
        out += static_cast<char>(v >> 16);
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

std::optional<std::string> base64_decode_lenient(std::string_view text, LenientBase64 rules) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int held = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (is_skipped_space(c)) continue;
        if (c == '=') {
            // Text after this "=" is not even checked. Without the rule, the bits run on across
            // the padding.
            if (rules.stop_at_padding) break;
            continue;
        }
        int d = kDecode[static_cast<unsigned char>(c)];
        if (d < 0 && rules.url_digits) d = c == '-' ? 62 : c == '_' ? 63 : -1;
        if (d < 0) return std::nullopt;
        ++digits;
        // At most 12 bits are in use here, 6 left over and 6 new, so the mask loses nothing
        // needed.
        bits = (bits << 6 | static_cast<std::uint32_t>(d)) & 0xFFFF;
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    // A single digit holds six bits, too few for a byte. Without this rule "TWFuT" decodes to
    // "Man".
    if (rules.refuse_lone_digit && digits % 4 == 1) return std::nullopt;
    return out;
}

}  // namespace kg
