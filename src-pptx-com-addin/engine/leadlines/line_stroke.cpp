/*
 * Computes the start, bend and end of a leader line in pixels, drops it if it is too short, and
 * otherwise returns a line element. Path, bounding box and stroke width are converted to points by
 * the factor 0.75 only when the element is filled.
 */
#include "src-pptx-com-addin/engine/leadlines/line_stroke.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {
namespace {

// The elbow offset pointing along `difference`; 0 and non-finite differences
// count as positive.
double toward(double difference, double elbow) {
    return std::isfinite(difference) && difference < 0 ? -elbow : elbow;
}

}  // namespace

std::optional<DrawElement> read_line_stroke(const LeadlineOptions& options, std::string id, LabelPoint label,
                                            double label_width, double label_height, LabelPoint end,
                                            double min_length, double elbow, std::string_view route) {
    const double dx = end.x - label.x;
    const double dy = end.y - label.y;
    const bool side_facing_x = std::fabs(dx) >= std::fabs(dy);

    // Example: a 40 by 20 label at (0, 0) with its end at (50, 10) starts at (20, 0) and, with an
    // elbow of 12, bends at (32, 0).
    LabelPoint start = label;
    if (side_facing_x) {
        start.x += dx >= 0 ? label_width / 2 : -label_width / 2;
    } else {
        start.y += dy >= 0 ? label_height / 2 : -label_height / 2;
    }

    const bool horizontal_leg = route == "horizontal-first" || (side_facing_x && route != "vertical-first");
    LabelPoint bend = start;
    if (horizontal_leg) {
        // The direction is taken from the start, not the label centre. A label 100 wide with its
        // end 30 to the right starts at 50, past the end, so the leg turns back left.
        bend.x += toward(end.x - start.x, elbow);
    } else {
        bend.y += toward(end.y - start.y, elbow);
    }

    // Measures the straight distance from start to end, not the path over the bend. A length equal
    // to the minimum is kept.
    if (min_length > std::hypot(end.x - start.x, end.y - start.y)) return std::nullopt;

    DrawElement element;
    element.id = std::move(id);
    element.kind = ElementKind::Line;
    element.visible = 1;
    element.path = std::vector<PathCommand>{PathCommand::move_to(start.x * 0.75, start.y * 0.75),
                                            PathCommand::line_to(bend.x * 0.75, bend.y * 0.75),
                                            PathCommand::line_to(end.x * 0.75, end.y * 0.75)};
    // The bend belongs in the box because a leg longer than the remaining distance reaches past
    // the end.
    const double left = std::min({start.x, bend.x, end.x});
    const double right = std::max({start.x, bend.x, end.x});
    const double top = std::min({start.y, bend.y, end.y});
    const double bottom = std::max({start.y, bend.y, end.y});
    element.x = left * 0.75;
    element.y = top * 0.75;
    element.width = (right - left) * 0.75;
    element.height = (bottom - top) * 0.75;

    const std::string_view color = options.color ? std::string_view(*options.color) : std::string_view("#666666");
    if (const auto blended = parse_color_with_opacity(color, options.opacity.value_or(0.9))) {
        element.stroke = match_palette_color(*blended);
    }
    element.stroke_width = options.width ? *options.width * 0.75 : 0.6375;
    return element;
}

}  // namespace kg::chart
