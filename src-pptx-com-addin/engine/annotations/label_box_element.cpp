// Drawing of an annotation's label box: the white box (rounded rectangle,
// pill or ellipse) behind the label lines, then one text element per line.
#include <cmath>
#include <numbers>

#include "src-pptx-com-addin/engine/annotations/annotation_shape.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart::annotations {

namespace {

// 1 / cos(pi / 16): the control distance of a quadratic arc over pi / 8.
constexpr double kArcControl = 1.0195911582083184;

// Left edge of a line for its anchor; any text other than "end" or "start" centres the line. With
// anchor_x 100 and a width of 40 the results are 60 for "end", 100 for "start" and 80 otherwise.
double line_left(const LabelLine& line, double anchor_x, std::string_view text_anchor) {
    if (text_anchor == "end") return anchor_x - line.width;
    if (text_anchor == "start") return anchor_x;
    return anchor_x - line.width / 2;
}

}  // namespace

// Approximates the ellipse inscribed in the rectangle by 16 quadratic arcs, starting at its
// rightmost point. Each control point lies at the arc's middle angle, pushed out by kArcControl to
// where the tangents of the arc's two ends meet, so that neighbouring arcs join without a kink.
std::vector<PathCommand> ellipse_path(double x, double y, double width, double height) {
    const double cx = x + width / 2, cy = y + height / 2, a = width / 2, b = height / 2;
    std::vector<PathCommand> path;
    // One move, 16 arcs and one close.
    path.reserve(18);
    path.push_back(PathCommand::move_to(cx + a, cy));
    for (int k = 0; k < 16; ++k) {
        const double mid = (k + 0.5) * std::numbers::pi / 8;
        const double end = (k + 1) * std::numbers::pi / 8;
        path.push_back(PathCommand::quad_to(cx + kArcControl * a * js_cos(mid), cy + kArcControl * b * js_sin(mid),
                                            cx + a * js_cos(end), cy + b * js_sin(end)));
    }
    path.push_back(PathCommand::close());
    return path;
}

// Lines must already be stacked, since their centre_y is used as it stands. Appends to
// builder.elements, widens builder.bounds and returns the box in the same pixel units as the
// lines.
Rect add_label_box(AnnotationBuilder& builder, const std::vector<LabelLine>& lines, double anchor_x,
                      std::string_view text_anchor, std::string_view shape) {
    if (lines.empty()) return {anchor_x, 0, 0, 0};

    // The box is centred on the union of the line rectangles, not on anchor_x, so for "start" and
    // "end" it follows the widest line.
    AnnotationBounds text = AnnotationBounds::empty();
    double largest_size = 0;
    for (const LabelLine& line : lines) {
        const double left = line_left(line, anchor_x, text_anchor);
        text.widen(left, line.centre_y - line.height / 2, left + line.width, line.centre_y + line.height / 2);
        largest_size = std::fmax(largest_size, line.pixel_size);
    }

    auto [width, height] = label_box_size(label_items(lines), shape);
    double radius = 4;
    if (shape == "pill") {
        radius = height / 2;
    } else if (shape == "circle") {
        // Has to come before y is computed, so that the extra height is split evenly above and
        // below. A largest size of 10.664 px adds 2.666; below 8 px the minimum of 2 applies.
        height += std::fmax(0.25 * largest_size, 2.0);
    }
    const double x = (text.min_x + text.max_x) / 2 - width / 2;
    const double y = (text.min_y + text.max_y) / 2 - height / 2;
    builder.bounds.widen(x, y, x + width, y + height);

    DrawElement box = new_annotation_element(builder, "pill", x, y, x + width, y + height);
    box.fill = match_palette_color("#FFFFFF");
    // "none" only loses the outline; the white fill stays.
    if (shape != "none") {
        box.stroke = builder.line_colour;
        box.stroke_width = builder.line_width * kPointsPerPixel;
    }
    if (shape == "circle") {
        std::vector<PathCommand> path = ellipse_path(x, y, width, height);
        // ellipse_path worked in pixels, so its coordinates are scaled here like the stroke width
        // and the corner radius.
        for (PathCommand& c : path) {
            c.a *= kPointsPerPixel;
            c.b *= kPointsPerPixel;
            c.c *= kPointsPerPixel;
            c.d *= kPointsPerPixel;
        }
        box.path = std::move(path);
    } else {
        box.corner_radius = radius * kPointsPerPixel;
    }
    builder.elements.push_back(std::move(box));

    for (const LabelLine& line : lines) {
        const double left = line_left(line, anchor_x, text_anchor);
        const double top = line.centre_y - line.height / 2, bottom = line.centre_y + line.height / 2;
        builder.bounds.widen(left, top, left + line.width, bottom);
        DrawElement element = new_annotation_element(builder, "text-" + line.part, left, top, left + line.width, bottom);
        TextStyle style;
        style.font_size = line.size;
        style.text = line.text;
        style.font_family = builder.font_family;
        style.font_color = line.colour;
        // The anchor is already applied through left, so the text is centred within its own
        // measured width for every anchor.
        style.align = "center";
        element.text = std::move(style);
        builder.elements.push_back(std::move(element));
    }
    return {x, y, width, height};
}

}  // namespace kg::chart::annotations
