#include "base/unicode_case.h"

#include <algorithm>
#include <cstdint>

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace kg {

std::string unicode_full_lower(std::string_view text) {
    // ICU takes 32-bit lengths; a longer text is cut there (no caller comes near).
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length));
    s.toLower(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

}  // namespace kg
