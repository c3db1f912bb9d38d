/*
 * Turns the XML tree of a workbook's style sheet into the model's styles and writes such styles
 * back as XML. On reading, the palette, number formats, fonts, fills and borders come first, since
 * cell and style formats refer to them by position or id. compose_style joins these pieces into
 * whole styles, name_cell_formats then links cell formats to named styles, and intern_cell_formats
 * moves the result into a StyleTable. Writing runs the other way: each piece becomes an XML text,
 * equal texts share one position, and the lists are put out after all positions are known. Both
 * directions share the name tables below.
 */
#include "components/engine/io/xlsx/styles_part.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "base/utf8.h"
#include "components/model/workbook/builtin_cell_styles.h"
#include "formats/xlsx/cell_style_ids.h"
#include "formats/xlsx/checkbox_formats.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/number_formats.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// The position of a name is the numeric value of the HAlign it stands for, and both reading and
// writing cast between the two, so the order must follow the enum. The empty first entry is the
// general alignment, for which no name is looked up here.
constexpr std::array<std::string_view, 8> kHAlign{"", "left", "center", "right", "fill", "justify",
                                                  "centerContinuous", "distributed"};
// Used for writing only, by the numeric value of VAlign; read_alignment compares the names itself.
// The empty third entry makes write_alignment leave the attribute out.
constexpr std::array<std::string_view, 5> kVAlign{"top", "center", "", "justify", "distributed"};
// Indexed by the numeric value of BorderStyle in both directions. Entry 0 is the absence of a
// line, which write_border_side puts out as an empty element.
constexpr std::array<std::string_view, 14> kBorderStyles{
    "", "thin", "medium", "thick", "dashed", "dotted", "double", "hair", "mediumDashed",
    "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"};
// Indexed by the numeric value of FillPattern in both directions. Entry 0 doubles as the fallback:
// read_fill takes an unknown name for it, and write_fill a value beyond the table.
constexpr std::array<std::string_view, 19> kPatterns{
    "none", "solid", "mediumGray", "darkGray", "lightGray", "gray125", "gray0625", "darkHorizontal",
    "darkVertical", "darkDown", "darkUp", "darkGrid", "darkTrellis", "lightHorizontal", "lightVertical",
    "lightDown", "lightUp", "lightGrid", "lightTrellis"};

// Finds the position of a name, which callers cast to an enum. Empty entries are passed over, so
// an attribute that is missing and handed in as empty text finds nothing, and the callers'
// value_or(0) decides.
template <std::size_t N>
std::optional<std::size_t> index_of(const std::array<std::string_view, N>& table, std::string_view v) {
    for (std::size_t i = 0; i < N; ++i)
        if (!table[i].empty() && table[i] == v) return i;
    return std::nullopt;
}

// Counted in Unicode characters and not in bytes, so a name of 200 two-byte letters is kept whole.
constexpr std::size_t kMaxStyleNameChars = 255;
// Rows and columns group seven deep: an outline style's level is 0..6.
constexpr std::uint32_t kOutlineLevels = 7;

std::string fmt_float(float v) { return x::format_xml_number(static_cast<double>(v)); }

// A font's `u` and `vertAlign` elements, which fonts and text runs write alike.
std::string underline_and_position(const Font& f) {
    std::string out;
    switch (f.underline) {
    case Underline::None: break;
    case Underline::Single: out += "<u/>"; break;
    case Underline::Double: out += "<u val=\"double\"/>"; break;
    case Underline::SingleAccounting: out += "<u val=\"singleAccounting\"/>"; break;
    case Underline::DoubleAccounting: out += "<u val=\"doubleAccounting\"/>"; break;
    }
    // The baseline position is the default and writes no element.
    if (f.vert == VertAlign::Superscript) out += "<vertAlign val=\"superscript\"/>";
    if (f.vert == VertAlign::Subscript) out += "<vertAlign val=\"subscript\"/>";
    return out;
}

// Starts from the default font, so whatever the element leaves out or gives in an unusable form
// keeps the default's value. For example, a size of 0 or of 10000 is refused and the default size
// stays.
Font read_font(const XmlNode& f, const std::vector<std::uint32_t>& palette) {
    Font font = default_font();
    if (auto n = x::xml_child_val(f, "name")) font.name = std::string(*n);
    if (const XmlNode* sz = x::xml_child(f, "sz"))
        if (auto v = x::xml_attr_f64(*sz, "val"); v && *v > 0 && *v < 10000) font.size = static_cast<float>(*v);
    // A switch counts as on when its element is there without a value: <b/> is bold, <b val="0"/>
    // is not, and a missing element is not.
    auto flag = [&](std::string_view name) {
        const XmlNode* c = x::xml_child(f, name);
        return c != nullptr && x::xml_attr_bool(*c, "val").value_or(true);
    };
    font.bold = flag("b");
    font.italic = flag("i");
    font.strike = flag("strike");
    if (const XmlNode* u = x::xml_child(f, "u")) font.underline = read_underline(*u);
    if (auto v = x::xml_child_val(f, "vertAlign"))
        font.vert = *v == "superscript" ? VertAlign::Superscript : *v == "subscript" ? VertAlign::Subscript
                                                                                      : VertAlign::Baseline;
    if (const XmlNode* c = x::xml_child(f, "color")) font.color = read_color(*c, palette);
    return font;
}

// A fill's colour: the system colours of the indexed palette, 64 (window
// text) and 65 (window background), are the black and the white other
// programs paint a fill in them.
Color read_fill_color(const XmlNode& element, const std::vector<std::uint32_t>& palette) {
    const Color c = read_color(element, palette);
    // The palette has been asked already: index 64 gets this far only when the palette holds fewer
    // than 65 colours, and only when no rgb or theme colour was found before it.
    if (c.kind != Color::Kind::Auto) return c;
    const auto index = x::xml_attr_u32(element, "indexed");
    if (index == 64u) return Color::from_rgb(0x000000);
    if (index == 65u) return Color::from_rgb(0xFFFFFF);
    return c;
}

