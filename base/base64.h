// The program's one Base64 codec (RFC 4648): the standard alphabet with "="
// padding for screenshots, pictures, hashes and other binary payloads inside
// JSON and XML texts; the URL alphabet without padding for the sign-in
// exchange. Decoding is strict (the one exact form, for our own payloads) or
// lenient (the forms other programs write: white space anywhere, padding
// optional).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kg {

std::string base64_encode(std::string_view bytes);
std::string base64_encode(std::span<const std::uint8_t> bytes);
// The URL and file name alphabet ("-" and "_" for "+" and "/"), no padding.
std::string base64url_encode(std::string_view bytes);

// Errors: "invalid_base64" for a character outside the alphabet, a length
// that is not a multiple of four, misplaced padding or non-zero padding bits.
// ASCII white space is not allowed either.
Result<std::string> base64_decode(std::string_view text);

// What a lenient decode takes besides the standard digits. Tab, line feed,
// form feed, carriage return and blank are always skipped wherever they
// stand, and bits left over after the last whole byte are dropped.
struct LenientBase64 {
    bool url_digits = false;         // "-" and "_" read as "+" and "/"
    bool stop_at_padding = false;    // the first "=" ends the text (else "=" is skipped anywhere)
    bool refuse_lone_digit = false;  // a last group of a single digit makes the text malformed
};
// None when the text holds any other character (or a lone last digit the
// rules refuse).
std::optional<std::string> base64_decode_lenient(std::string_view text, LenientBase64 rules = {});

}  // namespace kg
