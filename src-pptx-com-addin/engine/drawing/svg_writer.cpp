#include "src-pptx-com-addin/engine/drawing/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "base/xml_escape.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {

namespace {

constexpr double kDefaultStrokeWidth = 0.75;
constexpr double kDefaultFontSize = 12;

std::string num(double x) { return std::isfinite(x) ? js_number_string(x) : "0"; }

// Characters XML 1.0 does not allow in a document: controls other than tab,
// line feed and carriage return, the surrogates, U+FFFE and U+FFFF.
bool forbidden_in_xml(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
           c == 0xFFFF;
}

// Escapes the markup characters. Controls become a space; other characters
// XML forbids and bytes that are not UTF-8 become U+FFFD, so the SVG stays
// well-formed whatever a text holds.
std::string escape_xml(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = next_scalar(text, pos);
        if (c < 0x20 && c != '\t' && c != '\n') clean += ' ';
        else if (forbidden_in_xml(c) || (c == 0xFFFD && pos - start == 1)) append_utf8(clean, 0xFFFD);
        else clean.append(text.substr(start, pos - start));
    }
    return xml_escaped(clean, XmlEscapeRules{.quote = true, .apostrophe = true});
}

// A colour safe to write into an attribute: canonical, else black.
std::string paint(std::string_view color) { return normalize_color(color).value_or("#000000"); }

bool is_drawn(const DrawElement& e) {
    if (e.visible == 0) return false;
    const auto k = static_cast<unsigned>(e.kind);
    return k != static_cast<unsigned>(ElementKind::PlotArea) && k != 4 &&
           k != static_cast<unsigned>(ElementKind::Block);
}

class SvgWriter {
public:
    std::string write(const ChartDrawing& d) {
        body_ << "<rect x=\"0\" y=\"0\" width=\"" << num(d.width) << "\" height=\"" << num(d.height)
              << "\" fill=\"#FFFFFF\"/>\n";
        for (const auto& e : d.elements)
            if (is_drawn(e)) element(e);
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(d.width) << "\" height=\""
            << num(d.height) << "\" viewBox=\"0 0 " << num(d.width) << ' ' << num(d.height) << "\">\n"
            << "<title>" << escape_xml(d.id) << "</title>\n";
        if (!defs_.str().empty()) out << "<defs>\n" << defs_.str() << "</defs>\n";
        out << body_.str() << "</svg>\n";
        return out.str();
    }

private:
    std::ostringstream defs_;
    std::ostringstream body_;
    int gradients_ = 0;

    // fill, fill-opacity, stroke, stroke-width and dashes of a shape.
    std::string paint_attributes(const DrawElement& e, bool fillable) {
        std::ostringstream a;
        if (fillable && e.gradient) {
            const std::string id = "g" + std::to_string(gradients_++);
            defs_ << "<linearGradient id=\"" << id << "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                  << "<stop offset=\"0\" stop-color=\"" << paint(e.gradient->first) << "\"/>"
                  << "<stop offset=\"1\" stop-color=\"" << paint(e.gradient->second) << "\"/>"
                  << "</linearGradient>\n";
            a << " fill=\"url(#" << id << ")\"";
        } else if (fillable && e.fill) {
            a << " fill=\"" << paint(e.fill->color) << "\"";
        } else {
            a << " fill=\"none\"";
        }
        if (fillable && (e.fill || e.gradient) && e.fill_opacity)
            a << " fill-opacity=\"" << num(std::clamp(*e.fill_opacity, 0.0, 1.0)) << "\"";
        if (e.stroke) {
            const double w = e.stroke_width.value_or(kDefaultStrokeWidth);
            a << " stroke=\"" << paint(e.stroke->color) << "\" stroke-width=\"" << num(w) << "\"";
            if (e.dash && !e.dash->empty()) {
                a << " stroke-dasharray=\"";
                for (std::size_t i = 0; i < e.dash->size(); ++i)
                    a << (i ? "," : "") << num(std::fabs((*e.dash)[i] * w));
                a << "\"";
            }
        }
        return a.str();
    }

