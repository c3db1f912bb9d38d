// The painter's operations, text fitting and the contrast rule.
#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "components/chart/chart_shapes.h"

namespace kg::sheet::chart {

bool usable(const ChartRect& r) {
    return std::isfinite(r.width) && std::isfinite(r.height) && r.width > 4 && r.height > 4;
}

float ChartPainter::width(std::string_view text, float size) const {
    const float w = measure_.text_width(text, size, false);
    return std::isfinite(w) && w > 0 ? w : 0.0f;
}

void ChartPainter::push_rect(float x, float y, float w, float h, ChartColor fill, std::optional<ChartStroke> stroke) {
    shapes.emplace_back(RectShape{stroke, x, y, w, h, 0.0f, fill});
}

void ChartPainter::push_polyline(std::vector<ChartPoint> points, ChartColor color, float width, bool dashed) {
    if (points.size() < 2) return;
    shapes.emplace_back(PolylineShape{std::move(points), color, width, dashed});
}

void ChartPainter::push_hline(float x0, float x1, float y, ChartColor color, float width) {
    push_polyline({{x0, y}, {x1, y}}, color, width);
}

void ChartPainter::push_vline(float x, float y0, float y1, ChartColor color, float width) {
    push_polyline({{x, y0}, {x, y1}}, color, width);
}

void ChartPainter::push_text(float x, float y, std::string text, float size, ChartColor color, std::uint8_t h_anchor,
                             std::uint8_t v_anchor) {
    if (text.empty()) return;
    shapes.emplace_back(TextShape{std::move(text), x, y, size, color, 0.0f, false, h_anchor, v_anchor});
}

void ChartPainter::push_circle(float cx, float cy, float radius, std::optional<ChartColor> fill,
                               std::optional<ChartStroke> stroke) {
    shapes.emplace_back(CircleShape{stroke, cx, cy, radius, fill});
}

std::string ChartPainter::fit_text(std::string_view text, float size, float max_width) const {
    if (width(text, size) <= max_width) return std::string(text);
    const std::u32string chars = kg::utf8_to_utf32(text);
    const std::size_t n = std::min<std::size_t>(chars.size(), 400);
    for (std::size_t k = n; k >= 1; --k) {
        std::string candidate = kg::utf32_to_utf8(std::u32string_view(chars.data(), k - 1));
        candidate += "\u2026";
        if (width(candidate, size) <= max_width) return k == 1 ? std::string() : candidate;
    }
    return {};
}

ChartColor contrast_text_color(ChartColor fill) {
    const double luma = 0.299 * red_of(fill) + 0.587 * green_of(fill) + 0.114 * blue_of(fill);
    return luma < 150 ? kWhite : kDarkText;
}

}  // namespace kg::sheet::chart