// A cell style's fill, or a differential format's (which holds only what it
// changes: a solid fill may carry its colour in either bgColor or fgColor,
// and a fill without a pattern type is solid when it names a colour). A
// gradient is read as a solid fill of its first stop's colour.
enum class FillMode : std::uint8_t { Cell, Differential };

// Reads either kind of fill. In a cell's fill the two colours stay where the file has them; in a
// differential one the colour that paints a solid fill may have to be searched for, and it ends up
// in the foreground in either case.
Fill read_fill(const XmlNode& f, const std::vector<std::uint32_t>& palette, FillMode mode) {
    if (const XmlNode* p = x::xml_child(f, "patternFill")) {
        Color fg, bg;
        const XmlNode* fg_node = x::xml_child(*p, "fgColor");
        const XmlNode* bg_node = x::xml_child(*p, "bgColor");
        if (fg_node != nullptr) fg = read_fill_color(*fg_node, palette);
        if (bg_node != nullptr) bg = read_color(*bg_node, palette);
        const std::optional<std::string_view> type = x::xml_attr(*p, "patternType");
        // The order of choice is bgColor with a colour of its own, then fgColor with one, then
        // bgColor as a system colour, then fgColor as a system colour. With bgColor indexed 65 and
        // fgColor rgb FF112233, and the palette holding no entry 65, the fill becomes 112233 and
        // not white.
        if (mode == FillMode::Differential) {
            // A colour of its own first, else a system colour.
            Color c = bg.kind != Color::Kind::Auto ? bg : fg_node != nullptr ? read_color(*fg_node, palette) : Color{};
            if (c.kind == Color::Kind::Auto && bg_node != nullptr) c = read_fill_color(*bg_node, palette);
            if (c.kind == Color::Kind::Auto) c = fg;
            // A pattern without a type but with bgColor FFFFC7CE becomes a solid fill whose
            // foreground is FFC7CE. A type other than solid goes on below and is read as a cell's
            // fill is, each colour in its own place.
            if ((!type && c.kind != Color::Kind::Auto) || type == "solid") return Fill{FillPattern::Solid, c, Color{}};
            if (!type) return Fill{};
        }
        // A missing or unknown pattern name gives 0, which means no fill at all, so its colours
        // are dropped too.
        const std::size_t pattern = type ? index_of(kPatterns, *type).value_or(0) : 0;
        if (pattern == 0) return Fill{};
        return Fill{static_cast<FillPattern>(pattern), fg, bg};
    }
    if (const XmlNode* g = x::xml_child(f, "gradientFill"))
        if (const XmlNode* stop = x::xml_child(*g, "stop"))
            if (const XmlNode* c = x::xml_child(*stop, "color"))
                return Fill{FillPattern::Solid, read_color(*c, palette), Color{}};
    return Fill{};
}

// A null side is allowed and gives the default line. A missing or unknown style name becomes style
// 0, while the colour is still read.
BorderLine read_border_side(const XmlNode* side, const std::vector<std::uint32_t>& palette) {
    BorderLine line;
    if (side == nullptr) return line;
    line.style = static_cast<BorderStyle>(index_of(kBorderStyles, x::xml_attr(*side, "style").value_or("")).value_or(0));
    if (const XmlNode* c = x::xml_child(*side, "color")) line.color = read_color(*c, palette);
    return line;
}

Borders read_border(const XmlNode& b, const std::vector<std::uint32_t>& palette) {
    Borders out;
    // The sides may be called start and end in place of left and right; left and right win where
    // both are present.
    out.left = read_border_side(x::xml_child(b, "left") ? x::xml_child(b, "left") : x::xml_child(b, "start"), palette);
    out.right = read_border_side(x::xml_child(b, "right") ? x::xml_child(b, "right") : x::xml_child(b, "end"), palette);
    out.top = read_border_side(x::xml_child(b, "top"), palette);
    out.bottom = read_border_side(x::xml_child(b, "bottom"), palette);
    // The file has a single diagonal line and two flags that say in which directions it runs. The
    // same line is copied to each flagged direction, and with neither flag set it is dropped.
    const BorderLine diag = read_border_side(x::xml_child(b, "diagonal"), palette);
    if (x::xml_attr_bool(b, "diagonalDown").value_or(false)) out.diag_down = diag;
    if (x::xml_attr_bool(b, "diagonalUp").value_or(false)) out.diag_up = diag;
    return out;
}

Alignment read_alignment(const XmlNode& a) {
    Alignment out;
    // An unknown name falls back to 0, the general alignment. An unknown vertical name below falls
    // back to the bottom, while a missing attribute keeps the model's default.
    if (auto h = x::xml_attr(a, "horizontal"))
        out.h = static_cast<HAlign>(index_of(kHAlign, *h).value_or(0));
    if (auto v = x::xml_attr(a, "vertical"))
        out.v = *v == "top" ? VAlign::Top : *v == "center" ? VAlign::Center : *v == "justify" ? VAlign::Justify
              : *v == "distributed" ? VAlign::Distributed : VAlign::Bottom;
    out.wrap = x::xml_attr_bool(a, "wrapText").value_or(false);
    out.shrink = x::xml_attr_bool(a, "shrinkToFit").value_or(false);
    // The cap comes before the cast: without it an indent of 300 would wrap to 44 in eight bits.
    out.indent = static_cast<std::uint8_t>(std::min<std::uint32_t>(x::xml_attr_u32(a, "indent").value_or(0), 250));
    // The file counts 0 to 90 for text turned upwards and 91 to 180 for text turned downwards,
    // where the model uses negative degrees: 120 becomes 90 - 120 = -30, and 180 becomes -90. 255
    // is kept as it is, and other values count as no rotation. write_alignment undoes this.
    if (auto r = x::xml_attr_i64(a, "textRotation")) {
        const std::int64_t v = *r;
        out.rotation = v == 255 ? 255 : v >= 0 && v <= 90 ? static_cast<std::int16_t>(v)
                     : v > 90 && v <= 180 ? static_cast<std::int16_t>(90 - v) : 0;
    }
    return out;
}

// Gives back a reference, either into the list or to the fallback. Callers pass temporaries such
// as Fill{} as the fallback, so the result must be copied within the same statement and must not
// be bound to a reference that outlives it.
template <class T>
const T& pick(const std::vector<T>& list, std::optional<std::uint32_t> id, const T& fallback) {
    return id && *id < list.size() ? list[*id] : fallback;
}

}  // namespace

