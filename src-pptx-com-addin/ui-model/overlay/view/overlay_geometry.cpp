/*
 * Computes point and box lists from plain numbers, without touching drawing elements or shared
 * state. The one tie to other code is subpath_start_indices, whose counts must match the points
 * that flatten_element_path emits, because element_hit_line inserts separators at the indices it
 * returns.
 */
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_geometry.h"

#include <cmath>
#include <numbers>

namespace kg::addin::overlay {

std::vector<std::size_t> subpath_start_indices(const std::vector<chart::PathCommand>& path) {
    std::vector<std::size_t> starts;
    std::size_t count = 0;
    for (const chart::PathCommand& c : path) {
        // The count is 0 at the first move, so the first sub-path gets no entry. Move, curve,
        // close, move, line counts 1, 9, 9 and records 9 at the second move.
        if (c.verb == chart::PathVerb::MoveTo && count > 0) starts.push_back(count);
        count += c.verb == chart::PathVerb::QuadTo ? 8 : c.verb == chart::PathVerb::Close ? 0 : 1;
    }
    return starts;
}

std::vector<BandRect> category_bands(std::size_t first, std::size_t end, const BandRect& plot, float step,
                                     float width) {
    std::vector<BandRect> out;
    // Besides an empty range this catches a reversed one, for which end - first would wrap to a
    // huge size in reserve.
    if (end <= first) return out;
    out.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) {
        // With step 40 and plot.left 10, index 2 is centred at 110; a width of 30 then spans 95 to
        // 125.
        const float c = (static_cast<float>(i) + 0.5f) * step + plot.left;
        out.push_back({c - width * 0.5f, plot.top, c + width * 0.5f, plot.bottom});
    }
    return out;
}

std::vector<OverlayPoint> break_wave_points(std::size_t n, double start, double length, double centre,
                                            double amplitude) {
    std::vector<OverlayPoint> out;
    out.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        // n = 0 is one point at the start, not 0 / 0.
        const double t = n == 0 ? 0.0 : static_cast<double>(i) / static_cast<double>(n) * length;
        // The phase uses the distance from the start, so the wave begins on the centre line
        // wherever the start lies. At t = 3.5 the sine is -1, and at 14 the cycle is complete.
        out.push_back({start + t, centre + amplitude * std::sin(-std::numbers::pi * t / 7)});
    }
    return out;
}

std::vector<GlyphPoint> place_glyph_points(const std::vector<GlyphPoint>& points, bool upright, float scale,
                                           GlyphPoint origin) {
    std::vector<GlyphPoint> out;
    out.reserve(points.size());
    for (const GlyphPoint& p : points) {
        const float x = p.x * 1.3f, y = p.y * 1.3f;
        if (upright)
            out.push_back({x * scale + origin.x, y * scale + origin.y});
        else
            out.push_back({-y * scale + origin.x, x * scale + origin.y});
    }
    return out;
}

std::vector<std::pair<chart::Rect, bool>> candidate_boxes_to_overlay(const std::vector<CandidateBox>& candidates,
                                                                     OverlayPoint origin, std::uint8_t current) {
    std::vector<std::pair<chart::Rect, bool>> out;
    out.reserve(candidates.size());
    for (const CandidateBox& c : candidates) {
        const chart::Rect& b = c.box;
        // Only the position gets the origin; adding it to the width or height would stretch the
        // box.
        out.emplace_back(chart::Rect{b.x * 0.75 + origin.x, b.y * 0.75 + origin.y, b.width * 0.75, b.height * 0.75},
                         current != kNoCurrentCandidate && c.code == current);
    }
    return out;
}

}  // namespace kg::addin::overlay
