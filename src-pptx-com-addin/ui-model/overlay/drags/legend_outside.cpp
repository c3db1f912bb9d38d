/*
 * Works in two spaces: the drag speaks chart pixels from the chart's corner, while snapping, the
 * slide bounds and the stored place use slide points. The guide record is built first and carries
 * the chart origin and the boxes that both other functions read. Placement converts to points,
 * snaps, clamps and converts back; the drop's writes convert the final corner once more.
 */
#include "src-pptx-com-addin/ui-model/overlay/drags/legend_outside.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kg::addin::overlay {

namespace {

constexpr double kOutsidePtPerPx = 0.75;
constexpr double kInsideTolerancePt = 0.01;

}  // namespace

std::vector<DocumentWrite> legend_outside_chart_writes(const LegendGuideRecord& guides, std::string_view legend_key,
                                                       std::uint8_t anchor, double x, double y) {
    const double px = guides.chart_origin.x + x * kOutsidePtPerPx, py = guides.chart_origin.y + y * kOutsidePtPerPx;
    // The front rectangle must be the chart box, as attach_legend_guides places it. With no
    // rectangles, an empty box at the corner itself stands in.
    const chart::Rect box = guides.rects.empty() ? chart::Rect{px, py, 0, 0} : guides.rects.front();
    const double e = kInsideTolerancePt;
    const bool inside = px >= box.x - e && py >= box.y - e && px + guides.legend_width <= box.x + box.width + e &&
                        py + guides.legend_height <= box.y + box.height + e;
    // A docked legend writes false wherever it lies. With the chart at 100 points, a free corner
    // at x -40 pixels lands at 70 points, left of the chart, and so counts as outside.
    const bool outside = anchor == handles::kFreeAnchor && !inside;
    const std::string key(legend_key);
    std::vector<DocumentWrite> out{{key + ".outsideChart", outside}};
    if (outside) {
        out.push_back({key + ".slideLeft", px});
        out.push_back({key + ".slideTop", py});
    }
    return out;
}

LegendGuideRecord attach_legend_guides(OverlayPoint chart_origin, const chart::Rect& chart_box,
                                       const std::vector<chart::Rect>& others, const SnapSettings& settings,
                                       const handles::FrameInsets& f, double legend_w, double legend_h) {
    LegendGuideRecord g;
    g.chart_origin = chart_origin;
    g.settings = settings;
    g.legend_width = std::max(legend_w, 0.0) * kOutsidePtPerPx;
    g.legend_height = std::max(legend_h, 0.0) * kOutsidePtPerPx;
    g.rects.push_back(chart_box);
    g.rects.push_back({chart_origin.x + f.left * kOutsidePtPerPx, chart_origin.y + f.top * kOutsidePtPerPx,
                       f.inner_width() * kOutsidePtPerPx, f.inner_height() * kOutsidePtPerPx});
    g.rects.insert(g.rects.end(), others.begin(), others.end());
    return g;
}

OverlayPoint clamp_legend_position(const LegendGuideRecord& g, double px, double py,
                                   std::vector<SnapGuide>& candidates) {
    double x = px * kOutsidePtPerPx + g.chart_origin.x, y = py * kOutsidePtPerPx + g.chart_origin.y;
    // Snapping comes before the bounds, so a snap can't carry the legend off the slide.
    const MoveSnap snap = snap_move({x, y, g.legend_width, g.legend_height}, g.settings, g.rects, true, true);
    x += snap.dx;
    y += snap.dy;
    candidates = snap.guides;
    // On the slide; a NaN stays as it was before the lower bound.
    const auto keep_on = [](double v, double room) {
        // A legend larger than the slide has negative room; raising that to 0 pins it to the left
        // or top edge.
        const double hi = std::fmax(room, 0.0);
        return std::isnan(v) ? v : std::max(std::min(v, hi), 0.0);
    };
    x = keep_on(x, g.settings.area_width - g.legend_width);
    y = keep_on(y, g.settings.area_height - g.legend_height);
    return {(x - g.chart_origin.x) / kOutsidePtPerPx, (y - g.chart_origin.y) / kOutsidePtPerPx};
}

}  // namespace kg::addin::overlay
