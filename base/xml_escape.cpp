#include "base/xml_escape.h"

namespace kg {

void append_xml_escaped(std::string& out, std::string_view text, const XmlEscapeRules& rules) {
    const auto reference = [&](const char* hex, const char* decimal) {
        out += rules.decimal_references ? decimal : hex;
    };
    for (const char c : text) {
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