    static std::string id_attribute(const DrawElement& e) {
        std::string a = " data-id=\"";
        a += escape_xml(e.id);
        a += '"';
        return a;
    }

    void element(const DrawElement& e) {
        switch (element_shape(e)) {
            case ElementShape::Path: return path(e);
            case ElementShape::Line: return line(e);
            case ElementShape::TextBox: return text(e);
            case ElementShape::Rectangle: return rect(e);
        }
    }

    void path(const DrawElement& e) {
        std::ostringstream d;
        const char* sep = "";
        for (const auto& p : *e.path) {
            d << sep;
            sep = " ";
            switch (p.verb) {
                case PathVerb::MoveTo: d << 'M' << num(p.a) << ' ' << num(p.b); break;
                case PathVerb::LineTo: d << 'L' << num(p.a) << ' ' << num(p.b); break;
                case PathVerb::QuadTo:
                    d << 'Q' << num(p.a) << ' ' << num(p.b) << ' ' << num(p.c) << ' ' << num(p.d);
                    break;
                case PathVerb::Close: d << 'Z'; break;
            }
        }
        body_ << "<path" << id_attribute(e) << " d=\"" << d.str() << "\"" << paint_attributes(e, true) << "/>\n";
    }

    void line(const DrawElement& e) {
        body_ << "<line" << id_attribute(e) << " x1=\"" << num(e.x) << "\" y1=\"" << num(e.y) << "\" x2=\""
              << num(e.x + e.width) << "\" y2=\"" << num(e.y + e.height) << "\"" << paint_attributes(e, false)
              << "/>\n";
    }

    void rect(const DrawElement& e) {
        if (!e.fill && !e.stroke && !e.gradient) return;  // nothing to paint (the frame)
        // Normalise negative sizes.
        const double x = std::min(e.x, e.x + e.width), y = std::min(e.y, e.y + e.height);
        const double w = std::fabs(e.width), h = std::fabs(e.height);
        if (e.rounded_end && e.rounded_end_radius > 0) {
            rounded_end_rect(e, x, y, w, h, capped_corner_radius(e, e.rounded_end_radius));
            return;
        }
        body_ << "<rect" << id_attribute(e) << " x=\"" << num(x) << "\" y=\"" << num(y) << "\" width=\"" << num(w)
              << "\" height=\"" << num(h) << "\"";
        if (e.corner_radius && *e.corner_radius > 0) {
            const double r = capped_corner_radius(e, *e.corner_radius);
            body_ << " rx=\"" << num(r) << "\" ry=\"" << num(r) << "\"";
        }
        body_ << paint_attributes(e, true) << "/>\n";
    }

    // A rectangle whose two corners on one side are rounded with radius r.
    void rounded_end_rect(const DrawElement& e, double x, double y, double w, double h, double r) {
        const double x2 = x + w, y2 = y + h;
        // Corner radii clockwise from the top-left.
        double tl = 0, tr = 0, br = 0, bl = 0;
        switch (*e.rounded_end) {
            case Side::Top: tl = tr = r; break;
            case Side::Bottom: br = bl = r; break;
            case Side::Left: tl = bl = r; break;
            case Side::Right: tr = br = r; break;
        }
        std::ostringstream d;
        d << "M" << num(x + tl) << " " << num(y) << " L" << num(x2 - tr) << " " << num(y);
        if (tr > 0) d << " Q" << num(x2) << " " << num(y) << " " << num(x2) << " " << num(y + tr);
        d << " L" << num(x2) << " " << num(y2 - br);
        if (br > 0) d << " Q" << num(x2) << " " << num(y2) << " " << num(x2 - br) << " " << num(y2);
        d << " L" << num(x + bl) << " " << num(y2);
        if (bl > 0) d << " Q" << num(x) << " " << num(y2) << " " << num(x) << " " << num(y2 - bl);
        d << " L" << num(x) << " " << num(y + tl);
        if (tl > 0) d << " Q" << num(x) << " " << num(y) << " " << num(x + tl) << " " << num(y);
        d << " Z";
        body_ << "<path" << id_attribute(e) << " d=\"" << d.str() << "\"" << paint_attributes(e, true) << "/>\n";
    }

