#include "src-pptx-com-addin/src/render/text_shape_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/markup/text_targets.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::addin {

namespace {

// The first element of each id: the text shapes find theirs in one look-up
// each, not a walk over the drawing (thousands of labels over thousands of
// elements).
std::unordered_map<std::string_view, const chart::DrawElement*> text_shape_fit_elements(
    const chart::ChartDrawing& drawing) {
    std::unordered_map<std::string_view, const chart::DrawElement*> out;
    out.reserve(drawing.elements.size());
    for (const chart::DrawElement& e : drawing.elements) out.emplace(e.id, &e);
    return out;
}

// The rows a text needs at `wrap` points: each line (ended by CR, LF or VT)
// takes as many rows as its width needs, at least one; a line the measurer
// cannot measure takes one.
double text_shape_fit_rows(std::string_view text, const chart::text::FontSpec& font, double wrap,
                           chart::text::TextMeasurer& measurer) {
    double rows = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = std::min(text.find_first_of("\r\n\v", at), text.size());
        const auto width = measurer.measure(text.substr(at, end - at), font);
        rows += width && std::isfinite(*width) ? std::fmax(std::ceil(*width / wrap), 1.0) : 1.0;
        if (end == text.size()) break;
        at = end + 1;
    }
    return rows;
}

}  // namespace

TextShapeFit fit_native_text_shapes(const chart::ChartDrawing& drawing, std::vector<ShapeSpec>& specs,
                                    chart::text::TextMeasurer& measurer) {
    TextShapeFit out;
    const auto elements = text_shape_fit_elements(drawing);
    for (ShapeSpec& s : specs) {
        if (s.kind != ShapeKind::TextBox || !s.text) continue;
        ShapeText& t = *s.text;
        const auto found = elements.find(s.id);
        const chart::DrawElement* e = found != elements.end() ? found->second : nullptr;
        const chart::TextStyle* style = e && e->text ? &*e->text : nullptr;
        const std::optional<double> fitted_width =
            style && style->measured_width && *style->measured_width > 0 ? style->measured_width : std::nullopt;
        // A label the engine wraps at its wrap width (no breaks of its own in
        // the text) would lose its wrapping if it were sized unwrapped: it
        // keeps its frame and its wrap.
        if (!fitted_width && style && style->wrap_width) continue;
        t.word_wrap = fitted_width.has_value();
        // A theme face or an unknown one is drawn in Arial.
        if (!style || !style->font_family || chart::text::is_theme_font_name(*style->font_family) ||
            chart::text::is_theme_font_name(t.font))
            t.font = "Arial";
        const chart::text::FontSpec font = chart::text::clone_font_spec(
            {t.font, t.size, std::uint8_t(t.bold ? 1 : 0), std::uint8_t(t.italic ? 1 : 0)}, measurer);
        t.font = font.family;
        const auto size = measurer.measure_size(t.text, font);
        if (!size || !std::isfinite(size->width) || !std::isfinite(size->height)) {
            const bool missing = !size && size.error().code == "font_missing";
            out.errors.push_back(s.id + (missing ? " (MissingFace)" : " (Failed)"));
            continue;
        }
        ++out.measured;
        const double lines = double(std::max<std::uint64_t>(size->lines, 1));
        const double line_height = size->height / lines;
        double tw = size->width, th = size->height;
        if (fitted_width) {
            const double rows = std::fmax(text_shape_fit_rows(t.text, font, *fitted_width, measurer), lines);
            tw = std::fmin((*fitted_width >= size->width ? size->width : s.w) + 2, *fitted_width);
            th = line_height * rows;
        }
        if (t.rotation != 0 && !(fitted_width && !s.id.starts_with("textBox-"))) {
            // A turned frame turns about its centre: a frame cut to its text
            // from one side would move the text. It keeps its frame.
            continue;
        }
        const double tx = t.align == 2 ? s.x + (s.w - tw) * 0.5 : t.align == 3 ? s.x + s.w - tw : s.x;
        const double ty = s.y + (s.h - th) * 0.5;
        if (!chart::is_editable_text_id(s.id)) {
            s.x = tx;
            s.y = ty;
            s.w = tw;
            s.h = th;
        } else if (fitted_width && !s.id.starts_with("textBox-")) {
            // A title keeps its width and wraps there; it grows to its rows,
            // about its middle, and never shrinks.
            t.margins = {0, 0, 0, 0};
            s.y = std::fmin(s.y, s.y + (s.h - th) * 0.5);
            s.h = std::fmax(s.h, th);
        } else {
            const double left = std::fmin(s.x, tx), top = std::fmin(s.y, ty);
            const double right = std::fmax(s.x + s.w, tx + tw), bottom = std::fmax(s.y + s.h, ty + th);
            s.x = left;
            s.y = top;
            s.w = right - left;
            s.h = bottom - top;
            t.margins = {std::fmax(tx - left, 0.0), std::fmax(ty - top, 0.0), std::fmax(right - (tx + tw), 0.0),
                         std::fmax(bottom - (ty + th), 0.0)};
        }
    }
    return out;
}

}  // namespace kg::addin
