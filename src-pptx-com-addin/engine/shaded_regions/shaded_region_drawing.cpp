/*
 * Draws each region that resolves to a rectangle as a tinted body, then an optional border and
 * label on top of it. layout_shaded_regions builds one context for the chart and takes each
 * rectangle from shaded_region_rect. Geometry, text measuring and wrapping stay in pixels;
 * region_element converts boxes to points, while stroke width and font size are converted where
 * they are set.
 */
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/ascii_text.h"
#include "base/number_text.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_context.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart::shaded_regions {
namespace {

// Label lengths are in pixels, and size and line height belong together: two lines take 26.4 px.
constexpr double kRegionLabelSizePx = 11;
constexpr double kRegionLabelLineHeight = 13.2;
constexpr double kRegionLabelInset = 4;

// Takes pixels and stores points, 0.75 to the pixel, so callers must not scale beforehand: 100 px
// becomes 75 pt. The shared key ties a region's parts together while the part suffix keeps their
// ids apart.
DrawElement region_element(const std::string& base, std::string_view part, double x, double y, double w, double h) {
    DrawElement element;
    element.id = base + std::string(part);
    element.key = base;
    element.kind = ElementKind::Annotation;
    element.x = x * 0.75;
    element.y = y * 0.75;
    element.width = w * 0.75;
    element.height = h * 0.75;
    return element;
}

// Text that matches no colour falls back to mid grey, so a bad setting does not hide the region.
std::optional<PaletteColor> region_colour(const std::string& text) {
    if (auto colour = match_palette_color(text)) return colour;
    return match_palette_color("#7F7F7F");
}

// A label text's width in the region labels' font, 11 px Arial, through the
// metrics' width chain (recorded, host, estimate).
double default_label_text_width(const text::TextMetrics& metrics, std::string_view text) {
    return metrics.measure_width(text, kRegionLabelSizePx, "Arial");
}

// Paragraphs at line feeds, each wrapped greedily to `width`.
std::vector<std::string> wrap_region_label(std::string_view text, double width, const text::TextMetrics& metrics) {
    const text::WidthCallback measure = [&metrics](std::string_view t) { return default_label_text_width(metrics, t); };
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Runs once more after the last feed, so text ending in a feed has an empty final paragraph.
    // substr accepts a start equal to the length.
    while (true) {
        const std::size_t feed = text.find('\n', from);
        const std::string_view paragraph = text.substr(from, feed == std::string_view::npos ? feed : feed - from);
        for (auto& line : text::wrap_line_to_width(paragraph, width, measure)) lines.push_back(std::move(line));
        if (feed == std::string_view::npos) break;
        from = feed + 1;
    }
    return lines;
}

DrawElement region_label_element(const std::string& base, const std::string& text, const RegionRect& rect,
                                 const ShadedRegionContext& context, const text::TextMetrics& metrics) {
    // The floor of 20 px keeps the wrap width positive in narrow regions. A region 100 px wide
    // wraps at 92; one 10 px wide wraps at 20, and its label sticks out evenly on both sides.
    const double width = std::max(rect.x1 - rect.x0 - 2 * kRegionLabelInset, 20.0);
    const std::vector<std::string> lines = wrap_region_label(text, width, metrics);
    const double height = static_cast<double>(lines.size()) * kRegionLabelLineHeight;
    // A region that touches the plot's top but stops short of its bottom carries its label at the
    // lower edge; others carry it at the top. The 1 px tolerance absorbs small differences in the
    // edges.
    const bool at_bottom = rect.y0 <= context.plot_top + 1 && rect.y1 < context.plot_bottom - 1;
    const double y = at_bottom ? rect.y1 - kRegionLabelInset - height : rect.y0 + kRegionLabelInset;
    const double x = (rect.x0 + rect.x1) / 2 - width / 2;
    DrawElement element = region_element(base, "-label", x, y, width, height);
    TextStyle style;
    for (std::size_t i = 0; i < lines.size(); ++i) style.text += (i ? "\n" : "") + lines[i];
    style.font_family = "Arial";
    // 8.25 pt is the 11 px used for measuring; changing one without the other makes the wrapping
    // disagree with the drawn text.
    style.font_size = 8.25;
    style.font_color = "#404040";
    style.align = "center";
    element.text = std::move(style);
    return element;
}

}  // namespace

// The result is in multiples of the border width: "4,2" at width 2 gives 2 and 1. The width must
// not be zero; layout_shaded_regions calls this only for positive widths.
std::optional<std::vector<double>> region_border_dashes(std::string_view dash_array, double width) {
    std::vector<double> numbers;
    bool positive = false;
    std::size_t from = 0;
    // The <= lets the piece after a final separator be read as empty text. At the end of the
    // input, end + 1 passes the size and stops the loop.
    while (from <= dash_array.size()) {
        const std::size_t cut = dash_array.find_first_of(", ", from);
        const std::size_t end = cut == std::string_view::npos ? dash_array.size() : cut;
        if (const auto number = parse_double(trim_ascii_space(dash_array.substr(from, end - from)))) {
            numbers.push_back(*number);
            positive = positive || *number > 0;
        }
        from = end + 1;
    }
    if (!positive) return std::nullopt;
    for (double& n : numbers) n /= width;
    return numbers;
}

std::vector<DrawElement> layout_shaded_regions(const ChartLayout& layout, const text::TextMetrics& metrics) {
    std::vector<DrawElement> elements;
    const auto& regions = layout.context.model.shaded_regions;
    if (regions.empty()) return elements;
    const auto context = shaded_region_context(layout);
    if (!context) return elements;
    for (const auto& [id, region] : regions) {
        const auto rect = shaded_region_rect(*context, region);
        // One unresolved region is skipped without affecting the others.
        if (!rect) continue;
        const std::string base = format_str_arg(id);
        const double w = rect->x1 - rect->x0, h = rect->y1 - rect->y0;

        DrawElement body = region_element(base, "-body", rect->x0, rect->y0, w, h);
        const RegionFill fill = region.fill.value_or(RegionFill{});
        body.fill = region_colour(fill.color);
        // std::clamp would hand a NaN opacity on, so it is replaced by the default first.
        body.fill_opacity = std::isnan(fill.opacity) ? 0.15 : std::clamp(fill.opacity, 0.0, 1.0);
        elements.push_back(std::move(body));

        // The strict bounds keep w - b and h - b above zero for the inset outline.
        if (region.border && region.border->width > 0 && region.border->width < w && region.border->width < h) {
            const double b = region.border->width;
            // A stroke is centred on its path, so the path moves in by half the width. For a
            // region from 50 to 150 with a 4 px border it runs from 52 to 148, and the stroke's
            // outer edge lands on 50 and 150.
            DrawElement border = region_element(base, "-border", rect->x0 + b / 2, rect->y0 + b / 2, w - b, h - b);
            border.stroke = region_colour(region.border->color);
            border.stroke_width = b * 0.75;
            // The dash numbers are divided by the pixel width, not by the width in points set
            // above.
            border.dash = region_border_dashes(region.border->dash_array, b);
            elements.push_back(std::move(border));
        }

        if (region.label && region.label->visible && !region.label->text.empty()) {
            elements.push_back(region_label_element(base, region.label->text, *rect, *context, metrics));
        }
    }
    return elements;
}

}  // namespace kg::chart::shaded_regions
