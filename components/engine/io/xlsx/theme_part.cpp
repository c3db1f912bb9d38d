/*
 * Converts between a parsed theme element and the Theme model, in both directions. Reading starts
 * from the default theme and overwrites only the values it can make out, so each early exit still
 * returns a complete theme. Writing builds the whole part as text from the model's name, colours
 * and two typefaces, with a fixed format scheme. Both directions walk the same slot table, which
 * ties each scheme entry to its place in theme.colors.
 */
#include "components/engine/io/xlsx/theme_part.h"

#include "base/ascii_text.h"
#include "base/hex_digit.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// The scheme's entries in file order with the theme index each fills.
constexpr std::pair<std::string_view, int> kThemeColorSlots[] = {
    {"dk1", 1},     {"lt1", 0},     {"dk2", 3},     {"lt2", 2},     {"accent1", 4}, {"accent2", 5},
    {"accent3", 6}, {"accent4", 7}, {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11}};

// Surrounding blanks and one leading plus sign are accepted. The mask keeps the low 24 bits, so a
// value of 0xFF336699 becomes 0x336699.
std::optional<std::uint32_t> hex_color(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view t = trim_ascii_space(*text);
    if (t.starts_with('+')) t.remove_prefix(1);
    const std::optional<std::uint32_t> v = hex_uint32(t);
    if (!v) return std::nullopt;
    return *v & 0xFFFFFFu;
}

}  // namespace

Theme read_theme_part(const XmlNode& root) {
    Theme theme = default_theme();
    if (auto name = x::xml_attr(root, "name")) theme.name = std::string(*name);
    const XmlNode* elements = x::xml_child(root, "themeElements");
    if (elements == nullptr) return theme;
    if (const XmlNode* scheme = x::xml_child(*elements, "clrScheme")) {
        for (const auto& [slot, index] : kThemeColorSlots) {
            const XmlNode* entry = x::xml_child(*scheme, slot);
            if (entry == nullptr) continue;
            std::optional<std::uint32_t> color;
            // An srgbClr with a val decides the slot even when that val is not a colour: sysClr is
            // then not tried and the default colour stays.
            if (const XmlNode* rgb = x::xml_child(*entry, "srgbClr"); rgb != nullptr && x::xml_attr(*rgb, "val")) {
                color = hex_color(x::xml_attr(*rgb, "val"));
            } else if (const XmlNode* sys = x::xml_child(*entry, "sysClr")) {
                // lastClr holds the system colour as a plain value, so it is preferred. Without a
                // readable one, only the two window names have a colour here, white and black;
                // another name leaves the slot at its default.
                color = hex_color(x::xml_attr(*sys, "lastClr"));
                if (!color) {
                    const std::string_view val = x::xml_attr(*sys, "val").value_or("");
                    if (val == "window") color = 0xFFFFFFu;
                    if (val == "windowText") color = 0u;
                }
            }
            if (color) theme.colors[static_cast<std::size_t>(index)] = *color;
        }
    }
    if (const XmlNode* fonts = x::xml_child(*elements, "fontScheme")) {
        // Overwrites out only for a typeface that is present and not empty, so a missing font,
        // latin element or name keeps the default face.
        auto typeface = [&](std::string_view which, std::string& out) {
            const XmlNode* font = x::xml_child(*fonts, which);
            const XmlNode* latin = font != nullptr ? x::xml_child(*font, "latin") : nullptr;
            if (latin == nullptr) return;
            if (auto face = x::xml_attr(*latin, "typeface"); face && !face->empty()) out = std::string(*face);
        };
        typeface("majorFont", theme.major_font);
        typeface("minorFont", theme.minor_font);
    }
    return theme;
}

std::string write_theme_part(const Theme& theme) {
    // Escaped once here, because the same name goes into the theme, the colour scheme and the font
    // scheme.
    const std::string name = x::escape_xml_attr(theme.name.empty() ? std::string("Forge") : theme.name);
    std::string out(x::kXmlDeclaration);
    out += "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"" + name +
           "\"><a:themeElements><a:clrScheme name=\"" + name + "\">";
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The table's order is the order of the elements in the file, not of the indexes: dk1 comes
    // first and takes colors[1], then lt1 takes colors[0].
    for (const auto& [slot, index] : kThemeColorSlots) {
        const std::uint32_t c = theme.colors[static_cast<std::size_t>(index)];
        std::string hex;
        // Six digits from the highest nibble down, leading zeros kept: 0x0563C1 gives "0563C1".
        // Bits above the low 24 are not written.
        for (int shift = 20; shift >= 0; shift -= 4) hex += kHex[(c >> shift) & 15];
        out += "<a:" + std::string(slot) + "><a:srgbClr val=\"" + hex + "\"/></a:" + std::string(slot) + ">";
    }
    out += "</a:clrScheme><a:fontScheme name=\"" + name + "\"><a:majorFont><a:latin typeface=\"" +
           x::escape_xml_attr(theme.major_font) +
           "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont><a:minorFont><a:latin typeface=\"" +
           x::escape_xml_attr(theme.minor_font) +
           "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont></a:fontScheme>"
           "<a:fmtScheme name=\"Forge\"><a:fillStyleLst>";
    // The format requires at least three entries in each of the four style lists, hence the
    // repeated identical fills and effects.
    for (int i = 0; i < 3; ++i) out += "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    out += "</a:fillStyleLst><a:lnStyleLst>";
    // Line widths are in EMU, 12700 to the point, so these are 0.5, 1 and 1.5 points.
    for (int w : {6350, 12700, 19050})
        out += "<a:ln w=\"" + std::to_string(w) +
               "\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
               "<a:prstDash val=\"solid\"/></a:ln>";
    out += "</a:lnStyleLst><a:effectStyleLst>";
    for (int i = 0; i < 3; ++i) out += "<a:effectStyle><a:effectLst/></a:effectStyle>";
    out += "</a:effectStyleLst><a:bgFillStyleLst>";
    for (int i = 0; i < 3; ++i) out += "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    return out + "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
}

}  // namespace kg::sheet::io
