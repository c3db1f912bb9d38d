/*
 * Decodes the first UTF-8 character of a text and classifies it, by plain range checks for ASCII
 * and by ICU's character properties above that. Both tests refuse empty text before decoding and
 * never accept U+FFFD.
 */
#include "components/model/workbook/name_starts.h"

#include <unicode/uchar.h>

#include "base/utf8.h"

namespace kg::sheet {
namespace {

constexpr char32_t kNameStartsReplacement = 0xFFFD;

char32_t name_starts_first(std::string_view text) {
    std::size_t pos = 0;
    return kg::next_scalar(text, pos);
}

}  // namespace

bool starts_like_name(std::string_view text) {
    if (text.empty()) return false;
    const char32_t c = name_starts_first(text);
    if (c == '_' || c == '\\') return true;
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return c != kNameStartsReplacement && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool starts_alphanumeric(std::string_view text) {
    if (text.empty()) return false;
    const char32_t c = name_starts_first(text);
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c == kNameStartsReplacement) return false;
    const auto u = static_cast<UChar32>(c);
    // The N mask takes in every numeric category, not just decimal digits, so "²" and "Ⅷ" pass as
    // well as "٣".
    return u_hasBinaryProperty(u, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(u) & U_GC_N_MASK) != 0;
}

}  // namespace kg::sheet
