// Text XML 1.0 cannot carry, escaped the way office files do ("_xHHHH_").
#include <charconv>

#include "platform/sim/ppt/pptx/pptx.h"

namespace kg::sim::ppt {

namespace {
// The length check comes first, so the indexing below stays within s. An escape takes exactly
// seven characters.
bool is_hex_escape(std::string_view s, std::size_t at) {
    if (at + 7 > s.size() || s[at] != '_' || s[at + 1] != 'x' || s[at + 6] != '_') return false;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const char c = s[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}
}  // namespace

// Control character 1 becomes "_x0001_". Text that already looks like an escape has its first
// underscore escaped, "_x0041_" becoming "_x005F_x0041_", so that decoding gives it back
// unchanged.
std::string encode_xml_text(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
        if (control || is_hex_escape(text, i)) {
            const unsigned v = control ? c : '_';
            out += "_x00";
            out += digits[v >> 4];
            out += digits[v & 15];
            out += '_';
            if (!control) continue;  // the literal "_" escaped; the rest follows as it is
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string decode_xml_text(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_hex_escape(text, i)) {
            unsigned v = 0;
            std::from_chars(text.data() + i + 2, text.data() + i + 6, v, 16);
            // Only values that are one byte in UTF-8 are decoded; "_x00E9_" stays as written.
            if (v < 0x80) {
                out += static_cast<char>(v);
                // With the loop's own step this skips all seven characters. The decoded character
                // is not scanned again, so "_x005F_x0041_" ends as "_x0041_".
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace kg::sim::ppt
