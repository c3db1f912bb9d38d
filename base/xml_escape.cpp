/*
 * Escapes text for XML byte by byte, appending to what the output already holds. With
 * replace_unwritable set, non-ASCII bytes and forbidden controls are handled first: a sequence is
 * decoded and either copied whole or replaced by U+FFFD. The remaining bytes go through the
 * switch, where the rules choose the references.
 */
#include "base/xml_escape.h"

#include "base/utf8.h"

namespace kg {

void append_xml_escaped(std::string& out, std::string_view text, const XmlEscapeRules& rules) {
    const auto reference = [&](const char* hex, const char* decimal) {
        out += rules.decimal_references ? decimal : hex;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (rules.replace_unwritable && (byte >= 0x80 || (byte < 0x20 && !xml_can_hold(byte)))) {
            const std::size_t length = byte >= 0x80 ? utf8_sequence_length(text, i) : 0;
            std::size_t end = i;
            // A length of 0 (a control or a malformed byte) short-circuits, so next_scalar sees
            // only whole sequences; it moves end, not i.
            if (length == 0 || !xml_can_hold(next_scalar(text, end))) {
                append_utf8(out, kReplacementCharacter);
            } else {
                out.append(text.substr(i, length));
            }
            // The loop adds the last 1: U+FFFE (three bytes) moves i by 2 here and yields one
            // U+FFFD, a malformed byte moves it by 0.
            i += length == 0 ? 0 : length - 1;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (rules.quote) out += "&quot;";
                else out += c;
                break;
            case '\'':
                if (rules.apostrophe) out += "&apos;";
                else out += c;
                break;
            case '\t':
                if (rules.tab_and_line_feed) reference("&#x9;", "&#9;");
                else out += c;
                break;
            case '\n':
                if (rules.tab_and_line_feed) reference("&#xA;", "&#10;");
                else out += c;
                break;
            case '\r':
                if (rules.carriage_return) reference("&#xD;", "&#13;");
                else out += c;
                break;
            default: out += c;
        }
    }
}

std::string xml_escaped(std::string_view text, const XmlEscapeRules& rules) {
    std::string out;
    out.reserve(text.size());
    append_xml_escaped(out, text, rules);
    return out;
}

}  // namespace kg
