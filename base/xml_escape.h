// The program's one XML escape. Every form writes '&', '<' and '>' as
// "&amp;", "&lt;" and "&gt;"; the rules say what else becomes a reference.
// The writers differ on purpose and each keeps its bytes: the package writer
// escapes quotes and line breaks only in attributes and writes hexadecimal
// character references, the fixed presentation parts escape every quote and
// white-space control with decimal references, the SVG writer escapes both
// quotes everywhere, and chart text markup escapes only the three.
//
// A character XML 1.0 cannot hold at all (a C0 control other than tab, line
// feed and carriage return; U+FFFE, U+FFFF; a byte that is not UTF-8) has no
// reference either: a writer whose file must always read again replaces it
// (`replace_unwritable`), after escaping what it can keep in its own way (the
// presentation files' "_xHHHH_" text escape).
#pragma once

#include <string>
#include <string_view>

namespace kg {

struct XmlEscapeRules {
    bool quote = false;            // '"' as "&quot;"
    bool apostrophe = false;       // '\'' as "&apos;"
    bool tab_and_line_feed = false;  // '\t' and '\n' as character references (kept through
                                     // an attribute's white-space normalisation)
    bool carriage_return = false;  // '\r' as a character reference (a reader turns a bare one into '\n')
    bool decimal_references = false;  // "&#9;" rather than "&#x9;"
    bool replace_unwritable = false;  // a character XML cannot hold as U+FFFD
};

// Whether XML 1.0 can hold the character (its Char production).
constexpr bool xml_can_hold(char32_t c) {
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// & < > only: text inside a markup string.
inline constexpr XmlEscapeRules kXmlEscapeMarkup{};
// Element text of a written package: '\r' survives reading, and the package
// always reads.
inline constexpr XmlEscapeRules kXmlEscapeText{.carriage_return = true, .replace_unwritable = true};
// A double-quoted attribute of a written package: white space survives the
// attribute's normalisation.
inline constexpr XmlEscapeRules kXmlEscapeAttribute{
    .quote = true, .tab_and_line_feed = true, .carriage_return = true, .replace_unwritable = true};

void append_xml_escaped(std::string& out, std::string_view text, const XmlEscapeRules& rules);
std::string xml_escaped(std::string_view text, const XmlEscapeRules& rules);

}  // namespace kg
