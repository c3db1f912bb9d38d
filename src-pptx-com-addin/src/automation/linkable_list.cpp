/*
 * Writes chart records as one compact text, each built by format_linkable and joined by
 * linkable_list_text with no separator, since the parentheses already mark the ends.
 */
#include "src-pptx-com-addin/src/automation/linkable_list.h"

namespace kg::addin {

namespace {
std::string quoted_field(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Escaping both characters keeps a quote inside a text from passing for its end: a"b is
        // written "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
// Present texts are always quoted, so a bare - can only mean an absent field; the text - itself
// comes out as "-".
std::string optional_field(const std::optional<std::string>& text) { return text ? quoted_field(*text) : "-"; }
}  // namespace

std::string format_scale_direction(ScaleDirection direction) { return direction == ScaleDirection::vertical ? "V" : "H"; }

std::string format_linkable(const Linkable& r) {
    return "(" + quoted_field(r.chart_ref) + "," + (r.direction ? format_scale_direction(*r.direction) : "-") + "," +
           optional_field(r.link) + "," + optional_field(r.blocked) + ")";
}

std::string linkable_list_text(const std::vector<Linkable>& list) {
    std::string out;
    for (const Linkable& r : list) out += format_linkable(r);
    return out;
}

}  // namespace kg::addin
