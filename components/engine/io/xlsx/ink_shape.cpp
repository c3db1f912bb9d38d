/*
 * Converts a pen stroke between the model's shape and the one DrawingML sp element that stands for
 * it. In the model a stroke is a text of pixel points, "x,y;x,y;...", with its colour in `line`
 * and its pen width packed into the red byte of `fill`; in the file it is a path in EMU. The
 * writer checks the shape, parses its points and then builds the element as text. The reader takes
 * the element apart step by step and gives up at the first thing a stroke could not carry. Both
 * directions share the limits below and the same width and opacity rules, so a change to one side
 * needs the same change in the other.
 */
#include "components/engine/io/xlsx/ink_shape.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

#include "base/numbers.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

constexpr double kInkEmuPerPixel = 9525;
// In pixels, for sizes and points alike. At this bound a length is 9.525e10 EMU, far inside 64
// bits.
constexpr double kMaxCoordinate = 10'000'000;
// The writer stops taking points at this count and leaves the rest out; the reader declines a path
// with more steps, so a long stroke is still written in a form that can be read back.
constexpr std::size_t kMaxPoints = 20000;

// Halves round away from zero: 1.5 pixels are 14287.5 EMU and become 14288.
std::int64_t to_emu(double pixels) { return saturating_cast<std::int64_t>(std::round(pixels * kInkEmuPerPixel)); }