    void text(const DrawElement& e) {
        const TextStyle& t = *e.text;
        // The box: the bounds, or the fixed box centred on them.
        double bx = std::min(e.x, e.x + e.width), by = std::min(e.y, e.y + e.height);
        double bw = std::fabs(e.width), bh = std::fabs(e.height);
        const double cx = bx + bw / 2, cy = by + bh / 2;
        if (t.box_size) {
            bw = std::fabs(t.box_size->first);
            bh = std::fabs(t.box_size->second);
            bx = cx - bw / 2;
            by = cy - bh / 2;
        }
        const double size = t.font_size.value_or(kDefaultFontSize);
        const std::string family = t.font_family.value_or("Arial");

        // Lines: line feeds, then wrapping at the wrap width (estimated widths).
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (;;) {
            std::size_t end = t.text.find('\n', start);
            const bool last = end == std::string::npos;
            if (last) end = t.text.size();
            const std::string_view piece = std::string_view(t.text).substr(start, end - start);
            if (t.wrap_width && *t.wrap_width > 0) {
                const double size_px = size * 4 / 3;
                const auto measure = [&](std::string_view s) { return text::estimate_text_width(s, size_px, family); };
                for (auto& l : text::wrap_line_to_width(piece, *t.wrap_width * 4 / 3, measure)) lines.push_back(std::move(l));
            } else {
                lines.emplace_back(piece);
            }
            if (last) break;
            start = end + 1;
        }

        std::string transform;
        if (t.rotation && *t.rotation != 0)
            transform.append(" transform=\"rotate(").append(num(*t.rotation)).append(" ").append(num(cx))
                .append(" ").append(num(cy)).append(")\"");
        body_ << "<g" << id_attribute(e) << transform << ">\n";
        if (e.fill || e.stroke || e.gradient) {
            body_ << "<rect x=\"" << num(bx) << "\" y=\"" << num(by) << "\" width=\"" << num(bw) << "\" height=\""
                  << num(bh) << "\"";
            if (e.corner_radius && *e.corner_radius > 0) {
                const double r = std::min(*e.corner_radius, std::min(bw, bh) / 2);
                body_ << " rx=\"" << num(r) << "\" ry=\"" << num(r) << "\"";
            }
            body_ << paint_attributes(e, true) << "/>\n";
        }
        const std::string align = t.align.value_or("left");
        const char* anchor = align == "center" ? "middle" : align == "right" ? "end" : "start";
        const double tx = align == "center" ? cx : align == "right" ? bx + bw : bx;
        const double line_step = size * 1.2;
        // Lines centred vertically on the box: each line's ascent and descent
        // are centred on its place, so its baseline lies half their
        // difference below (given as a number: not every SVG renderer honours
        // a dominant baseline).
        const text::FontLineRatios ratios = text::font_line_ratios(family);
        const double first = cy - line_step * (static_cast<double>(lines.size()) - 1) / 2 +
                             (ratios.ascent - ratios.descent) / 2 * size;
        body_ << "<text x=\"" << num(tx) << "\" y=\"" << num(first) << "\" font-family=\"" << escape_xml(family)
              << "\" font-size=\"" << num(size) << "\" fill=\"" << paint(t.font_color.value_or("#000000"))
              << "\" text-anchor=\"" << anchor << "\"";
        if (t.bold) body_ << " font-weight=\"bold\"";
        if (t.italic) body_ << " font-style=\"italic\"";
        if (t.underline) body_ << " text-decoration=\"underline\"";
        body_ << " xml:space=\"preserve\">";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            body_ << "<tspan x=\"" << num(tx) << "\"";
            if (i > 0) body_ << " dy=\"" << num(line_step) << "\"";
            body_ << ">" << escape_xml(lines[i]) << "</tspan>";
        }
        body_ << "</text>\n</g>\n";
    }
};

}  // namespace

std::string drawing_to_svg(const ChartDrawing& drawing) { return SvgWriter().write(drawing); }

}  // namespace kg::chart