// An element without a value means a single underline, and so does a value that is not known.
Underline read_underline(const XmlNode& u) {
    const std::string_view v = x::xml_attr(u, "val").value_or("single");
    return v == "double"             ? Underline::Double
           : v == "singleAccounting" ? Underline::SingleAccounting
           : v == "doubleAccounting" ? Underline::DoubleAccounting
           : v == "none"             ? Underline::None
                                     : Underline::Single;
}

// Tries rgb, theme and indexed in this order and goes on to the next when one is missing or
// unusable: a malformed rgb still lets a theme colour through, and a theme number above 11 still
// lets an index through. If nothing fits, the colour is automatic.
Color read_color(const XmlNode& element, const std::vector<std::uint32_t>& palette) {
    if (auto rgb = x::xml_attr(element, "rgb"))
        if (auto v = parse_hex_color(*rgb)) return Color::from_rgb(*v);
    if (auto theme = x::xml_attr_u32(element, "theme"); theme && *theme <= 11) {
        const double tint = x::xml_attr_f64(element, "tint").value_or(0.0);
        // The tint is kept in whole thousandths: 0.39997 becomes 400 and -0.25 becomes -250. The
        // clamp keeps the value within what the 16-bit cast can hold, and write_color_attrs
        // divides by 1000 again.
        const double t = std::clamp(std::round(tint * 1000.0), -1000.0, 1000.0);
        return Color::from_theme(static_cast<std::uint8_t>(*theme), static_cast<std::int16_t>(t));
    }
    if (auto idx = x::xml_attr_u32(element, "indexed"); idx && *idx < palette.size())
        return Color::from_rgb(palette[*idx]);
    return Color::automatic();
}

// The text begins with a space so that it can directly follow an element's name. Alpha is written
// as FF, since the model's 24-bit colour has none, and the theme number is held to 11, the highest
// that read_color accepts.
std::string write_color_attrs(const Color& color) {
    char buf[64];
    switch (color.kind) {
    case Color::Kind::Rgb: std::snprintf(buf, sizeof buf, " rgb=\"FF%06X\"", color.rgb & 0xFFFFFFu); return buf;
    case Color::Kind::Theme: {
        std::string out = " theme=\"" + std::to_string(std::min<unsigned>(color.theme, 11)) + "\"";
        if (color.tint != 0) out += " tint=\"" + x::format_xml_number(color.tint / 1000.0) + "\"";
        return out;
    }
    case Color::Kind::Auto: break;
    }
    return " auto=\"1\"";
}

// Text runs name their typeface rFont and take it first, where write_font names it name and puts
// it last. Only the underline and the position are shared between the two.
std::string write_run_properties(const Font& f) {
    std::string out = "<rPr><rFont val=\"" + x::escape_xml_attr(f.name) + "\"/>";
    if (f.bold) out += "<b/>";
    if (f.italic) out += "<i/>";
    if (f.strike) out += "<strike/>";
    if (f.color.kind != Color::Kind::Auto) out += "<color" + write_color_attrs(f.color) + "/>";
    out += "<sz val=\"" + fmt_float(f.size) + "\"/>";
    out += underline_and_position(f);
    return out + "</rPr>";
}

// The book's own formats are asked first, so a file that defines a code under a built-in number
// gets its own code. A number known to neither becomes General.
std::string number_format_code_for_id(std::uint32_t id, const std::map<std::uint32_t, std::string>& own) {
    if (auto it = own.find(id); it != own.end()) return it->second;
    if (auto b = x::builtin_number_format(id)) return std::string(*b);
    return "General";
}

