#include "src-pptx-com-addin/engine/details/label_outlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kg::chart {
namespace {

std::pair<double, double> projected(const LabelOutline& outline, double nx, double ny) {
    double lo = INFINITY, hi = -INFINITY;
    for (const auto& [x, y] : outline) {
        lo = std::min(lo, x * nx + y * ny);
        hi = std::max(hi, x * nx + y * ny);
    }
    return {lo, hi};
}

double area(const LabelOutline& outline) {
    double twice = 0;
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const auto& [ax, ay] = outline[k];
        const auto& [bx, by] = outline[(k + 1) % outline.size()];
        twice += ax * by - bx * ay;
    }
    return std::fabs(twice) / 2;
}

}  // namespace

LabelOutline label_outline(const DrawElement& e) {
    const double x0 = e.x, y0 = e.y, x1 = e.x + e.width, y1 = e.y + e.height;
    const TextStyle* style = e.text ? &*e.text : nullptr;
    if (!style || !style->rotation || !style->box_size || std::fmod(*style->rotation, 90.0) == 0)
        return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    // The text runs along u at the turn's angle (clockwise, y down) and its
    // lines stack along v; the box is the rectangle's bounds, so both share
    // their centre.
    const double theta = *style->rotation * std::numbers::pi / 180;
    const double ux = std::cos(theta), uy = std::sin(theta);
    const double hg = style->box_size->first / 2, hl = style->box_size->second / 2;
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    return {{{cx - hg * ux + hl * uy, cy - hg * uy - hl * ux},
             {cx + hg * ux + hl * uy, cy + hg * uy - hl * ux},
             {cx + hg * ux - hl * uy, cy + hg * uy + hl * ux},
             {cx - hg * ux - hl * uy, cy - hg * uy + hl * ux}}};
}

// Both outlines are convex: they are apart exactly when one of their edge
// normals separates their shadows, and a move along (dx, dy) parts them
// once it has parted them along any one of those normals.
double clearing_distance(const LabelOutline& moving, const LabelOutline& fixed, double dx, double dy) {
    // A label of no extent (an empty text) covers nothing.
    if (!(area(moving) > 0) || !(area(fixed) > 0)) return 0;
    double best = INFINITY;
    for (const LabelOutline* shape : {&moving, &fixed}) {
        for (std::size_t k = 0; k < 2; ++k) {
            const auto& [ax, ay] = (*shape)[k];
            const auto& [bx, by] = (*shape)[k + 1];
            const double length = std::hypot(bx - ax, by - ay);
            if (!(length > 0)) continue;
            const double nx = -(by - ay) / length, ny = (bx - ax) / length;
            const auto [m_lo, m_hi] = projected(moving, nx, ny);
            const auto [f_lo, f_hi] = projected(fixed, nx, ny);
            if (m_hi <= f_lo || f_hi <= m_lo) return 0;
            const double along = dx * nx + dy * ny;
            if (along > 1e-12) best = std::min(best, (f_hi - m_lo) / along);
            else if (along < -1e-12) best = std::min(best, (m_hi - f_lo) / -along);
        }
    }
    return best;
}

bool outlines_overlap(const LabelOutline& a, const LabelOutline& b) { return clearing_distance(a, b, 1, 0) > 0; }

LabelOutline moved_outline(LabelOutline outline, double dx, double dy) {
    for (auto& [x, y] : outline) x += dx, y += dy;
    return outline;
}

}  // namespace kg::chart