// The whole text must be the number: an empty text, a leading "+" or a trailing space gives none.
// from_chars also accepts "inf" and "nan", which the finite test turns away.
std::optional<double> parse_decimal(std::string_view text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Narrowed to float first, so to_chars gives the shortest digits that read back as the same float:
// 0.1 prints as "0.1", without the tail a double might show.
std::string ink_float_text(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Attributes all among `allowed`.
bool attrs_only(const XmlNode& e, std::initializer_list<std::string_view> allowed) {
    for (const auto& [name, value] : e.attributes) {
        const std::string_view local = x::local_name(name);
        if (std::find(allowed.begin(), allowed.end(), local) == allowed.end()) return false;
    }
    return true;
}

// Says nothing of how often a child occurs; repeated ones are caught by only().
bool children_only(const XmlNode& e, std::initializer_list<std::string_view> allowed) {
    for (const XmlNode* c : e.elements())
        if (std::find(allowed.begin(), allowed.end(), x::local_name(c->name)) == allowed.end()) return false;
    return true;
}

bool empty_element(const XmlNode& e) { return e.attributes.empty() && e.elements().empty(); }

// The child `name` when it occurs exactly once.
const XmlNode* only(const XmlNode& e, std::string_view name) {
    // A missing child and a repeated one both come out as null, so callers decline either with one
    // test.
    const auto all = x::xml_children(e, name);
    return all.size() == 1 ? all.front() : nullptr;
}

}  // namespace

std::optional<std::string> write_drawing_shape(const kg::sheet::Shape& shape, const Theme& theme, std::uint32_t id) {
    if (shape.kind != ShapeKind::Ink || shape.format.no_line) return std::nullopt;
    // The pen width in pixels sits in bits 16 to 23 of the fill: 0x050000 is 5. A fill that is not
    // RGB means 2, and a stored 0 is raised to 1, the least the reader accepts.
    std::uint32_t width = 2;
    if (shape.fill.kind == Color::Kind::Rgb) {
        width = (shape.fill.rgb >> 16) & 0xFF;
        if (width == 0) width = 1;
        if (width > 40) return std::nullopt;
    }
    const Anchor& a = shape.anchor;
    auto size_ok = [](float v) { return std::isfinite(v) && v > 0 && v <= kMaxCoordinate; };
    if (!size_ok(a.width) || !size_ok(a.height) || !std::isfinite(a.dx) || !std::isfinite(a.dy)) return std::nullopt;
    // A size that rounds to 0 EMU is raised to 1, since the reader declines an extent or a path
    // size of 0.
    const std::int64_t cx = std::max<std::int64_t>(1, to_emu(a.width)), cy = std::max<std::int64_t>(1, to_emu(a.height));
    std::vector<std::pair<std::int64_t, std::int64_t>> points;
    std::string_view text = shape.text;
    // A segment that does not parse ends the stroke but keeps the points before it:
    // "0,0;5,5;bad;9,9" gives two points. A trailing ";" ends it the same way, through an empty
    // segment without a comma.
    while (points.size() < kMaxPoints) {
        const std::size_t semi = text.find(';');
        const std::string_view segment = text.substr(0, semi);
        const std::size_t comma = segment.find(',');
        if (comma == std::string_view::npos) break;
        auto px = parse_decimal(segment.substr(0, comma)), py = parse_decimal(segment.substr(comma + 1));
        if (!px || !py || std::fabs(*px) > kMaxCoordinate || std::fabs(*py) > kMaxCoordinate) break;
        points.emplace_back(to_emu(*px), to_emu(*py));
        if (semi == std::string_view::npos) break;
        text.remove_prefix(semi + 1);
    }
    if (points.size() < 2) return std::nullopt;
    const auto rgb = resolve_color(shape.line, theme);
    if (!rgb) return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t c : {rgb->r, rgb->g, rgb->b}) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    const std::string n = std::to_string(id);
    // The path's w and h repeat the extent, so one path unit is one EMU and the points need no
    // scaling. The offset stays 0,0 because the position comes from the anchor, and the reader
    // insists on it.
    std::string out = "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"" + n + "\" name=\"Ink " + n +
                      "\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
                      std::to_string(cx) + "\" cy=\"" + std::to_string(cy) +
                      "\"/></a:xfrm><a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:pathLst><a:path w=\"" +
                      std::to_string(cx) + "\" h=\"" + std::to_string(cy) + "\" fill=\"none\">";
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char* tag = i == 0 ? "a:moveTo" : "a:lnTo";
        out += std::string("<") + tag + "><a:pt x=\"" + std::to_string(points[i].first) + "\" y=\"" +
               std::to_string(points[i].second) + "\"/></" + tag + ">";
    }
    out += "</a:path></a:pathLst></a:custGeom><a:noFill/><a:ln w=\"" + std::to_string(width * 9525) +
           "\" cap=\"flat\"><a:solidFill><a:srgbClr val=\"" + hex + "\">";
    // Same threshold as the reader's opacity test: a width of 9 or more without this alpha would
    // not be read back.
    if (width > 8) out += "<a:alpha val=\"45000\"/>";
    return out + "</a:srgbClr></a:solidFill><a:miter/></a:ln></xdr:spPr></xdr:sp>";
}

