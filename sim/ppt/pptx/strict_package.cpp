/*
 * Turns a Strict Open XML package into its Transitional form in place. The root relationships
 * decide whether a package is Strict, and any other is left untouched. The conversion edits the
 * raw text of the XML and relationship parts instead of parsing them: namespaces first, then the
 * conformance mark, then percentage values. Parts that come out unchanged are not written back.
 */
#include "sim/ppt/pptx/strict_package.h"

#include <array>
#include <string_view>
#include <utility>

#include "base/unicode_text.h"

namespace kg::sim::ppt::pptx {

namespace {

// Serves both as the test for a Strict package and as an entry in the table below.
constexpr std::string_view kStrictRelationships = "http://purl.oclc.org/ooxml/officeDocument/relationships";

// Strict namespace -> transitional namespace; longer names before their
// prefixes ("drawingml/chartDrawing" before "drawingml/chart").
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kStrictNamespaces = {{
    {"http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships/customProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties"},
    {kStrictRelationships, "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"http://purl.oclc.org/ooxml/presentationml/main", "http://schemas.openxmlformats.org/presentationml/2006/main"},
    {"http://purl.oclc.org/ooxml/drawingml/main", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"http://purl.oclc.org/ooxml/drawingml/chartDrawing", "http://schemas.openxmlformats.org/drawingml/2006/chartDrawing"},
    {"http://purl.oclc.org/ooxml/drawingml/chart", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"http://purl.oclc.org/ooxml/drawingml/diagram", "http://schemas.openxmlformats.org/drawingml/2006/diagram"},
    {"http://purl.oclc.org/ooxml/drawingml/picture", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"http://purl.oclc.org/ooxml/drawingml/lockedCanvas", "http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas"},
    {"http://purl.oclc.org/ooxml/drawingml/compatibility", "http://schemas.openxmlformats.org/drawingml/2006/compatibility"},
    {"http://purl.oclc.org/ooxml/officeDocument/extendedProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
    {"http://purl.oclc.org/ooxml/officeDocument/customProperties",
     "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
    {"http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes",
     "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"},
    {"http://purl.oclc.org/ooxml/officeDocument/math", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"http://purl.oclc.org/ooxml/officeDocument/sharedTypes",
     "http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes"},
    {"http://purl.oclc.org/ooxml/spreadsheetml/main", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
}};

// DrawingML attributes whose Strict values are percentages ("50%") where
// the transitional ones are thousandths of a percent (50000).
constexpr std::array<std::string_view, 10> kStrictPercentAttributes = {"val", "pos", "l", "t", "r", "b",
                                                                  "sx", "sy", "kx", "ky"};

// ` val="50%"` -> ` val="50000"` (and "12.5%" -> "12500") for the
// attributes above; other values stay as written.
void strict_percents_to_thousandths(std::string& text) {
    // Scans for each =" and copies the text across piece by piece. Everything before i is already
    // in out, so a break at any point loses nothing: the rest is appended after the loop.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t q = text.find("=\"", i);
        if (q == std::string::npos) break;
        // Walks back to the white space before the name. A prefix stays part of it, so a:val does
        // not match val.
        std::size_t name_start = q;
        while (name_start > 0 && text[name_start - 1] != ' ' && text[name_start - 1] != '\t' &&
               text[name_start - 1] != '\n' && text[name_start - 1] != '\r')
            --name_start;
        const std::string_view name(text.data() + name_start, q - name_start);
        const std::size_t close = text.find('"', q + 2);
        // With no closing quote there is no complete value, and the remaining text is kept as it
        // is.
        if (close == std::string::npos) break;
        const std::string_view value(text.data() + q + 2, close - q - 2);
        out.append(text, i, q + 2 - i);
        bool known = false;
        for (std::string_view a : kStrictPercentAttributes) known = known || a == name;
        std::string converted;
        // At least two characters means something stands before the percent sign, so number is
        // never empty and front() is valid.
        if (known && value.size() >= 2 && value.size() <= 24 && value.back() == '%') {
            // Digits with at most three decimals: thousandths are exact.
            const std::string_view number = value.substr(0, value.size() - 1);
            const bool negative = number.front() == '-';
            const std::string_view body = negative ? number.substr(1) : number;
            const std::size_t dot = body.find('.');
            // Without a dot, substr takes the whole body, as dot is then npos.
            const std::string_view whole = body.substr(0, dot);
            const std::string_view fraction = dot == std::string_view::npos ? "" : body.substr(dot + 1);
            auto digits = [](std::string_view s) {
                for (char c : s)
                    if (c < '0' || c > '9') return false;
                return true;
            };
            // A value with more than three decimals, or with none before the dot, stays as
            // written. "50.%" passes, since an empty fraction counts as digits.
            if (!whole.empty() && digits(whole) && digits(fraction) && fraction.size() <= 3) {
                converted = negative ? "-" : "";
                // Joining the digits and padding the fraction to three places multiplies by 1000
                // without any floating point: "-7.25" becomes "-7250".
                converted += std::string(whole) + std::string(fraction) + std::string(3 - fraction.size(), '0');
                // Drops leading zeros but keeps the last digit: "0.5%" goes from "0500" to "500",
                // and "0%" from "0000" to "0". With a minus sign the digits start at index 1.
                while (converted.size() > (negative ? 2u : 1u) && converted[negative ? 1 : 0] == '0')
                    converted.erase(negative ? 1 : 0, 1);
            }
        }
        // A converted value has at least one digit, so an empty string can only mean that nothing
        // was converted.
        out += converted.empty() ? std::string(value) : converted;
        out += '"';
        i = close + 1;
    }
    out.append(text, i, std::string::npos);
    text = std::move(out);
}

}  // namespace

// Looks at the package's own relationships, whose types carry the Strict prefix. If they cannot be
// read, the answer is no and the package keeps its form.
bool is_strict_package(const formats::opc::Package& package) {
    auto rels = package.relationships("/");
    if (!rels) return false;
    for (const auto& r : *rels)
        if (std::string_view(r.type).starts_with(kStrictRelationships)) return true;
    return false;
}

void make_transitional(formats::opc::Package& package) {
    if (!is_strict_package(package)) return;
    // Works on a copy of the list, so that put_part does not change what the loop is walking over.
    std::vector<formats::opc::Part> parts = package.parts();
    for (formats::opc::Part& part : parts) {
        const std::string_view name = part.name;
        // Images, media and other binary parts are skipped, since a text replacement has no place
        // in them.
        if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
        const std::string before = part.data;
        // The table order matters here. If the plain relationships prefix were replaced first, the
        // type ending in relationships/extendedProperties would keep that ending instead of
        // becoming extended-properties. Other types, such as one ending in /slide, just have their
        // prefix changed.
        for (const auto& [strict, transitional] : kStrictNamespaces) part.data = replace_all(part.data, strict, transitional);
        // Without this attribute a document counts as Transitional, which matches the namespaces
        // it now has.
        part.data = replace_all(part.data, " conformance=\"strict\"", "");
        // Tags keep their values as the user gave them.
        if (name.ends_with(".xml") && !name.starts_with("/ppt/tags/")) strict_percents_to_thousandths(part.data);
        // The move comes last because name is a view into part.name and must not be used after it.
        if (part.data != before) package.put_part(std::move(part));
    }
}

}  // namespace kg::sim::ppt::pptx