// The order of the steps matters: colours need the palette, the formats need the fonts, fills,
// borders and number formats, and naming needs both format lists complete. Parts that are missing
// leave their lists empty, and compose_style then falls back to defaults.
StylesPartData read_styles_part(const XmlNode& root, const std::vector<bool>& checkbox_flags) {
    StylesPartData data;
    data.palette = default_indexed_palette();
    if (const XmlNode* colors = x::xml_child(root, "colors"))
        if (const XmlNode* indexed = x::xml_child(*colors, "indexedColors")) {
            std::vector<std::uint32_t> custom;
            // An entry that cannot be read becomes black instead of being skipped, because colours
            // refer to the palette by position and a gap would shift the ones after it.
            for (const XmlNode* c : x::xml_children(*indexed, "rgbColor"))
                custom.push_back(parse_hex_color(x::xml_attr(*c, "rgb").value_or("")).value_or(0));
            // A custom palette replaces the default as a whole: with 10 custom colours, index 12
            // no longer finds a colour. An empty list leaves the default in place.
            if (!custom.empty()) data.palette = std::move(custom);
        }
    if (const XmlNode* n = x::xml_child(root, "numFmts"))
        for (const XmlNode* f : x::xml_children(*n, "numFmt")) {
            auto id = x::xml_attr_u32(*f, "numFmtId");
            auto code = x::xml_attr(*f, "formatCode");
            // When an id is listed twice, the later code wins.
            if (id && code) data.number_formats[*id] = std::string(*code);
        }
    StyleParts parts;
    parts.number_formats = data.number_formats;
    if (const XmlNode* n = x::xml_child(root, "fonts"))
        for (const XmlNode* f : x::xml_children(*n, "font")) parts.fonts.push_back(read_font(*f, data.palette));
    if (const XmlNode* n = x::xml_child(root, "fills"))
        for (const XmlNode* f : x::xml_children(*n, "fill"))
            parts.fills.push_back(read_fill(*f, data.palette, FillMode::Cell));
    if (const XmlNode* n = x::xml_child(root, "borders"))
        for (const XmlNode* b : x::xml_children(*n, "border")) parts.borders.push_back(read_border(*b, data.palette));
    const Font base_font = default_font();
    // Reads one format of either list; the applyX flags are not consulted, and the ids count as
    // they stand. Only cell formats are tested for a checkbox, so cell_format is false for the
    // formats behind named styles.
    auto read_xf = [&](const XmlNode& xf, bool cell_format) {
        Style s = compose_style(parts, x::xml_attr_u32(xf, "fontId"), x::xml_attr_u32(xf, "fillId"),
                                x::xml_attr_u32(xf, "borderId"), x::xml_attr_u32(xf, "numFmtId").value_or(0));
        // The model holds a checkbox as the number format "checkbox", replacing whatever code the
        // format's id gave. write_styles_part turns it back into format 0 with an extension.
        if (cell_format && x::xf_is_checkbox(xf, checkbox_flags)) s.num_fmt = make_format_code("checkbox");
        if (const XmlNode* a = x::xml_child(xf, "alignment")) s.align = read_alignment(*a);
        if (const XmlNode* p = x::xml_child(xf, "protection")) {
            s.protection.locked = x::xml_attr_bool(*p, "locked").value_or(true);
            s.protection.hidden = x::xml_attr_bool(*p, "hidden").value_or(false);
        }
        return s;
    };
    std::vector<Style> style_xfs;
    if (const XmlNode* n = x::xml_child(root, "cellStyleXfs"))
        for (const XmlNode* xf : x::xml_children(*n, "xf")) style_xfs.push_back(read_xf(*xf, false));
    // Runs parallel to data.cell_formats: each format adds one entry here, empty when it names no
    // base, so that the same index serves both.
    std::vector<std::optional<std::uint32_t>> bases;
    if (const XmlNode* n = x::xml_child(root, "cellXfs"))
        for (const XmlNode* xf : x::xml_children(*n, "xf")) {
            data.cell_formats.push_back(read_xf(*xf, true));
            bases.push_back(x::xml_attr_u32(*xf, "xfId"));
        }
    std::vector<CellStyleEntry> entries;
    if (const XmlNode* n = x::xml_child(root, "cellStyles"))
        for (const XmlNode* cs : x::xml_children(*n, "cellStyle"))
            if (auto name = x::xml_attr(*cs, "name"))
                entries.push_back({std::string(*name), x::xml_attr_u32(*cs, "xfId"), x::xml_attr_u32(*cs, "builtinId"),
                                   x::xml_attr_u32(*cs, "iLevel")});
    // Must follow the loop over cellXfs, since it sets the named style on the cell formats already
    // stored in data.
    name_cell_formats(style_xfs, entries, bases, data);
    // Differential formats hold only what they change; the rest stays at the
    // default style. A solid fill is written with its colour in bgColor.
    if (const XmlNode* n = x::xml_child(root, "dxfs"))
        for (const XmlNode* dxf : x::xml_children(*n, "dxf")) {
            Style s = default_style();
            if (const XmlNode* f = x::xml_child(*dxf, "font")) {
                s.font = read_font(*f, data.palette);
                if (!x::xml_child(*f, "name")) s.font.name = base_font.name;
                if (!x::xml_child(*f, "sz")) s.font.size = base_font.size;
            }
            if (const XmlNode* f = x::xml_child(*dxf, "fill")) s.fill = read_fill(*f, data.palette, FillMode::Differential);
            if (const XmlNode* b = x::xml_child(*dxf, "border")) s.borders = read_border(*b, data.palette);
            // A differential format carries its code with it, so neither its id nor the list of
            // number formats is looked at.
            if (const XmlNode* f = x::xml_child(*dxf, "numFmt"))
                if (auto code = x::xml_attr(*f, "formatCode")) s.num_fmt = make_format_code(std::string(*code));
            data.differential_formats.push_back(std::move(s));
        }
    if (const XmlNode* n = x::xml_child(root, "tableStyles")) {
        // The limit counts bytes here. A name that is empty or too long is treated as not given.
        auto name = [](std::optional<std::string_view> v) -> std::optional<std::string> {
            if (!v || v->empty() || v->size() > 255) return std::nullopt;
            return std::string(*v);
        };
        data.default_table_style = name(x::xml_attr(*n, "defaultTableStyle"));
        data.default_pivot_style = name(x::xml_attr(*n, "defaultPivotStyle"));
        for (const XmlNode* t : x::xml_children(*n, "tableStyle"))
            if (data.custom_table_styles.size() < 100)
                data.custom_table_styles.emplace_back(x::xml_attr(*t, "name").value_or(""));
    }
    return data;
}

// Sets only the font, fill, borders and number format. Alignment, protection and the named style
// stay at the default's values, for the caller to set afterwards. An id that is missing or beyond
// its list gives the default piece instead of an error.
Style compose_style(const StyleParts& parts, std::optional<std::uint32_t> font, std::optional<std::uint32_t> fill,
                    std::optional<std::uint32_t> border, std::uint32_t number_format) {
    Style s = default_style();
    s.font = pick(parts.fonts, font, default_font());
    s.fill = pick(parts.fills, fill, Fill{});
    s.borders = pick(parts.borders, border, Borders{});
    const std::string code = number_format_code_for_id(number_format, parts.number_formats);
    if (code != "General") s.num_fmt = make_format_code(code);
    return s;
}

