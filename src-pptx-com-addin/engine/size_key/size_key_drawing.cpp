/*
 * Turns the block of layout_size_key_block into draw elements, with the key's top-left corner at
 * (ox, oy) in canvas pixels. Each element adds this origin to the block's coordinates and converts
 * the result to points. The list holds the circles from largest to smallest, then the leaders, the
 * title and the labels. Fill and stroke are settled once for all circles; the leaders share the
 * stroke colour but not its width.
 */
#include "src-pptx-com-addin/engine/size_key/size_key_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/scatter/legend_color.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {

namespace {

// The colour of every visible bubble, each distinct text once.
std::set<std::string> visible_bubble_colors_of(const ChartModel& model) {
    // scatter_series is dereferenced without a test, so the caller checks it first. The loop ends
    // only when next_visible_point_color returns none, and so relies on that call to move `at` on.
    std::set<std::string> colors;
    std::size_t at = 0;
    while (std::optional<std::string> color =
               next_visible_point_color(model.scatter_series->points, at, model.scatter_points, model.legend))
        colors.insert(std::move(*color));
    return colors;
}

// Absent or "none" gives no fill, and a text other than "bubbles" is passed on as the colour. For
// "bubbles" the circles take the bubbles' colour only if all visible ones share it: "#ff0000"
// twice gives that red, "#ff0000" and "#00ff00" give the grey. The set compares texts, so two
// spellings of one colour count as two.
std::optional<std::string> size_key_circle_fill(const ChartContext& context, const SizeKeyOptions& key) {
    const std::string_view fill = key.circle_fill ? std::string_view(*key.circle_fill) : std::string_view("none");
    if (fill == "none") return std::nullopt;
    if (fill != "bubbles") return std::string(fill);
    if (context.model.scatter_series) {
        const std::set<std::string> colors = visible_bubble_colors_of(context.model);
        if (colors.size() == 1) return parse_color_with_opacity(*colors.begin(), 0.85);
    }
    return parse_color_with_opacity("#bfbfbf", 0.85);
}

// In canvas pixels. Absent or non-finite gives 1; a negative width becomes 0, which
// size_key_elements takes as no outline.
double size_key_circle_stroke_width(const SizeKeyOptions& key) {
    const std::optional<double> width = key.circle_stroke_width;
    if (!width || !std::isfinite(*width)) return 1;
    return std::fmax(*width, 0.0);
}

}  // namespace

// Turns the label's anchor into the top-left corner of a box one line high. At origin 0 with f =
// 10, a centred label at x = 50, y = 20 and 30 wide gets a box from (35, 14), 30 by 12, before
// conversion to points.
DrawElement size_key_text_element(double ox, double oy, std::string id, const SizeKeyLabel& label,
                                  const SizeKeyTextStyle& style) {
    // Must stay the same rule as size_key_font_px in size_key_block.cpp, or the boxes no longer
    // match the line heights used in the layout.
    const double f = style.font_size ? *style.font_size * 1.333 : 14.663;
    DrawElement element;
    element.id = std::move(id);
    element.kind = ElementKind::Other;
    element.x = (label.centred ? ox + label.x - label.width / 2 : ox + label.x) * kPointsPerPixel;
    element.y = (oy + label.y - 0.6 * f) * kPointsPerPixel;
    element.width = label.width * kPointsPerPixel;
    element.height = 1.2 * f * kPointsPerPixel;
    element.text = style.font_of(label.text, label.centred ? "center" : "left");
    return element;
}

std::vector<DrawElement> size_key_elements(const text::TextMetrics& metrics, double ox, double oy) {
    const std::optional<SizeKeyBlock> block = layout_size_key_block(metrics);
    if (!block) return {};
    // The context needs no test here: layout_size_key_block returns no block without one.
    const SizeKeyOptions& key = metrics.context->model.size_key;
    const std::optional<std::string> fill = size_key_circle_fill(*metrics.context, key);
    const std::string stroke = key.circle_stroke.value_or("#7f7f7f");
    const double stroke_width = size_key_circle_stroke_width(key);

    std::vector<DrawElement> out;
    std::vector<SizeKeyCircle> sorted = block->circles;
    // In the compact key small circles lie inside larger ones, and would be covered in a list
    // painted in order if they came first. The ids follow this order, so sizeKeyCircle-0 is the
    // largest circle, while sizeKeyLabel-0 belongs to the first item of the arrangement.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SizeKeyCircle& a, const SizeKeyCircle& b) { return total_order_less(b.r, a.r); });
    for (std::size_t n = 0; n < sorted.size(); ++n) {
        const SizeKeyCircle& c = sorted[n];
        DrawElement element;
        element.id = "sizeKeyCircle-" + std::to_string(n);
        element.kind = ElementKind::Other;
        element.x = (c.cx + ox - c.r) * kPointsPerPixel;
        element.y = (c.cy + oy - c.r) * kPointsPerPixel;
        element.width = 2 * c.r * kPointsPerPixel;
        element.height = 2 * c.r * kPointsPerPixel;
        // A square box of side 2r with corner radius r is a circle.
        element.corner_radius = c.r * kPointsPerPixel;
        if (fill) element.fill = match_palette_color(*fill);
        if (stroke_width > 0) {
            element.stroke = match_palette_color(stroke);
            // The width is set only along with a colour, so a circle without an outline has
            // neither.
            if (element.stroke) element.stroke_width = stroke_width * kPointsPerPixel;
        }
        out.push_back(std::move(element));
    }
    for (std::size_t n = 0; n < block->leaders.size(); ++n) {
        const SizeKeyLeader& l = block->leaders[n];
        DrawElement element;
        element.id = "sizeKeyLeader-" + std::to_string(n);
        element.kind = ElementKind::Other;
        // The box needs no swap in x, because arrange_compact starts each leader at the circles'
        // centre and ends it further right. In y the leader runs level or upwards, so the box
        // starts at the smaller y.
        element.x = (l.x1 + ox) * kPointsPerPixel;
        element.y = (std::fmin(l.y1, l.y2) + oy) * kPointsPerPixel;
        element.width = (l.x2 - l.x1) * kPointsPerPixel;
        element.height = std::fabs(l.y2 - l.y1) * kPointsPerPixel;
        // The path points include the origin, as the box does; they are not relative to the box's
        // corner.
        element.path = std::vector<PathCommand>{PathCommand::move_to((l.x1 + ox) * kPointsPerPixel, (l.y1 + oy) * kPointsPerPixel),
                                                PathCommand::line_to((l.x2 + ox) * kPointsPerPixel, (l.y2 + oy) * kPointsPerPixel)};
        element.stroke = match_palette_color(stroke);
        // Independent of circle_stroke_width, so leaders are still given a stroke when the circles
        // have no outline.
        element.stroke_width = 0.75 * kPointsPerPixel;
        element.dash = std::vector<double>{8.0 / 3.0, 8.0 / 3.0};
        out.push_back(std::move(element));
    }
    // The title goes through the same function as the labels, as an uncentred label with its own
    // style, the one its width was measured in.
    if (block->title)
        out.push_back(size_key_text_element(
            ox, oy, "sizeKeyTitle", SizeKeyLabel{*block->title, block->title_x, block->title_y, block->title_width, false},
            block->title_style));
    for (std::size_t n = 0; n < block->labels.size(); ++n)
        out.push_back(size_key_text_element(ox, oy, "sizeKeyLabel-" + std::to_string(n), block->labels[n],
                                            block->label_style));
    return out;
}

}  // namespace kg::chart
