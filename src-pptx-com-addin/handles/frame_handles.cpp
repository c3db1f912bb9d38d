#include "src-pptx-com-addin/handles/frame_handles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace kg::addin::handles {

namespace {

// The smallest of the values, a NaN never winning.
double min_of(std::initializer_list<double> values) {
    double best = std::numeric_limits<double>::quiet_NaN();
    for (double v : values) best = std::fmin(best, v);
    return best;
}

double grip_segment_distance(double x, double y, PixelPoint p, PixelPoint q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0) t = std::clamp(((x - p.x) * dx + (y - p.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(x - (p.x + t * dx), y - (p.y + t * dy));
}

}  // namespace

std::vector<PixelPoint> frame_handle_polyline(const PixelBox& f, std::uint8_t kind, double arm, double bar) {
    const double w = f.right - f.left, h = f.bottom - f.top;
    if (kind <= 3) {
        const double a = std::fmax(min_of({arm, w / 4, h / 4, w / 2, h / 2}), 0.0);
        const bool right = kind == 1 || kind == 3, bottom = kind >= 2;
        const PixelPoint corner{right ? f.right : f.left, bottom ? f.bottom : f.top};
        return {{corner.x, corner.y + (bottom ? -a : a)}, corner, {corner.x + (right ? -a : a), corner.y}};
    }
    if (kind == 4 || kind == 5) {
        const double b = std::fmax(min_of({bar / 2, w / 6}), 0.0);
        const double cx = (f.left + f.right) / 2, y = kind == 4 ? f.top : f.bottom;
        return {{cx - b, y}, {cx + b, y}};
    }
    const double b = std::fmax(min_of({bar / 2, h / 6}), 0.0);
    const double cy = (f.top + f.bottom) / 2, x = kind == 6 ? f.left : f.right;
    return {{x, cy - b}, {x, cy + b}};
}

std::uint8_t hit_frame_handle(const PixelBox& frame, std::span<const std::uint8_t> kinds, double x, double y,
                              double arm, double bar, double tolerance) {
    for (std::uint8_t kind : kinds) {
        const std::vector<PixelPoint> line = frame_handle_polyline(frame, kind, arm, bar);
        for (std::size_t i = 1; i < line.size(); ++i)
            if (grip_segment_distance(x, y, line[i - 1], line[i]) <= tolerance) return kind;
    }
    return kNoFrameHandle;
}

std::vector<std::uint8_t> filter_side_grips(const PixelBox& grip_box, const PixelBox& other, double threshold) {
    std::vector<std::uint8_t> kept = {0, 1, 2, 3};
    if (std::fabs(grip_box.top - other.top) > threshold) kept.push_back(4);
    if (std::fabs(grip_box.bottom - other.bottom) > threshold) kept.push_back(5);
    if (std::fabs(grip_box.left - other.left) > threshold) kept.push_back(6);
    if (std::fabs(grip_box.right - other.right) > threshold) kept.push_back(7);
    return kept;
}

}  // namespace kg::addin::handles
