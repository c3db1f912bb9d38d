/*
 * Turns parsed XML into typed values and program values back into XML text. The queries match
 * names without their prefix, and the typed readers build on them, giving "none" for a missing
 * attribute and a malformed value alike. On the writing side there are two layers of escaping:
 * "_xHHHH_" for characters XML can't carry, then the ordinary markup entities, and
 * write_text_element applies them in that order. Numbers have two writers that must give the same
 * text, one returning a string and one appending to a buffer.
 */
#include "formats/xlsx/xml_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/ascii_text.h"
#include "base/hex_digit.h"
#include "base/number_text.h"
#include "base/utf8.h"
#include "formats/xlsx/package.h"

namespace kg::formats::xlsx {

std::string_view local_name(std::string_view qualified) {
    const auto colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// Returns the first attribute whose local name matches, so "x:b" and "b" both answer to "b". The
// view points at the stored value and must not outlive it.
std::optional<std::string_view> xml_attr(const opc::XmlNode& element, std::string_view name) {
    for (const auto& [k, v] : element.attributes) {
        // Namespace declarations must be skipped: the local name of "xmlns:r" is "r", which would
        // hide a real attribute of that name.
        if (k == "xmlns" || k.starts_with("xmlns:")) continue;
        if (local_name(k) == name) return std::string_view(v);
    }
    return std::nullopt;
}

// The pointer leads into the element's own children, so it holds only while they stay in place.
// Null when there is no such child.
const opc::XmlNode* xml_child(const opc::XmlNode& element, std::string_view name) {
    for (const auto& c : element.children)
        if (c.is_element() && local_name(c.name) == name) return &c;
    return nullptr;
}

std::vector<const opc::XmlNode*> xml_children(const opc::XmlNode& element, std::string_view name) {
    std::vector<const opc::XmlNode*> out;
    for (const auto& c : element.children)
        if (c.is_element() && local_name(c.name) == name) out.push_back(&c);
    return out;
}

// Only the first child of that name is asked: if it has no `val`, the result is none even when a
// later one has it.
std::optional<std::string_view> xml_child_val(const opc::XmlNode& element, std::string_view name) {
    const opc::XmlNode* c = xml_child(element, name);
    return c != nullptr ? xml_attr(*c, "val") : std::nullopt;
}

// Text inside child elements is not included.
std::string xml_text(const opc::XmlNode& element) {
    std::string out;
    for (const auto& c : element.children)
        if (!c.is_element()) out += c.text;
    return out;
}

namespace {

std::optional<std::string_view> trimmed_attr(const opc::XmlNode& element, std::string_view name) {
    auto v = xml_attr(element, name);
    if (!v) return std::nullopt;
    return trim_ascii_space(*v);
}


// "_xHHHH_" at `i`: the code point, or none.
std::optional<char32_t> ooxml_escape_at(std::string_view s, std::size_t i) {
    // The escape takes 7 characters: "_x", four digits at i + 2 to i + 5, and the closing
    // underscore at i + 6. Testing the length first keeps the indexing in range.
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return std::nullopt;
    const std::optional<std::uint32_t> v = hex_uint32(s.substr(i + 2, 4));
    if (!v) return std::nullopt;
    return static_cast<char32_t>(*v);
}

// The next code point of UTF-8 text (the program's one decoder).
char32_t next_code_point(std::string_view s, std::size_t& i) { return next_scalar(s, i); }

// The control characters and noncharacters that XML 1.0 does not allow, not even as character
// references.
bool xml_forbidden(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

// Shared by attribute and text escaping. Text that needs no change is found by a quick scan and
// copied in one go; the rest is handled code point by code point.
void append_escaped(std::string& out, std::string_view text, bool attribute) {
    // Printable ASCII without markup (most texts: formulas, names) as it stands.
    bool plain = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Anything beyond printable ASCII also leaves the quick path, because it must be decoded
        // to find FFFE and FFFF.
        if (u < 0x20 || u > 0x7E || c == '&' || c == '<' || c == '>' || (attribute && c == '"')) {
            plain = false;
            break;
        }
    }
    if (plain) {
        out.append(text);
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t c = next_code_point(text, i);
        // Forbidden characters are dropped without a trace. A caller that must keep them has to
        // run escape_ooxml_string first.
        if (xml_forbidden(c)) continue;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        // XML readers turn raw tabs and line breaks in attribute values into spaces, so there they
        // are written as character references.
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\r': out += attribute ? "&#13;" : "\r"; break;
        // Copies the source bytes of the code point instead of encoding it again.
        default: out.append(text.substr(start, i - start));
        }
    }
}

std::string escape_common(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    append_escaped(out, text, attribute);
    return out;
}

}  // namespace

std::optional<bool> parse_xml_bool(std::string_view v) {
    v = trim_ascii_space(v);
    if (v == "1" || v == "t" || v == "true" || v == "on") return true;
    if (v == "0" || v == "f" || v == "false" || v == "off") return false;
    return std::nullopt;
}

// The whole trimmed value must be digits after an optional plus: "+42" gives 42, while "42px",
// "-0" and 4294967296 give none.
std::optional<std::uint32_t> parse_xml_u32(std::string_view s) {
    s = trim_ascii_space(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    std::uint32_t out = 0;
    // from_chars does not take a leading plus, which is why it was removed above. It stops at the
    // first non-digit, so the end pointer must be checked as well as the error.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return out;
}

std::optional<bool> xml_attr_bool(const opc::XmlNode& element, std::string_view name) {
    auto v = xml_attr(element, name);
    return v ? parse_xml_bool(*v) : std::nullopt;
}

std::optional<std::uint32_t> xml_attr_u32(const opc::XmlNode& element, std::string_view name) {
    auto v = xml_attr(element, name);
    return v ? parse_xml_u32(*v) : std::nullopt;
}

std::optional<std::int64_t> xml_attr_i64(const opc::XmlNode& element, std::string_view name) {
    auto v = trimmed_attr(element, name);
    if (!v) return std::nullopt;
    std::string_view s = *v;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    // Index of the first digit. A lone "-" has nothing there and is refused by the length test.
    const std::size_t digits_at = s.front() == '-' ? 1 : 0;
    if (s.size() <= digits_at || s[digits_at] < '0' || s[digits_at] > '9') return std::nullopt;
    std::int64_t out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return out;
}

std::optional<double> parse_xml_f64(std::string_view s) {
    s = trim_ascii_space(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Keeps out words that from_chars would read as numbers, such as "inf" and "nan".
    if (s.empty() || !(s.front() == '-' || s.front() == '.' || (s.front() >= '0' && s.front() <= '9')))
        return std::nullopt;
    double out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    // The finite test is still needed for "-inf", which gets past the first-character test by its
    // minus sign. Values out of range fail through `ec`.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}

std::optional<double> xml_attr_f64(const opc::XmlNode& element, std::string_view name) {
    auto v = xml_attr(element, name);
    return v ? parse_xml_f64(*v) : std::nullopt;
}

// Decodes in a single pass over the source, so decoded output is not examined again:
// "_x005F_x0041_" becomes "_x0041_", the reverse of escape_ooxml_string.
std::string unescape_ooxml_string(std::string_view text) {
    // Most strings hold no escape, and without "_x" there can be none.
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Surrogates are left as literal text, since UTF-8 has no encoding for them.
        if (auto c = ooxml_escape_at(text, i); c && !(*c >= 0xD800 && *c <= 0xDFFF)) {
            append_utf8(out, *c);
            i += 7;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Takes `t` children and the `t` of `r` children in document order. Other elements, such as `rPh`,
// add nothing.
std::string shared_string_item_text(const opc::XmlNode& item) {
    std::string out;
    for (const auto& c : item.children) {
        if (!c.is_element()) continue;
        const auto n = local_name(c.name);
        if (n == "t") {
            out += xml_text(c);
        } else if (n == "r") {
            for (const opc::XmlNode* t : xml_children(c, "t")) out += xml_text(*t);
        }
    }
    return unescape_ooxml_string(out);
}

std::string escape_xml_attr(std::string_view text) { return escape_common(text, true); }
std::string escape_xml_text(std::string_view text) { return escape_common(text, false); }
void append_xml_text(std::string& out, std::string_view text) { append_escaped(out, text, false); }

// Must undo exactly under unescape_ooxml_string, so text that already looks like an escape is
// guarded as well as the characters XML can't hold.
std::string escape_ooxml_string(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        if (ooxml_escape_at(text, i)) {
            out += "_x005F_";
            // Only the underscore is consumed. "_x0041_" yields "_x005F_" here, and "x0041_" is
            // then copied by the following rounds.
            ++i;
            continue;
        }
        const char32_t c = next_code_point(text, i);
        // A carriage return too: XML reading turns a raw one into a line feed.
        // DEL and the C1 controls are characters XML holds: written as they
        // are, since other readers (Calc) show the escape literally.
        const bool escaped = c != '\t' && c != '\n' && (c < 0x20 || c == 0xFFFE || c == 0xFFFF);
        if (escaped) {
            // Exactly enough: the escaped characters go no higher than FFFF, so the text is 7
            // characters plus the terminating null.
            char buf[8];
            std::snprintf(buf, sizeof buf, "_x%04X_", static_cast<unsigned>(c));
            out += buf;
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

// Looks at the text before escaping. A tab or carriage return inside does not call for the
// attribute, but either one at an end does.
bool text_needs_space_preserve(std::string_view text) {
    auto edge_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() &&
           (edge_space(text.front()) || edge_space(text.back()) || text.find('\n') != std::string_view::npos);
}

std::string write_text_element(std::string_view text, std::string_view element) {
    std::string out = "<";
    out += element;
    if (text_needs_space_preserve(text)) out += " xml:space=\"preserve\"";
    out += '>';
    // The order matters: escape_xml_text drops control characters, so they must have become
    // "_xHHHH_" before it runs.
    out += escape_xml_text(escape_ooxml_string(text));
    out += "</";
    out += element;
    out += '>';
    return out;
}

// Works through the cases in order: not finite, whole and below 1e15, exponent form, plain
// decimal. Zero is taken by the whole-number case and so does not reach the "below 1e-4" test.
std::string format_xml_number(double x) {
    if (!std::isfinite(x)) return "0";
    // The bound comes with the cast: below 1e15 the value fits a long long and is exact. Negative
    // zero comes out as "0".
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
        char buf[32];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
        (void)ec;
        return std::string(buf, p);
    }
    char buf[64];
    const double ax = std::fabs(x);
    if (ax >= 1e16 || ax < 1e-4) {
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
        (void)ec;
        std::string s(buf, p);  // "2.5e-05"
        const auto e = s.find('e');
        std::string mant = s.substr(0, e);
        int exp = 0;
        // from_chars refuses a leading plus, so it is stepped over. Reading the exponent as a
        // number also drops its padding: "2.5e-05" becomes "2.5E-5" and "1e+16" becomes "1E16".
        std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
        return mant + "E" + std::to_string(exp);
    }
    std::string s = plain_decimal(x);
    // Reached by whole numbers from 1e15 up to 1e16, as in "1000000000000000.0".
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

// Any change to the format must be made here and in format_xml_number together, since the tests
// compare the two.
void append_xml_number(std::string& out, double x) {
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15) {
        char buf[32];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x)).ptr);
        return;
    }
    const double ax = std::fabs(x);
    // NaN needs the explicit finite test, because it compares false with both bounds.
    if (!std::isfinite(x) || ax >= 1e16 || ax < 1e-4) {
        out += format_xml_number(x);
        return;
    }
    // The plain form of the shortest round trip, as format_xml_number writes
    // it, straight into `out`: a sheet has a million of these. The shortest
    // form is that plain form where it is written without an exponent and
    // with a point (a whole number has ".0" after it here).
    char buf[64];
    {
        char* const end = std::to_chars(buf, buf + sizeof buf, x).ptr;
        // 0.0001 comes from to_chars as "1e-04" and fails the first test; 1000000000000001 comes
        // without a point and fails the second. Both go on to the slower path below.
        if (std::find(buf, end, 'e') == end && std::find(buf, end, '.') != end) {
            out.append(buf, end);
            return;
        }
    }
    const std::size_t start = out.size();
    append_plain_decimal(out, x);
    // The search begins at `start`, since a point in text already in `out` would otherwise hide
    // that this number has none.
    if (out.find('.', start) == std::string::npos) out += ".0";
}

// Three outcomes: an error, an empty optional when the part is missing, or the parsed root.
// Callers must check both layers before using the node.
Result<std::optional<opc::XmlNode>, SpreadsheetFileError> read_xml_part(const ZipPackage& package,
                                                                        std::string_view name) {
    auto bytes = package.read_part(name);
    if (!bytes) return bytes.error();
    if (!bytes->has_value()) return std::optional<opc::XmlNode>();
    auto root = opc::parse_xml(**bytes, xml_part_limits());
    if (!root) return SpreadsheetFileError{FileErrorKind::Xml, std::string(name) + ": " + root.error().message};
    return std::optional<opc::XmlNode>(std::move(*root));
}

}  // namespace kg::formats::xlsx
