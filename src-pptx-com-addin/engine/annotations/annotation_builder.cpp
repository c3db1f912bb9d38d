/*
 * Collects the drawn parts of one annotation and closes them into a finished shape. A builder is
 * created with resolved colour, width and font, then each added path appends an element in points
 * and widens the builder's bounds in pixels, and finishing rounds those bounds and moves the
 * elements out. Keeping the two units apart is the main thing to watch when changing this code.
 */
#include "src-pptx-com-addin/engine/annotations/annotation_shape.h"

#include <cmath>
#include <limits>

#include "base/rounding.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart::annotations {

namespace {

constexpr double kDefaultLineWidth = 1.5;


}  // namespace

std::string_view annotation_handle_kind_name_for_tests(const AnnotationHandleKind& kind) {
    // Indexed by the variant's alternative, so the order must follow AnnotationHandleKind. The
    // assertion below catches a missing name but not two that are swapped.
    static constexpr std::string_view kNames[] = {"arrow_end",           "level_arrow_anchor", "level_arrow_spine",
                                                  "difference_connector", "difference_label",  "cagr_end",
                                                  "cagr_both"};
    static_assert(std::size(kNames) == std::variant_size_v<AnnotationHandleKind>);
    return kNames[kind.index()];
}

AnnotationBounds AnnotationBounds::empty() {
    // Inverted infinities let the first point set all four sides: widening by (2, 3) gives 2, 3,
    // 2, 3.
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {inf, inf, -inf, -inf};
}

void AnnotationBounds::widen(double x0, double y0, double x1, double y1) {
    // fmin and fmax return the other operand when one is NaN, which is what keeps a NaN coordinate
    // out of the bounds.
    min_x = std::fmin(min_x, x0);
    min_y = std::fmin(min_y, y0);
    max_x = std::fmax(max_x, x1);
    max_y = std::fmax(max_y, y1);
}

AnnotationBuilder new_annotation_builder(const ChartContext& context, std::string_view key, const AnnotationStyle& style) {
    AnnotationBuilder builder;
    builder.key = std::string(key);
    builder.line_colour = match_palette_color(style.line_color.value_or("#000000"));
    const std::optional<double> width = style.line_width;
    // A missing, zero, negative or NaN width falls back to the default, since NaN > 0 is false.
    builder.line_width = width && *width > 0 ? *width : kDefaultLineWidth;
    builder.font_family = annotation_font_family(context, style);
    return builder;
}

DrawElement new_annotation_element(const AnnotationBuilder& builder, std::string_view name, double x0, double y0,
                                   double x1, double y1) {
    DrawElement element;
    element.id = "annotation-" + builder.key + "-" + std::string(name);
    element.key = builder.key;
    element.kind = ElementKind::Annotation;
    // With 0.75 points per pixel, x0 = 10 and x1 = 30 give x = 7.5 and width = 15.
    element.x = x0 * kPointsPerPixel;
    element.y = y0 * kPointsPerPixel;
    element.width = (x1 - x0) * kPointsPerPixel;
    element.height = (y1 - y0) * kPointsPerPixel;
    return element;
}

void add_annotation_path(AnnotationBuilder& builder, std::string_view name, const std::vector<PathCommand>& path,
                         double stroke_width, std::optional<std::vector<double>> dash, bool filled) {
    // Gathered apart from the builder's bounds, because the element's frame must cover this path
    // alone.
    AnnotationBounds bounds = AnnotationBounds::empty();
    std::vector<PathCommand> scaled;
    scaled.reserve(path.size());
    for (const PathCommand& command : path) {
        switch (command.verb) {
            case PathVerb::MoveTo:
            case PathVerb::LineTo: bounds.widen(command.a, command.b, command.a, command.b); break;
            // A quad ends at (c, d); (a, b) is its control point.
            case PathVerb::QuadTo: bounds.widen(command.c, command.d, command.c, command.d); break;
            case PathVerb::Close: break;
        }
        PathCommand s = command;
        if (command.verb != PathVerb::Close) {
            s.a *= kPointsPerPixel;
            s.b *= kPointsPerPixel;
            s.c *= kPointsPerPixel;
            s.d *= kPointsPerPixel;
        }
        scaled.push_back(s);
    }
    // Passes on the unscaled pixel bounds; the scaled copy would mix points into them.
    builder.bounds.widen(bounds.min_x, bounds.min_y, bounds.max_x, bounds.max_y);

    DrawElement element =
        new_annotation_element(builder, name, bounds.min_x, bounds.min_y, bounds.max_x, bounds.max_y);
    element.path = std::move(scaled);
    // A filled path ignores `stroke_width` and `dash`.
    if (filled) {
        element.fill = builder.line_colour;
    } else {
        element.stroke = builder.line_colour;
        element.stroke_width = stroke_width * kPointsPerPixel;
        element.dash = std::move(dash);
    }
    builder.elements.push_back(std::move(element));
}

// Call it last and once, as it empties the builder's element list.
AnnotationShape finish_annotation(AnnotationBuilder&& builder) {
    AnnotationShape shape;
    shape.key = builder.key;
    shape.elements = std::move(builder.elements);
    // Only the shape's outer box is rounded, and it stays in pixels; the elements keep their exact
    // positions in points.
    shape.x0 = round_half_up(builder.bounds.min_x);
    shape.y0 = round_half_up(builder.bounds.min_y);
    shape.x1 = round_half_up(builder.bounds.max_x);
    shape.y1 = round_half_up(builder.bounds.max_y);
    return shape;
}

}  // namespace kg::chart::annotations
