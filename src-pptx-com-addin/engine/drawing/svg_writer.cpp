#include "src-pptx-com-addin/engine/drawing/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// A title, subtitle or footnote is measured in lines wrapped 4 px (3 pt)
// inside its wrap width, the block width its text box spans: its text
// stands within the box's insets. Its lines are set as they were measured.
constexpr double kTitleBlockInsetsPt = 3;

bool title_block_kind(ElementKind kind) {
    return kind == ElementKind::Title || kind == ElementKind::Subtitle || kind == ElementKind::Footnote;
}

// Characters XML 1.0 does not allow in a document: controls other than tab,
// line feed and carriage return, the surrogates, U+FFFE and U+FFFF.
bool forbidden_in_xml(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
           c == 0xFFFF;
}

// Printable ASCII other than the markup characters stands as it is.
bool plain_in_xml(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7f && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    });
}

// Escapes the markup characters. Controls become a space; other characters
// XML forbids and bytes that are not UTF-8 become U+FFFD, so the SVG stays
// well-formed whatever a text holds.
void append_escaped(std::string& out, std::string_view text) {
    if (plain_in_xml(text)) {  // ids, numbers and most labels
        out.append(text);
        return;
    }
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
    append_xml_escaped(out, clean, XmlEscapeRules{.quote = true, .apostrophe = true});
}

// A number as the picture writes it: JavaScript's String(x), 0 for a
// non-finite one.
struct Num {
    double value;
};
Num num(double x) { return {x}; }

// A text written escaped.
struct Escaped {
    std::string_view text;
};

// The picture's text as it grows: pieces, numbers and escaped texts are
// appended in place (a drawing of a thousand categories writes some forty
// thousand numbers).
class SvgText {
public:
    SvgText& operator<<(std::string_view piece) {
        out_.append(piece);
        return *this;
    }
    SvgText& operator<<(char c) {
        out_ += c;
        return *this;
    }
    SvgText& operator<<(Num n) {
        if (std::isfinite(n.value)) append_js_number(out_, n.value);
        else out_ += '0';
        return *this;
    }
    SvgText& operator<<(Escaped e) {
        append_escaped(out_, e.text);
        return *this;
    }
    const std::string& str() const { return out_; }
    std::string& str() { return out_; }

private:
    std::string out_;
};

bool is_drawn(const DrawElement& e) {
    if (e.visible == 0) return false;
    const auto k = static_cast<unsigned>(e.kind);
    return k != static_cast<unsigned>(ElementKind::PlotArea) && k != 4 &&
           k != static_cast<unsigned>(ElementKind::Block);
}

class SvgWriter {
public:
    std::string write(const ChartDrawing& d, const std::optional<SvgView>& view) {
        // About 240 bytes a drawn element: the picture grows once or twice,
        // and the head goes in front of the body in place.
        body_.str().reserve(256 * (d.elements.size() + 2) + d.id.size());
        body_ << "<rect x=\"0\" y=\"0\" width=\"" << num(d.width) << "\" height=\"" << num(d.height)
              << "\" fill=\"#FFFFFF\"/>\n";
        for (const auto& e : d.elements)
            if (is_drawn(e)) element(e);
        const SvgView shown = view.value_or(SvgView{0, 0, d.width, d.height});
        SvgText head;
        head << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(shown.width) << "\" height=\""
             << num(shown.height) << "\" viewBox=\"" << num(shown.x) << ' ' << num(shown.y) << ' ' << num(shown.width)
             << ' ' << num(shown.height) << "\">\n"
             << "<title>" << Escaped{d.id} << "</title>\n";
        if (!defs_.str().empty()) head << "<defs>\n" << defs_.str() << "</defs>\n";
        std::string& out = body_.str();
        out.insert(0, head.str());
        out += "</svg>\n";
        return std::move(out);
    }

private:
    SvgText defs_;
    SvgText body_;
    int gradients_ = 0;
    // Canonical colours of the colour texts met so far: a drawing has few.
    std::map<std::string, std::string, std::less<>> paints_;

    // A colour safe to write into an attribute: canonical, else black.
    std::string_view paint(std::string_view color) {
        auto it = paints_.find(color);
        if (it == paints_.end())
            it = paints_.emplace(std::string(color), normalize_color(color).value_or("#000000")).first;
        return it->second;
    }

    // fill, fill-opacity, stroke, stroke-width and dashes of a shape.
    void paint_attributes(SvgText& a, const DrawElement& e, bool fillable) {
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
    }

    static Escaped id_of(const DrawElement& e) { return Escaped{e.id}; }

    void element(const DrawElement& e) {
        switch (element_shape(e)) {
            case ElementShape::Path: return path(e);
            case ElementShape::Line: return line(e);
            case ElementShape::TextBox: return text(e);
            case ElementShape::Rectangle: return rect(e);
        }
    }

