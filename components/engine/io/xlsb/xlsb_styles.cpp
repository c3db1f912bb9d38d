// The styles part's records in the order the part lists them; fonts, fills
// and borders keep their colours as stored until the palette (the part's
// last list) is known.
#include "components/engine/io/xlsb/xlsb_styles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kg::sheet::io::xlsb {
namespace {

enum : std::uint16_t {
    kFont = 43, kFmt = 44, kFill = 45, kBorder = 46, kXf = 47, kStyle = 48, kBeginStyleSheet = 278,
    kEndStyleSheet = 279, kIndexedColor = 475, kBeginCellXfs = 617, kEndCellXfs = 618, kBeginCellStyleXfs = 626,
    kEndCellStyleXfs = 627,
};

constexpr std::size_t kMaxEntries = 65536;
constexpr std::uint32_t kMaxName = 255;
constexpr std::uint32_t kGradientFill = 0x28;

// A colour as stored: its kind (0 automatic, 1 indexed, 2 rgb, 3 theme), the
// palette or theme index, the tint in 1/32767 and the rgb.
struct StoredColor {
    std::uint8_t kind = 0;
    std::uint8_t index = 0;
    std::int16_t tint = 0;
    std::uint32_t rgb = 0;
};

struct StoredFont {
    Font font;
    StoredColor color;
};

struct StoredFill {
    FillPattern pattern = FillPattern::None;
    StoredColor fg, bg;
};

struct StoredLine {
    BorderStyle style = BorderStyle::None;
    StoredColor color;
};

struct StoredBorder {
    std::uint8_t diagonals = 0;  // bit 0 down, bit 1 up
    StoredLine top, bottom, left, right, diagonal;
};

// The part's fill patterns in its numbering.
constexpr std::array<FillPattern, 19> kPatterns{
    FillPattern::None, FillPattern::Solid, FillPattern::Gray50, FillPattern::Gray75, FillPattern::Gray25,
    FillPattern::DarkHorizontal, FillPattern::DarkVertical, FillPattern::DarkDown, FillPattern::DarkUp,
    FillPattern::DarkGrid, FillPattern::DarkTrellis, FillPattern::LightHorizontal, FillPattern::LightVertical,
    FillPattern::LightDown, FillPattern::LightUp, FillPattern::LightGrid, FillPattern::LightTrellis,
    FillPattern::Gray125, FillPattern::Gray0625};
// Its border line styles.
constexpr std::array<BorderStyle, 14> kLines{
    BorderStyle::None, BorderStyle::Thin, BorderStyle::Medium, BorderStyle::Dashed, BorderStyle::Dotted,
    BorderStyle::Thick, BorderStyle::Double, BorderStyle::Hair, BorderStyle::MediumDashed, BorderStyle::DashDot,
    BorderStyle::MediumDashDot, BorderStyle::DashDotDot, BorderStyle::MediumDashDotDot, BorderStyle::SlantDashDot};

XlsbStatus need(const XlsbFields& f, std::size_t bytes) {
    if (f.left() < bytes) return xlsb_error("truncated record or string");
    return {};
}

// Eight bytes: kind (above the valid-rgb bit), index, tint, red, green,
// blue, alpha. The caller has checked they are there.
StoredColor read_color(XlsbFields& f) {
    StoredColor c;
    c.kind = static_cast<std::uint8_t>(f.u8().value() >> 1);
    c.index = f.u8().value();
    c.tint = static_cast<std::int16_t>(f.u16().value());
    const std::uint32_t r = f.u8().value(), g = f.u8().value(), b = f.u8().value();
    (void)f.u8().value();
    c.rgb = r << 16 | g << 8 | b;
    return c;
}

// A fill's colour reads the system colours 64 (window text) and 65 (window
// background) as the black and white other programs paint it in.
Color resolve(const StoredColor& c, const std::vector<std::uint32_t>& palette, bool fill = false) {
    switch (c.kind) {
    case 1:
        if (c.index < palette.size()) return Color::from_rgb(palette[c.index]);
        if (fill && c.index == 64) return Color::from_rgb(0x000000);
        if (fill && c.index == 65) return Color::from_rgb(0xFFFFFF);
        return Color::automatic();
    case 2: return Color::from_rgb(c.rgb);
    case 3: {
        if (c.index > 11) return Color::automatic();
        const double t = std::clamp(std::round(c.tint * 1000.0 / 32767.0), -1000.0, 1000.0);
        return Color::from_theme(c.index, static_cast<std::int16_t>(t));
    }
    default: return Color::automatic();
    }
}

// Height in twips, flags (italic 0x02, strike 0x08), weight, vertical
// position, underline, family, character set, a spare byte, the colour, the
// scheme, then the name.
XlsbResult<StoredFont> read_font(XlsbFields& f) {
    if (auto ok = need(f, 21); !ok) return ok.error();
    StoredFont out;
    Font& font = out.font;
    font = default_font();
    const std::uint16_t twips = f.u16().value(), flags = f.u16().value(), weight = f.u16().value();
    const std::uint16_t position = f.u16().value();
    const std::uint8_t underline = f.u8().value();
    (void)f.skip(3);
    out.color = read_color(f);
    (void)f.u8().value();
    auto name = f.wide_string(kMaxName);
    if (!name) return name.error();
    if (twips > 0) font.size = static_cast<float>(twips / 20.0);
    font.bold = weight >= 700;
    font.italic = (flags & 0x02) != 0;
    font.strike = (flags & 0x08) != 0;
    font.vert = position == 1 ? VertAlign::Superscript : position == 2 ? VertAlign::Subscript : VertAlign::Baseline;
    font.underline = underline == 0x01   ? Underline::Single
                     : underline == 0x02 ? Underline::Double
                     : underline == 0x21 ? Underline::SingleAccounting
                     : underline == 0x22 ? Underline::DoubleAccounting
                                         : Underline::None;
    if (!name->empty()) font.name = std::move(*name);
    return out;
}

// Pattern, pattern and background colours, the gradient's kind, angle and
// four edges, its stop count and stops (a colour and a position each). A
// gradient is read as a solid fill of its first stop's colour.
XlsbResult<StoredFill> read_fill(XlsbFields& f) {
    if (auto ok = need(f, 68); !ok) return ok.error();
    StoredFill out;
    const std::uint32_t pattern = f.u32().value();
    out.fg = read_color(f);
    out.bg = read_color(f);
    (void)f.skip(4 + 5 * 8);
    const std::uint32_t stops = f.u32().value();
    if (pattern == kGradientFill) {
        if (stops == 0) return out;
        if (auto ok = need(f, 16); !ok) return ok.error();
        out.pattern = FillPattern::Solid;
        out.fg = read_color(f);
        out.bg = {};
        return out;
    }
    out.pattern = pattern < kPatterns.size() ? kPatterns[pattern] : FillPattern::None;
    return out;
}

// The diagonal flags, then top, bottom, left, right and diagonal: a line
// style, a spare byte and a colour each.
XlsbResult<StoredBorder> read_border(XlsbFields& f) {
    if (auto ok = need(f, 51); !ok) return ok.error();
    StoredBorder out;
    out.diagonals = f.u8().value();
    for (StoredLine* line : {&out.top, &out.bottom, &out.left, &out.right, &out.diagonal}) {
        const std::uint8_t style = f.u8().value();
        (void)f.u8().value();
        line->color = read_color(f);
        line->style = style < kLines.size() ? kLines[style] : BorderStyle::None;
    }
    return out;
}

// A format: its style format (0xFFFF none), number format, font, fill and
// border, rotation, indent, the alignment and protection bits, and the bits
// saying which it sets apart from its style format (not needed: every field
// is stored whole).
struct StoredXf {
    std::optional<std::uint32_t> base;
    std::uint16_t number_format = 0, font = 0, fill = 0, border = 0;
    Alignment align;
    Protection protection;
};

XlsbResult<StoredXf> read_xf(XlsbFields& f) {
    if (auto ok = need(f, 16); !ok) return ok.error();
    StoredXf out;
    if (const std::uint16_t base = f.u16().value(); base != 0xFFFF) out.base = base;
    out.number_format = f.u16().value();
    out.font = f.u16().value();
    out.fill = f.u16().value();
    out.border = f.u16().value();
    const std::uint8_t rotation = f.u8().value(), indent = f.u8().value();
    const std::uint16_t bits = f.u16().value();
    out.align.h = static_cast<HAlign>(bits & 0x7);
    const std::uint16_t v = bits >> 3 & 0x7;
    out.align.v = v <= 4 ? static_cast<VAlign>(v) : VAlign::Bottom;
    out.align.wrap = (bits & 0x40) != 0;
    out.align.shrink = (bits & 0x100) != 0;
    out.align.indent = std::min<std::uint8_t>(indent, 250);
    out.align.rotation = rotation == 255 ? 255 : rotation <= 90 ? rotation : rotation <= 180 ? 90 - rotation : 0;
    out.protection.locked = (bits & 0x1000) != 0;
    out.protection.hidden = (bits & 0x2000) != 0;
    return out;
}

// Its style format, flags, built-in number and level, then its name.
XlsbResult<CellStyleEntry> read_style(XlsbFields& f) {
    if (auto ok = need(f, 8); !ok) return ok.error();
    const std::uint32_t format = f.u32().value();
    const std::uint16_t flags = f.u16().value();
    const std::uint8_t builtin = f.u8().value();
    const std::uint8_t level = f.u8().value();  // an outline style's
    auto name = f.wide_string(kMaxName);
    if (!name) return name.error();
    // Bit 0: a built-in style, numbered as in the xml form.
    if ((flags & 1) == 0) return CellStyleEntry{std::move(*name), format, std::nullopt, std::nullopt};
    return CellStyleEntry{std::move(*name), format, builtin, level};
}

template <class T>
XlsbStatus add(std::vector<T>& list, T item) {
    if (list.size() >= kMaxEntries) return xlsb_error("too many style records");
    list.push_back(std::move(item));
    return {};
}

}  // namespace