// Works in two passes. The first goes through the entries, records built-in numbers and notes a
// name for each style format; the second uses those notes to give every cell format the name of
// its base.
void name_cell_formats(const std::vector<Style>& style_formats, const std::vector<CellStyleEntry>& entries,
                       const std::vector<std::optional<std::uint32_t>>& bases, StylesPartData& data) {
    // Indexed by style format. An empty text means Normal, and slot 0 is left empty on purpose, so
    // cells based on format 0 carry no name.
    std::vector<std::string> names(style_formats.size());
    bool normal_named = false;
    for (const CellStyleEntry& e : entries) {
        // A style's name is cut to the 255 characters other programs keep.
        if (kg::count_scalars(e.name) > kMaxStyleNameChars) ++data.cut_names;
        std::string kept(kg::utf8_prefix(e.name, kMaxStyleNameChars));
        // The Normal: the first style of format 0 that is built-in style 0
        // or no built-in style at all. Other built-in numbers are kept
        // where the name does not give them; the outline styles 1 and 2
        // always, with their level (one of the seven outline levels).
        if (e.format == 0u && (!e.builtin || *e.builtin == 0) && !normal_named) {
            // Only one entry can be the Normal. If a book calls it "Standard", that name is
            // recorded under number 0, which lets write_styles_part write it again, while its
            // cells still have an empty named style.
            normal_named = true;
            if (kept != "Normal") data.builtin_names.push_back({kept, 0, std::nullopt});
        } else if (e.builtin && (*e.builtin == 1 || *e.builtin == 2)) {
            // An outline entry without a level, or with level 7 or more, is not recorded; its
            // style is still listed below under its name.
            if (e.level && *e.level < kOutlineLevels) data.builtin_names.push_back({kept, *e.builtin, e.level});
        } else if (e.builtin && *e.builtin > 2 && x::builtin_cell_style_name(*e.builtin) &&
                   x::builtin_cell_style_id(kept) != e.builtin) {
            // Recorded only when the number is a known one and the name would not lead back to it:
            // a translated name with number 3 needs the record, the English name of the same style
            // does not.
            data.builtin_names.push_back({kept, *e.builtin, std::nullopt});
        }
        // Format 0 is Normal, whatever the book calls it; a cell format based
        // on a style format no entry names is based on Normal.
        if (kept != "Normal" && e.format && *e.format > 0 && *e.format < names.size() && names[*e.format].empty())
            names[*e.format] = kept;
        // Each entry is listed, the Normal too; one whose format is missing or out of range gets
        // the default look. The name is moved from here, so this has to stay the last use of it.
        // Where several entries share a format, the first usable name has been noted for the
        // cells.
        data.named_styles.emplace_back(std::move(kept), pick(style_formats, e.format, default_style()));
    }
    // A base beyond the style formats leaves the cell format's name as it was. Base 0 assigns the
    // empty text of slot 0.
    for (std::size_t i = 0; i < data.cell_formats.size() && i < bases.size(); ++i)
        if (const auto base = bases[i]; base && *base < names.size()) data.cell_formats[i].named_style = names[*base];
}

// Fills the table from the file's cell formats and answers, for each position in the file, the
// style's id in the table. The first format becomes the table's default style, but only its font,
// alignment, protection and named style are taken over; other differences are reported in one
// warning.
std::vector<std::uint32_t> intern_cell_formats(const std::vector<Style>& cell_formats, StyleTable& table,
                                               x::ImportWarnings& warnings) {
    std::vector<std::uint32_t> ids;
    // Without cell formats the table is left untouched and no ids are given, so callers cannot
    // count on an entry 0.
    if (cell_formats.empty()) return ids;
    const Style& first = cell_formats.front();
    Style base = default_style();
    base.font = first.font;
    base.align = first.align;
    base.protection = first.protection;
    base.named_style = first.named_style;
    std::vector<std::string> dropped;
    if (first.number_format() != base.number_format()) dropped.emplace_back("number format");
    if (!(first.fill == base.fill)) dropped.emplace_back("fill");
    if (!(first.borders == base.borders)) dropped.emplace_back("borders");
    if (!dropped.empty()) {
        std::string list = dropped.front();
        // Puts commas between the items and "and" before the last: three of them read "number
        // format, fill and borders".
        for (std::size_t i = 1; i < dropped.size(); ++i) list += (i + 1 == dropped.size() ? " and " : ", ") + dropped[i];
        // The word "borders" is a plural even when it stands alone, so it takes "are".
        const bool one = dropped.size() == 1 && dropped.front() != "borders";
        x::push_import_warning_owned(warnings,
                                     "the default cell format's " + list + (one ? " is" : " are") + " not kept on save");
    }
    // Replaces the whole table, so ids taken from it earlier no longer hold, and the interning of
    // the other formats must come after this line. The first format is not interned: it is id 0 by
    // definition, even where parts of it were dropped.
    table = StyleTable::with_default_style(base);
    ids.push_back(0);
    for (std::size_t i = 1; i < cell_formats.size(); ++i) ids.push_back(table.intern(cell_formats[i]));
    return ids;
}

