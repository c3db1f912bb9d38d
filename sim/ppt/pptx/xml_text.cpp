// Text XML 1.0 cannot carry, escaped the way office files do ("_xHHHH_").
#include <charconv>

#include "base/hex_digit.h"
#include "base/utf8.h"
#include "base/xml_escape.h"
#include "sim/ppt/pptx/pptx.h"

namespace kg::sim::ppt {

namespace {
bool is_hex_escape(std::string_view s, std::size_t at) {
    if (at + 7 > s.size() || s[at] != '_' || s[at + 1] != 'x' || s[at + 6] != '_') return false;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (!is_hex_digit(s[i])) return false;
    }
    return true;
}
}  // namespace

std::string encode_xml_text(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = next_scalar(text, i);
        // What XML cannot hold (a control, U+FFFE, U+FFFF) and the "_" of a
        // literal escape are written as escapes; a byte that is not UTF-8 is
        // left to the XML writer, which replaces it.
        const bool unwritable = c <= 0xFFFF && !xml_can_hold(c);
        if (unwritable || is_hex_escape(text, start)) {
            const unsigned v = unwritable ? unsigned(c) : unsigned('_');
            out += "_x";
            for (int shift = 12; shift >= 0; shift -= 4) out += digits[(v >> shift) & 15];
            out += '_';
            if (!unwritable) i = start + 1;  // the literal "_" escaped; the rest follows as it is
        } else {
            out.append(text.substr(start, i - start));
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
            if (v < 0x80 || (!xml_can_hold(v) && is_scalar_value(v))) {
                if (v < 0x80) out += static_cast<char>(v);
                else append_utf8(out, v);  // U+FFFE, U+FFFF
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace kg::sim::ppt
