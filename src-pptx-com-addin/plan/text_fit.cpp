/*
 * Resizes the boxes of editable titles to the widest measured line of their text, changing the
 * drawing in place. Each candidate goes through the line measurement first, then the turn check,
 * which decides whether its width or its height is replaced. The estimating measurer can serve as
 * the width source where the caller passes it in.
 */
#include "src-pptx-com-addin/plan/text_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "src-pptx-com-addin/engine/markup/text_targets.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::addin::plan {

namespace {

// The widest line of the text in points; none when a line cannot be measured.
std::optional<double> text_fit_widest_line(chart::text::TextMeasurer& measurer, const chart::TextStyle& t) {
    const chart::text::FontSpec font{t.font_family.value_or("Arial"), t.font_size.value_or(12.0),
                                      std::uint8_t(t.bold ? 1 : 0), std::uint8_t(t.italic ? 1 : 0)};
    double widest = 0;
    std::size_t at = 0;
    // The <= gives empty text, and text ending in a newline, one last empty line. "a\n" measures
    // "a" and then "", after which at is 3 and the loop ends.
    while (at <= t.text.size()) {
        const std::size_t end = std::min(t.text.find('\n', at), t.text.size());
        auto w = measurer.measure(std::string_view(t.text).substr(at, end - at), font);
        if (!w || !std::isfinite(*w)) return std::nullopt;
        widest = std::fmax(widest, *w);
        at = end + 1;
    }
    return widest;
}

}  // namespace

std::optional<int> upright_turn(double degrees) {
    if (!std::isfinite(degrees)) return std::nullopt;
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below, while 450 becomes 90.
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360.0;
    if (std::fabs(turn - 90) <= 1) return 90;
    if (std::fabs(turn - 270) <= 1) return 270;
    return std::nullopt;
}

std::vector<std::string> fit_text_boxes_to_text(chart::ChartDrawing& drawing, chart::text::TextMeasurer& measurer) {
    std::vector<std::string> unmeasured;
    for (chart::DrawElement& e : drawing.elements) {
        if (!e.text || e.text->box_size || e.kind == chart::ElementKind::TotalLabel || !chart::is_editable_title_id(e.id)) continue;
        const std::optional<double> measured = text_fit_widest_line(measurer, *e.text);
        if (!measured) unmeasured.push_back(e.text->text);
        // A width of zero leaves the box alone but is not reported, unlike a failed measurement.
        if (!measured || !(*measured > 0)) continue;
        if (e.text->wrap_width && *measured > *e.text->wrap_width) {
            e.text->measured_width = *e.text->wrap_width;  // it wraps: the engine's box holds
            continue;
        }
        e.text->measured_width = *measured;
        const std::string align = e.text->align.value_or("left");
        const double anchor = align == "right" ? 1.0 : align == "center" ? 0.5 : 0.0;
        if (const std::optional<int> turn = upright_turn(e.text->rotation.value_or(0.0))) {
            // The share of the height change that moves the top edge. For left-aligned text turned
            // by 270, a is 1: a height of 100 fitted to 60 moves y down by 40, so the bottom edge
            // stays put.
            const double a = *turn == 90 ? anchor : 1 - anchor;
            e.y += (e.height - *measured) * a;
            e.height = *measured;
            if (e.text->wrap_width) e.text->wrap_width = *measured;
        } else {
            e.x += (e.width - *measured) * anchor;
            e.width = *measured;
        }
    }
    return unmeasured;
}

Result<double> EstimateTextMeasurer::measure(std::string_view text, const chart::text::FontSpec& font) {
    // The estimate works in pixels, so points are converted on the way in and back on the way out.
    const double size_px = font.size_pt / chart::kPointsPerPixel;
    const double px = chart::text::estimate_text_width(text, size_px, font.family);
    return px * chart::kPointsPerPixel * chart::text::kHostWidthScale;
}

}  // namespace kg::addin::plan