std::optional<kg::sheet::Shape> read_drawing_shape(const XmlNode& sp, const Anchor& anchor) {
    // 1-2. The shape element and its names.
    if (x::local_name(sp.name) != "sp" || !children_only(sp, {"nvSpPr", "spPr"}) || !attrs_only(sp, {"macro", "textlink"}))
        return std::nullopt;
    // The stroke built at the end has no place for a macro or a linked cell, so a shape that uses
    // one is declined, not stripped of it.
    for (const auto& [name, value] : sp.attributes)
        if (!value.empty()) return std::nullopt;
    if (const XmlNode* nv = x::xml_child(sp, "nvSpPr"))
        if (const XmlNode* c = x::xml_child(*nv, "cNvSpPr"); c != nullptr && x::xml_attr_bool(*c, "txBox") == true)
            return std::nullopt;
    // 3-4. Shape properties.
    const XmlNode* pr = only(sp, "spPr");
    if (pr == nullptr || !pr->attributes.empty() || !children_only(*pr, {"xfrm", "custGeom", "noFill", "ln"})) return std::nullopt;
    const XmlNode* no_fill = only(*pr, "noFill");
    if (no_fill == nullptr || !empty_element(*no_fill)) return std::nullopt;
    // 5-6. The transform against the anchor's size.
    const XmlNode* xfrm = only(*pr, "xfrm");
    if (xfrm == nullptr || !xfrm->attributes.empty() || !children_only(*xfrm, {"off", "ext"})) return std::nullopt;
    const XmlNode* off = only(*xfrm, "off");
    const XmlNode* ext = only(*xfrm, "ext");
    // An empty optional is unequal to 0, so a missing x or y declines as well.
    if (off == nullptr || ext == nullptr || x::xml_attr_i64(*off, "x") != 0 || x::xml_attr_i64(*off, "y") != 0)
        return std::nullopt;
    const auto cx = x::xml_attr_i64(*ext, "cx"), cy = x::xml_attr_i64(*ext, "cy");
    if (!cx || !cy || *cx <= 0 || *cy <= 0) return std::nullopt;
    const double w = anchor.width, h = anchor.height;
    auto size_ok = [](double v) { return std::isfinite(v) && v > 0 && v <= kMaxCoordinate; };
    if (!size_ok(w) || !size_ok(h)) return std::nullopt;
    // The extent may differ from the anchor by 0.001 pixel or two float steps, whichever is
    // larger. At 100 pixels (952500 EMU) that allows 9 EMU either way; the relative part takes
    // over above about 4194 pixels, where a float anchor is coarser.
    auto close = [](double emu, double pixels) {
        return std::fabs(emu / kInkEmuPerPixel - pixels) <= std::max(2 * std::ldexp(1.0, -23) * pixels, 0.001);
    };
    if (!close(static_cast<double>(*cx), w) || !close(static_cast<double>(*cy), h)) return std::nullopt;
    // 7-8. The geometry and its one path.
    const XmlNode* geom = only(*pr, "custGeom");
    if (geom == nullptr || !geom->attributes.empty() ||
        !children_only(*geom, {"avLst", "gdLst", "ahLst", "cxnLst", "rect", "pathLst"}))
        return std::nullopt;
    // Guides, handles and connection sites must be empty, as the points are read as plain
    // integers. The text rectangle may hold values, which are ignored.
    for (const XmlNode* c : geom->elements()) {
        const std::string_view name = x::local_name(c->name);
        if (name == "rect" || name == "pathLst") continue;
        if (!empty_element(*c)) return std::nullopt;
    }
    const auto rects = x::xml_children(*geom, "rect");
    if (rects.size() > 1 || (rects.size() == 1 && (!rects[0]->elements().empty() || !attrs_only(*rects[0], {"l", "t", "r", "b"}))))
        return std::nullopt;
    const XmlNode* list = only(*geom, "pathLst");
    if (list == nullptr || list->elements().size() != 1) return std::nullopt;
    const XmlNode* path = only(*list, "path");
    if (path == nullptr || !attrs_only(*path, {"w", "h", "fill", "stroke", "extrusionOk"})) return std::nullopt;
    const auto pw = x::xml_attr_i64(*path, "w"), ph = x::xml_attr_i64(*path, "h");
    // The fill must be spelled out as "none"; a path without the attribute is declined.
    if (!pw || !ph || *pw <= 0 || *ph <= 0 || x::xml_attr(*path, "fill") != std::optional<std::string_view>("none"))
        return std::nullopt;
    if (x::xml_attr(*path, "stroke") && x::xml_attr_bool(*path, "stroke") != true) return std::nullopt;
    if (x::xml_attr_bool(*path, "extrusionOk") == true) return std::nullopt;
    const auto steps = path->elements();
    if (steps.size() < 2 || steps.size() > kMaxPoints) return std::nullopt;
    // 9. The line.
    const XmlNode* ln = only(*pr, "ln");
    if (ln == nullptr || !attrs_only(*ln, {"w", "cap", "cmpd", "algn"}) || !children_only(*ln, {"solidFill", "miter"}))
        return std::nullopt;
    if (x::xml_attr(*ln, "cap") != std::optional<std::string_view>("flat")) return std::nullopt;
    if (auto cmpd = x::xml_attr(*ln, "cmpd"); cmpd && *cmpd != "sng") return std::nullopt;
    if (auto algn = x::xml_attr(*ln, "algn"); algn && *algn != "ctr") return std::nullopt;
    const auto lw = x::xml_attr_i64(*ln, "w");
    // Only whole pixels from 1 to 40 fit the model's width: 28575 is 3, while 30000 is declined.
    if (!lw || *lw % 9525 != 0 || *lw / 9525 < 1 || *lw / 9525 > 40) return std::nullopt;
    const auto width = static_cast<std::uint32_t>(*lw / 9525);
    const XmlNode* miter = only(*ln, "miter");
    if (miter == nullptr || !empty_element(*miter)) return std::nullopt;
    // 10. The colour and its opacity.
    const XmlNode* fill = only(*ln, "solidFill");
    if (fill == nullptr || fill->elements().size() != 1) return std::nullopt;
    const XmlNode* srgb = only(*fill, "srgbClr");
    if (srgb == nullptr || !attrs_only(*srgb, {"val"}) || !children_only(*srgb, {"alpha"})) return std::nullopt;
    const auto alphas = srgb->elements();
    if (alphas.size() > 1) return std::nullopt;
    const XmlNode* alpha = alphas.empty() ? nullptr : alphas.front();
    if (alpha != nullptr && (!attrs_only(*alpha, {"val"}) || !alpha->elements().empty())) return std::nullopt;
    const auto alpha_val = alpha != nullptr ? x::xml_attr_i64(*alpha, "val") : std::nullopt;
    // Up to 8 pixels the alpha is absent or exactly 100000; from 9 it must be 45000, and a missing
    // one fails because an empty optional is unequal to it. The model stores no opacity, so any
    // other value would be lost.
    if (width < 9 ? alpha != nullptr && alpha_val != 100000 : alpha_val != 45000) return std::nullopt;
    const auto color = parse_hex_color(x::xml_attr(*srgb, "val").value_or(""));
    if (!color) return std::nullopt;
    // 11. The points.
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const XmlNode& step = *steps[i];
        // A second moveTo, a curve or a close step declines the shape, since the point text can
        // hold only one unbroken line.
        if (x::local_name(step.name) != (i == 0 ? "moveTo" : "lnTo") || !step.attributes.empty() ||
            step.elements().size() != 1)
            return std::nullopt;
        const XmlNode* pt = only(step, "pt");
        if (pt == nullptr || !attrs_only(*pt, {"x", "y"}) || !pt->elements().empty()) return std::nullopt;
        const auto px = x::xml_attr_i64(*pt, "x"), py = x::xml_attr_i64(*pt, "y");
        if (!px || !py) return std::nullopt;
        // Scales path units to the anchor's pixels, whatever units the path declares: x 952500 in
        // a path 1905000 wide on a 200 pixel anchor is 100.
        const double fx = static_cast<double>(*px) * w / static_cast<double>(*pw);
        const double fy = static_cast<double>(*py) * h / static_cast<double>(*ph);
        // A small path size can turn modest coordinates into huge ones, so the limit is tested
        // after scaling.
        if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > kMaxCoordinate || std::fabs(fy) > kMaxCoordinate)
            return std::nullopt;
        if (i > 0) text += ';';
        text += ink_float_text(fx) + "," + ink_float_text(fy);
    }
    kg::sheet::Shape shape;
    shape.kind = ShapeKind::Ink;
    shape.text = std::move(text);
    // Packs the width back where the writer looks for it: 5 becomes 0x050000.
    shape.fill = Color::from_rgb(width << 16);
    shape.line = Color::from_rgb(*color);
    // The caller's anchor is kept as given; the extent was only compared with it, so its rounding
    // never reaches the model.
    shape.anchor = anchor;
    shape.id = 0;
    return shape;
}

}  // namespace kg::sheet::io