XlsbResult<XlsbStyles> read_xlsb_styles(std::string_view part, formats::xlsx::ImportWarnings& warnings) {
    XlsbRecordReader reader(part, warnings);
    auto first = reader.next();
    if (!first) return first.error();
    if (!*first || (*first)->type != kBeginStyleSheet) return xlsb_error("missing part begin record");
    std::map<std::uint32_t, std::string> number_formats;
    std::vector<StoredFont> fonts;
    std::vector<StoredFill> fills;
    std::vector<StoredBorder> borders;
    std::vector<StoredXf> style_xfs, cell_xfs;
    std::vector<CellStyleEntry> entries;
    std::vector<std::uint32_t> palette;
    std::vector<StoredXf>* xfs = nullptr;  // the format list open
    for (bool ended = false; !ended;) {
        auto next = reader.next();
        if (!next) return next.error();
        if (!*next) return xlsb_error("missing styles end record");
        const XlsbRecord& record = **next;
        XlsbFields f(record.payload);
        XlsbStatus added;
        switch (record.type) {
        case kFmt: {
            if (auto ok = need(f, 2); !ok) return ok.error();
            const std::uint16_t id = f.u16().value();
            auto code = f.wide_string(kMaxName);
            if (!code) return code.error();
            if (number_formats.size() >= kMaxEntries) return xlsb_error("too many style records");
            number_formats[id] = std::move(*code);
            break;
        }
        case kFont: {
            auto font = read_font(f);
            if (!font) return font.error();
            added = add(fonts, std::move(*font));
            break;
        }
        case kFill: {
            auto fill = read_fill(f);
            if (!fill) return fill.error();
            added = add(fills, *fill);
            break;
        }
        case kBorder: {
            auto border = read_border(f);
            if (!border) return border.error();
            added = add(borders, *border);
            break;
        }
        case kBeginCellStyleXfs: xfs = &style_xfs; break;
        case kBeginCellXfs: xfs = &cell_xfs; break;
        case kEndCellStyleXfs:
        case kEndCellXfs: xfs = nullptr; break;
        case kXf: {
            auto xf = read_xf(f);
            if (!xf) return xf.error();
            if (xfs != nullptr) added = add(*xfs, *xf);
            break;
        }
        case kStyle: {
            auto entry = read_style(f);
            if (!entry) return entry.error();
            added = add(entries, std::move(*entry));
            break;
        }
        case kIndexedColor: {  // red, green, blue and a spare byte
            if (auto ok = need(f, 4); !ok) return ok.error();
            const std::uint32_t r = f.u8().value(), g = f.u8().value(), b = f.u8().value();
            added = add(palette, r << 16 | g << 8 | b);
            break;
        }
        case kEndStyleSheet: {
            if (auto after = reader.next(); !after) return after.error();
            else if (*after) return xlsb_error("records after part end");
            ended = true;
            break;
        }
        default: break;
        }
        if (!added) return added.error();
    }

    XlsbStyles out;
    StylesPartData& data = out.data;
    data.palette = palette.empty() ? default_indexed_palette() : std::move(palette);
    data.number_formats = std::move(number_formats);
    StyleParts parts;
    parts.number_formats = data.number_formats;
    for (const StoredFont& f : fonts) {
        Font font = f.font;
        font.color = resolve(f.color, data.palette);
        parts.fonts.push_back(font);
    }
    for (const StoredFill& f : fills)
        parts.fills.push_back(f.pattern == FillPattern::None
                                  ? Fill{}
                                  : Fill{f.pattern, resolve(f.fg, data.palette, true), resolve(f.bg, data.palette)});
    for (const StoredBorder& b : borders) {
        const auto line = [&](const StoredLine& l) {
            return l.style == BorderStyle::None ? BorderLine{} : BorderLine{l.style, resolve(l.color, data.palette)};
        };
        Borders& to = parts.borders.emplace_back();
        to.top = line(b.top);
        to.bottom = line(b.bottom);
        to.left = line(b.left);
        to.right = line(b.right);
        if ((b.diagonals & 1) != 0) to.diag_down = line(b.diagonal);
        if ((b.diagonals & 2) != 0) to.diag_up = line(b.diagonal);
    }
    const auto style_of = [&](const StoredXf& xf) {
        Style s = compose_style(parts, xf.font, xf.fill, xf.border, xf.number_format);
        s.align = xf.align;
        s.protection = xf.protection;
        return s;
    };
    std::vector<Style> style_formats;
    for (const StoredXf& xf : style_xfs) style_formats.push_back(style_of(xf));
    std::vector<std::optional<std::uint32_t>> bases;
    for (const StoredXf& xf : cell_xfs) {
        data.cell_formats.push_back(style_of(xf));
        bases.push_back(xf.base);
    }
    name_cell_formats(style_formats, entries, bases, data);
    out.fonts = std::move(parts.fonts);
    return out;
}

}  // namespace kg::sheet::io::xlsb