namespace {

// The text also serves as the key by which write_styles_part recognises equal fonts, so it must
// depend on the font alone.
std::string write_font(const Font& f) {
    std::string out = "<font>";
    if (f.bold) out += "<b/>";
    if (f.italic) out += "<i/>";
    if (f.strike) out += "<strike/>";
    out += underline_and_position(f);
    out += "<sz val=\"" + fmt_float(f.size) + "\"/>";
    if (f.color.kind != Color::Kind::Auto) out += "<color" + write_color_attrs(f.color) + "/>";
    out += "<name val=\"" + x::escape_xml_attr(f.name) + "\"/></font>";
    return out;
}

// Automatic colours are left out, and with both automatic the pattern element is closed at once.
std::string write_fill(const Fill& f) {
    const auto p = static_cast<std::size_t>(f.pattern);
    std::string out = "<fill><patternFill patternType=\"" + std::string(kPatterns[p < kPatterns.size() ? p : 0]) + "\"";
    if (f.fg.kind == Color::Kind::Auto && f.bg.kind == Color::Kind::Auto) return out + "/></fill>";
    out += ">";
    if (f.fg.kind != Color::Kind::Auto) out += "<fgColor" + write_color_attrs(f.fg) + "/>";
    if (f.bg.kind != Color::Kind::Auto) out += "<bgColor" + write_color_attrs(f.bg) + "/>";
    return out + "</patternFill></fill>";
}

// A side without a line is still written, as an empty element. A line with an automatic colour
// gets a colour element that says so.
std::string write_border_side(std::string_view name, const BorderLine& line) {
    const auto s = static_cast<std::size_t>(line.style);
    if (line.style == BorderStyle::None || s >= kBorderStyles.size()) return "<" + std::string(name) + "/>";
    std::string out = "<" + std::string(name) + " style=\"" + std::string(kBorderStyles[s]) + "\">";
    out += "<color" + write_color_attrs(line.color) + "/>";
    return out + "</" + std::string(name) + ">";
}

std::string write_border(const Borders& b) {
    std::string out = "<border";
    if (b.diag_up.style != BorderStyle::None) out += " diagonalUp=\"1\"";
    if (b.diag_down.style != BorderStyle::None) out += " diagonalDown=\"1\"";
    out += ">";
    out += write_border_side("left", b.left);
    out += write_border_side("right", b.right);
    out += write_border_side("top", b.top);
    out += write_border_side("bottom", b.bottom);
    // The file has room for one diagonal line. If both directions are set, the downward one gives
    // style and colour for both.
    out += write_border_side("diagonal", b.diag_down.style != BorderStyle::None ? b.diag_down : b.diag_up);
    return out + "</border>";
}

// Only departures from the defaults are written, which are locked and not hidden; read_styles_part
// assumes the same for missing attributes.
std::string write_protection(const Protection& p) {
    return std::string("<protection") + (p.locked ? "" : " locked=\"0\"") + (p.hidden ? " hidden=\"1\"" : "") + "/>";
}

// The default alignment gives an empty text, which write_styles_part takes as the sign that no
// element is needed.
std::string write_alignment(const Alignment& a) {
    if (a == Alignment{}) return "";
    std::string out = "<alignment";
    const auto h = static_cast<std::size_t>(a.h);
    if (h < kHAlign.size() && !kHAlign[h].empty()) out += " horizontal=\"" + std::string(kHAlign[h]) + "\"";
    // Calc reads turned text without a horizontal alignment as left or right
    // aligned, as Excel draws it; "general" it keeps as general.
    else if (a.h == HAlign::General && a.rotation != 0) out += " horizontal=\"general\"";
    const auto v = static_cast<std::size_t>(a.v);
    if (v < kVAlign.size() && !kVAlign[v].empty()) out += " vertical=\"" + std::string(kVAlign[v]) + "\"";
    if (a.rotation != 0) {
        // The reverse of read_alignment: -30 becomes 90 + 30 = 120. Angles are first held to -90
        // and 90, so the result stays between 0 and 180, apart from 255, which passes through.
        const int r = a.rotation == 255 ? 255 : a.rotation < 0 ? 90 - std::max<int>(a.rotation, -90)
                                                              : std::min<int>(a.rotation, 90);
        out += " textRotation=\"" + std::to_string(r) + "\"";
    }
    if (a.wrap) out += " wrapText=\"1\"";
    if (a.indent != 0) out += " indent=\"" + std::to_string(std::min<int>(a.indent, 250)) + "\"";
    if (a.shrink) out += " shrinkToFit=\"1\"";
    return out + "/>";
}

// Distinct texts numbered in order of first use.
struct Interned {
    // An item's position is the number that formats use as fontId, fillId or borderId, so items
    // may be appended but not reordered or removed.
    std::vector<std::string> items;
    std::unordered_map<std::string, std::uint32_t> index;
    std::uint32_t add(std::string text) {
        // Offers the next free position for the text. If the text is known, the map keeps its old
        // number and nothing is appended, so adding A, B, A gives 0, 1, 0.
        auto [it, fresh] = index.emplace(text, static_cast<std::uint32_t>(items.size()));
        if (fresh) items.push_back(std::move(text));
        return it->second;
    }
};

}  // namespace

bool has_checkbox_style(const StyleTable& table) {
    for (const Style& s : table.styles())
        if (s.number_format() == "checkbox") return true;
    return false;
}

namespace {

// A differential format: only what differs from the default style.
std::string write_dxf(const Style& s) {
    const Style base = default_style();
    std::string out = "<dxf>";
    if (!(s.font == base.font)) {
        const Font& f = s.font;
        // Typeface and size are left out here, and read_styles_part fills them in from the default
        // font.
        out += "<font>";
        if (f.bold) out += "<b/>";
        if (f.italic) out += "<i/>";
        if (f.strike) out += "<strike/>";
        if (f.underline == Underline::Single) out += "<u/>";
        if (f.underline == Underline::Double) out += "<u val=\"double\"/>";
        if (f.color.kind != Color::Kind::Auto) out += "<color" + write_color_attrs(f.color) + "/>";
        out += "</font>";
    }
    // A code that is not built in is written under 164. The code stands beside the number, and
    // reading takes only the code.
    if (s.number_format() != base.number_format())
        out += "<numFmt numFmtId=\"" + std::to_string(x::builtin_number_format_id(s.number_format()).value_or(164)) +
               "\" formatCode=\"" + x::escape_xml_attr(s.number_format()) + "\"/>";
    if (!(s.fill == base.fill)) {
        // A solid fill of no colour is "no fill" (a colour filter's): an
        // empty pattern, as other programs write it.
        if (s.fill.pattern == FillPattern::Solid && s.fill.fg.kind == Color::Kind::Auto) {
            out += "<fill><patternFill/></fill>";
        } else if (s.fill.pattern == FillPattern::Solid) {
            // The colour goes into both places, so a reader finds it whichever of the two it looks
            // at.
            out += "<fill><patternFill patternType=\"solid\"><fgColor" + write_color_attrs(s.fill.fg) + "/><bgColor" +
                   write_color_attrs(s.fill.fg) + "/></patternFill></fill>";
        } else {
            out += write_fill(s.fill);
        }
    }
    if (!(s.borders == base.borders)) out += write_border(s.borders);
    return out + "</dxf>";
}

// Whether a built-in style's look is the catalogue's: the typeface and size
// of body text are the book's own (its default font), the rest as listed;
// the link to a named style is no part of the look.
bool is_catalogue_look(std::string_view name, const Style& look, const Font& body, const Theme& theme) {
    // A name the catalogue does not know gives false, so the style is marked as customised.
    std::optional<Style> want = builtin_cell_style(name, theme);
    if (!want) return false;
    const Font plain = default_font();
    // A catalogue font that has the default typeface or size stands for body text, so the book's
    // value is put in before comparing. Without this, each such style in a book with another body
    // font would count as customised.
    if (want->font.name == plain.name) want->font.name = body.name;
    if (want->font.size == plain.size) want->font.size = body.size;
    Style have = look;
    have.named_style.clear();
    return have == *want;
}

}  // namespace