    void path(const DrawElement& e) {
        body_ << "<path data-id=\"" << id_of(e) << "\" d=\"";
        const char* sep = "";
        for (const auto& p : *e.path) {
            body_ << sep;
            sep = " ";
            switch (p.verb) {
                case PathVerb::MoveTo: body_ << 'M' << num(p.a) << ' ' << num(p.b); break;
                case PathVerb::LineTo: body_ << 'L' << num(p.a) << ' ' << num(p.b); break;
                case PathVerb::QuadTo:
                    body_ << 'Q' << num(p.a) << ' ' << num(p.b) << ' ' << num(p.c) << ' ' << num(p.d);
                    break;
                case PathVerb::Close: body_ << 'Z'; break;
            }
        }
        body_ << '"';
        paint_attributes(body_, e, true);
        body_ << "/>\n";
    }

    void line(const DrawElement& e) {
        body_ << "<line data-id=\"" << id_of(e) << "\" x1=\"" << num(e.x) << "\" y1=\"" << num(e.y) << "\" x2=\""
              << num(e.x + e.width) << "\" y2=\"" << num(e.y + e.height) << "\"";
        paint_attributes(body_, e, false);
        body_ << "/>\n";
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
        body_ << "<rect data-id=\"" << id_of(e) << "\" x=\"" << num(x) << "\" y=\"" << num(y) << "\" width=\""
              << num(w) << "\" height=\"" << num(h) << "\"";
        if (e.corner_radius && *e.corner_radius > 0) {
            const double r = capped_corner_radius(e, *e.corner_radius);
            body_ << " rx=\"" << num(r) << "\" ry=\"" << num(r) << "\"";
        }
        paint_attributes(body_, e, true);
        body_ << "/>\n";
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
        SvgText& d = body_;
        d << "<path data-id=\"" << id_of(e) << "\" d=\"";
        d << "M" << num(x + tl) << " " << num(y) << " L" << num(x2 - tr) << " " << num(y);
        if (tr > 0) d << " Q" << num(x2) << " " << num(y) << " " << num(x2) << " " << num(y + tr);
        d << " L" << num(x2) << " " << num(y2 - br);
        if (br > 0) d << " Q" << num(x2) << " " << num(y2) << " " << num(x2 - br) << " " << num(y2);
        d << " L" << num(x + bl) << " " << num(y2);
        if (bl > 0) d << " Q" << num(x) << " " << num(y2) << " " << num(x) << " " << num(y2 - bl);
        d << " L" << num(x) << " " << num(y + tl);
        if (tl > 0) d << " Q" << num(x) << " " << num(y) << " " << num(x + tl) << " " << num(y);
        d << " Z\"";
        paint_attributes(body_, e, true);
        body_ << "/>\n";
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
                const double wrap_pt = *t.wrap_width - (title_block_kind(e.kind) ? kTitleBlockInsetsPt : 0.0);
                for (auto& l : text::wrap_line_to_width(piece, wrap_pt * 4 / 3, measure)) lines.push_back(std::move(l));
            } else {
                lines.emplace_back(piece);
            }
            if (last) break;
            start = end + 1;
        }

        body_ << "<g data-id=\"" << id_of(e) << '"';
        if (t.rotation && *t.rotation != 0)
            body_ << " transform=\"rotate(" << num(*t.rotation) << " " << num(cx) << " " << num(cy) << ")\"";
        body_ << ">\n";
        if (e.fill || e.stroke || e.gradient) {
            body_ << "<rect x=\"" << num(bx) << "\" y=\"" << num(by) << "\" width=\"" << num(bw) << "\" height=\""
                  << num(bh) << "\"";
            if (e.corner_radius && *e.corner_radius > 0) {
                const double r = std::min(*e.corner_radius, std::min(bw, bh) / 2);
                body_ << " rx=\"" << num(r) << "\" ry=\"" << num(r) << "\"";
            }
            paint_attributes(body_, e, true);
            body_ << "/>\n";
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
        body_ << "<text x=\"" << num(tx) << "\" y=\"" << num(first) << "\" font-family=\"" << Escaped{family}
              << "\" font-size=\"" << num(size) << "\" fill=\"" << paint(t.font_color.value_or("#000000"))
              << "\" text-anchor=\"" << anchor << "\"";
        if (t.bold) body_ << " font-weight=\"bold\"";
        if (t.italic) body_ << " font-style=\"italic\"";
        if (t.underline) body_ << " text-decoration=\"underline\"";
        body_ << " xml:space=\"preserve\">";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            body_ << "<tspan x=\"" << num(tx) << "\"";
            if (i > 0) body_ << " dy=\"" << num(line_step) << "\"";
            body_ << ">" << Escaped{lines[i]} << "</tspan>";
        }
        body_ << "</text>\n</g>\n";
    }
};

}  // namespace

std::string drawing_to_svg(const ChartDrawing& drawing, const std::optional<SvgView>& view) {
    return SvgWriter().write(drawing, view);
}

}  // namespace kg::chart
