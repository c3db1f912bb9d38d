/*
 * Turns a shape name, centre and radius into path commands, and gives the factor by which callers
 * size the box around that path. The two functions compare the same names, so a new shape needs a
 * branch in both. Callers build in pixels and then pass the path through scale_path.
 */
#include "src-pptx-com-addin/engine/markers/marker_shapes.h"

namespace kg::chart {

std::optional<std::vector<PathCommand>> marker_shape_points(std::string_view shape, double cx, double cy,
                                                            double r) {
    using P = PathCommand;
    if (shape == "cross") {
        const double d = 1.2 * r;
        return std::vector<P>{P::move_to(cx - d, cy), P::line_to(cx + d, cy), P::move_to(cx, cy - d),
                              P::line_to(cx, cy + d)};
    }
    if (shape == "square") {
        const double d = 0.7 * r;
        return std::vector<P>{P::move_to(cx - d, cy - d), P::line_to(cx + d, cy - d), P::line_to(cx + d, cy + d),
                              P::line_to(cx - d, cy + d), P::close()};
    }
    if (shape == "diamond") {
        const double d = 1.2 * r;
        return std::vector<P>{P::move_to(cx, cy - d), P::line_to(cx + d, cy), P::line_to(cx, cy + d),
                              P::line_to(cx - d, cy), P::close()};
    }
    if (shape == "triangle") {
        const double h = 0.75 * r;
        const double w = 0.65 * r;
        // The box factor for this shape is 0.75, the larger of the two half extents, so the box is
        // slightly wider than the triangle itself.
        return std::vector<P>{P::move_to(cx, cy - h), P::line_to(cx - w, cy + h), P::line_to(cx + w, cy + h),
                              P::close()};
    }
    // No outline tells the caller to round the box instead, which matches the factor of 1.0 below.
    return std::nullopt;
}

double marker_shape_factor(std::string_view shape) {
    if (shape == "cross" || shape == "diamond") return 1.2;
    if (shape == "square") return 0.7;
    if (shape == "triangle") return 0.75;
    return 1.0;
}

// Takes the path by value, so a caller can move a fresh outline in and get it back without a copy.
std::vector<PathCommand> scale_path(std::vector<PathCommand> path, double factor) {
    for (PathCommand& command : path) {
        command.a *= factor;
        command.b *= factor;
        command.c *= factor;
        command.d *= factor;
    }
    return path;
}

}  // namespace kg::chart