// Builds the formats first and the document last: fonts, fills, borders and number formats gain
// entries while cell formats, named styles and extra formats are worked through, and their lists
// stand before the formats in the part. A cell style's id in the table is its position in cellXfs.
std::string write_styles_part(const StyleTable& table, const Theme& theme,
                              const std::vector<std::pair<std::string, Style>>& named_styles,
                              const std::vector<Style>& differential_formats,
                              const std::vector<std::string>& extra_formats,
                              std::map<std::string, std::uint32_t>* extra_format_ids,
                              std::string_view default_table_style, std::string_view default_pivot_style,
                              const std::vector<BuiltinStyleName>& builtin_names) {
    std::vector<Style> styles = table.styles();
    // At least one cell format must exist, since cells without a style refer to format 0.
    if (styles.empty()) styles.push_back(default_style());
    Interned fonts, fills, borders;
    Font first_font = styles[0].font;
    // A default font left as it was takes the theme's body typeface. Font 0 therefore may differ
    // from the first style's own font, which is why parts_of gives that style 0 without interning
    // its text.
    if (first_font == default_font()) first_font.name = theme.minor_font;
    fonts.add(write_font(first_font));
    // Spreadsheet programs reserve the first two fills for none and gray125, so both go in before
    // any style's own. Together with the empty border at 0, they also make the zeros in the Normal
    // style's format mean no fill and no border.
    fills.add(write_fill(Fill{}));
    fills.add(write_fill(Fill{FillPattern::Gray125, {}, {}}));
    borders.add(write_border(Borders{}));
    std::vector<std::pair<std::uint32_t, std::string>> custom_formats;
    std::unordered_map<std::string, std::uint32_t> custom_ids;
    // Built-in codes keep their numbers. Others are numbered from kFirstCustomNumberFormatId in
    // order of first use, and the same code gets the same number again.
    auto format_id = [&](const std::string& code) {
        if (auto b = x::builtin_number_format_id(code)) return *b;
        auto [it, fresh] = custom_ids.emplace(code, x::kFirstCustomNumberFormatId +
                                                        static_cast<std::uint32_t>(custom_formats.size()));
        if (fresh) custom_formats.emplace_back(it->second, code);
        return it->second;
    };
    // What one format refers to; a cell format's applyX flags mark where it
    // differs from the named style it is based on, so a reader that takes
    // the named style's value where a flag is missing shows the same look.
    struct XfParts {
        std::uint32_t font = 0, fill = 0, border = 0, fmt = 0;
        std::string align;
        Protection protection;
        bool checkbox = false;
    };
    auto parts_of = [&](const Style& s, bool first) {
        XfParts p;
        p.font = first ? 0 : fonts.add(write_font(s.font));
        p.fill = fills.add(write_fill(s.fill));
        p.border = borders.add(write_border(s.borders));
        p.checkbox = s.number_format() == "checkbox";
        // A checkbox cell is written with format 0 and marked by an extension, so its code is not
        // registered as a number format here.
        p.fmt = p.checkbox ? 0 : format_id(s.number_format());
        p.align = write_alignment(s.align);
        p.protection = s.protection;
        return p;
    };
    std::vector<XfParts> cell_parts;
    cell_parts.reserve(styles.size());
    for (std::size_t i = 0; i < styles.size(); ++i) cell_parts.push_back(parts_of(styles[i], i == 0));
    // The named styles as written: Normal first (under the book's own name
    // for it), then the book's own list, then any name a cell format is
    // based on that the list lacks, with the look of the first such format,
    // so no cell loses its link. Each remembers the look it was given.
    std::string_view normal_style_name = "Normal";
    // Takes the first non-empty name the book records for built-in style 0, or "Normal" when there
    // is none.
    for (const BuiltinStyleName& b : builtin_names)
        if (b.id == 0 && !b.name.empty()) {
            normal_style_name = b.name;
            break;
        }
    // A style's built-in number (and an outline style's level): the book's
    // own name for it first, then the English names.
    auto builtin_id = [&](std::string_view name) -> std::optional<BuiltinStyleName> {
        for (const BuiltinStyleName& b : builtin_names)
            if (b.id != 0 && b.name == name) return b;
        if (const auto id = x::builtin_cell_style_id(name)) return BuiltinStyleName{{}, *id, std::nullopt};
        return std::nullopt;
    };
    // Entry 0 is the Normal, with every id at 0. It has no look to point to, so the loop over the
    // named styles further down must start at 1. The names are views into the arguments and into
    // styles, which must not change from here on.
    std::vector<std::pair<std::string_view, XfParts>> named{{normal_style_name, XfParts{}}};
    std::vector<const Style*> named_looks{nullptr};
    // Both names lead to 0, so a style listed under either one is not written a second time.
    std::unordered_map<std::string_view, std::uint32_t> named_ids{{"Normal", 0}, {normal_style_name, 0}};
    auto add_named = [&](std::string_view name, const Style& look) {
        // The position is fixed before the entry is appended, so it matches the index in named. An
        // empty or already known name is ignored, and the first look given for a name stays.
        if (name.empty() || !named_ids.emplace(name, static_cast<std::uint32_t>(named.size())).second) return;
        XfParts p = parts_of(look, false);
        // Formats of named styles are written without the checkbox extension, so the code
        // "checkbox" gets a number like any other code. A checkbox cell based on such a style has
        // format 0 and thus differs from it, which sets its applyNumberFormat.
        p.checkbox = false;
        p.fmt = format_id(look.number_format());
        named.emplace_back(name, std::move(p));
        named_looks.push_back(&look);
    };
    for (const auto& [name, s] : named_styles) add_named(name, s);
    for (const Style& s : styles) add_named(s.named_style, s);
    std::string xfs;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const XfParts& p = cell_parts[i];
        // The lookup cannot fail, because the loop above has added the named style of each cell
        // format.
        const auto parent_id = styles[i].named_style.empty() ? 0 : named_ids.at(styles[i].named_style);
        const XfParts& parent = named[parent_id].second;
        const bool protect = p.protection != Protection{};
        xfs += "<xf numFmtId=\"" + std::to_string(p.fmt) + "\" fontId=\"" + std::to_string(p.font) +
               "\" fillId=\"" + std::to_string(p.fill) + "\" borderId=\"" + std::to_string(p.border) +
               "\" xfId=\"" + std::to_string(parent_id) + "\"";
        if (p.fmt != parent.fmt) xfs += " applyNumberFormat=\"1\"";
        if (p.font != parent.font) xfs += " applyFont=\"1\"";
        if (p.fill != parent.fill) xfs += " applyFill=\"1\"";
        if (p.border != parent.border) xfs += " applyBorder=\"1\"";
        if (p.align != parent.align) xfs += " applyAlignment=\"1\"";
        // The flag can stand without a protection element: a cell with default protection on an
        // unlocked named style gets the flag alone, and the missing element means locked.
        if (p.protection != parent.protection) xfs += " applyProtection=\"1\"";
        if (p.align.empty() && !protect && !p.checkbox) {
            xfs += "/>";
            continue;
        }
        xfs += ">" + p.align;
        if (protect) xfs += write_protection(p.protection);
        // The extension comes last, after alignment and protection, as the format's schema orders
        // them.
        if (p.checkbox) xfs += x::xf_checkbox_extension();
        xfs += "</xf>";
    }
    std::string style_xfs = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
    std::string cell_styles = "<cellStyle name=\"" + x::escape_xml_attr(normal_style_name) + "\" xfId=\"0\" builtinId=\"0\"/>";
    const std::size_t n = named.size();
    for (std::size_t i = 1; i < n; ++i) {
        const auto& [name, p] = named[i];
        const bool protect = p.protection != Protection{};
        style_xfs += "<xf numFmtId=\"" + std::to_string(p.fmt) + "\" fontId=\"" + std::to_string(p.font) +
                     "\" fillId=\"" + std::to_string(p.fill) + "\" borderId=\"" + std::to_string(p.border) + "\"";
        style_xfs += p.align.empty() && !protect ? "/>" : ">" + p.align + (protect ? write_protection(p.protection) : "") + "</xf>";
        cell_styles += "<cellStyle name=\"" + x::escape_xml_attr(name) + "\" xfId=\"" + std::to_string(i) + "\"";
        // A built-in style by its number, marked customised when its look is
        // not the catalogue's; a style of the book's own by its name alone.
        if (const auto builtin = builtin_id(name)) {
            cell_styles += " builtinId=\"" + std::to_string(builtin->id) + "\"";
            if (builtin->level) cell_styles += " iLevel=\"" + std::to_string(*builtin->level) + "\"";
            // The look is compared under the catalogue's own name for the number, since the book
            // may use a translated one.
            if (!is_catalogue_look(x::builtin_cell_style_name(builtin->id).value_or(""), *named_looks[i], styles[0].font, theme))
                cell_styles += " customBuiltin=\"1\"";
        }
        cell_styles += "/>";
    }
    // Must run before the number formats are put out below, or new codes would have ids with no
    // definition. The map of ids is optional.
    for (const std::string& code : extra_formats) {
        const std::uint32_t id = format_id(code);
        if (extra_format_ids != nullptr) (*extra_format_ids)[code] = id;
    }
    std::string out(x::kXmlDeclaration);
    out += "<styleSheet xmlns=\"";
    out += x::kMainNamespace;
    out += "\">";
    if (!custom_formats.empty()) {
        out += "<numFmts count=\"" + std::to_string(custom_formats.size()) + "\">";
        for (const auto& [id, code] : custom_formats)
            out += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + x::escape_xml_attr(code) + "\"/>";
        out += "</numFmts>";
    }
    auto list = [&](std::string_view name, const Interned& items) {
        out += "<" + std::string(name) + " count=\"" + std::to_string(items.items.size()) + "\">";
        for (const auto& i : items.items) out += i;
        out += "</" + std::string(name) + ">";
    };
    list("fonts", fonts);
    list("fills", fills);
    list("borders", borders);
    // Each named style adds one format here and one entry to cellStyles at the same position, so
    // both lists have the same count and xfId equals the position.
    out += "<cellStyleXfs count=\"" + std::to_string(n) + "\">" + style_xfs + "</cellStyleXfs>";
    out += "<cellXfs count=\"" + std::to_string(styles.size()) + "\">" + xfs + "</cellXfs>";
    out += "<cellStyles count=\"" + std::to_string(n) + "\">" + cell_styles + "</cellStyles>";
    // Written with both tags also when empty, as the other lists are.
    out += "<dxfs count=\"" + std::to_string(differential_formats.size()) + "\">";
    for (const Style& d : differential_formats) out += write_dxf(d);
    out += "</dxfs>";
    out += "<tableStyles count=\"0\" defaultTableStyle=\"" + x::escape_xml_attr(default_table_style) +
           "\" defaultPivotStyle=\"" + x::escape_xml_attr(default_pivot_style) + "\"/></styleSheet>";
    return out;
}

