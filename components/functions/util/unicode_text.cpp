#include "components/functions/util/unicode_text.h"

#include <unicode/uchar.h>

#include "base/ascii_text.h"

namespace kg::sheet::unicode {

// Outside a language context the only character whose full lower-case
// mapping is longer than one character is U+0130 (capital I with dot above),
// which lowers to "i" followed by U+0307; every other mapping is the simple one.
void append_lower(std::u32string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(ascii_lower(cp));
    } else if (cp == 0x130) {
        out.push_back(U'i');
        out.push_back(0x307);
    } else {
        out.push_back(static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp))));
    }
}

char32_t lower_first(char32_t cp) {
    if (cp < 0x80) return ascii_lower(cp);
    if (cp == 0x130) return U'i';
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
}

std::u32string lower_code_points(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) append_lower(out, next_scalar(text, pos));
    return out;
}

}  // namespace kg::sheet::unicode