// Puts the name last, so it may hold spaces and colons: number 1 with level 2 and the name "Ebene
// 3" becomes "1:2 Ebene 3", and without a level "3 Komma".
std::string builtin_style_name_text(const BuiltinStyleName& b) {
    return std::to_string(b.id) + (b.level ? ":" + std::to_string(*b.level) : "") + " " + b.name;
}

std::optional<BuiltinStyleName> builtin_style_name_of_text(std::string_view text) {
    const auto number = [&](std::size_t from, std::size_t to) -> std::optional<std::uint32_t> {
        std::uint32_t v = 0;
        // The whole range must be digits: an empty range, a sign, a trailing letter or a number
        // too large for 32 bits is refused.
        const auto [end, ec] = std::from_chars(text.data() + from, text.data() + to, v);
        if (ec != std::errc() || end != text.data() + to) return std::nullopt;
        return v;
    };
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    // Only a colon before the first space parts the number from the level. In "3 a:b" the space is
    // at 1 and the colon at 3, so the smaller position, 1, ends the number and the colon stays in
    // the name.
    const std::size_t colon = std::min(text.find(':'), space);
    const auto id = number(0, colon);
    if (!id) return std::nullopt;
    BuiltinStyleName b{std::string(text.substr(space + 1)), *id, std::nullopt};
    if (colon < space) {
        b.level = number(colon + 1, space);
        // A colon promises a level, so a text such as "1: x" is refused as a whole instead of
        // being read without one.
        if (!b.level) return std::nullopt;
    }
    return b;
}

}  // namespace kg::sheet::io
