// The overlay's conversion steps between its three spaces (layout pixels,
// overlay units = layout pixels × 0.75 plus the chart's origin, and screen
// pixels = overlay units × the view's scale plus its offset), with the
// small layout steps of its glyphs and lists, the move to the next row of a
// popup's items and the line splitting of texts the add-in passes in. Each
// returns a new list in input order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"

namespace kg::addin::overlay {

using ScreenPoint = kg::PointF;

// Every point of every list as a screen point.
std::vector<std::vector<ScreenPoint>> points_to_screen(const std::vector<Polyline>& lists, const OverlayView& view);
// The runs of consecutive points with both coordinates numbers, as screen
// points; a point with a NaN ends a run, runs of fewer than two points are
// dropped.
std::vector<std::vector<ScreenPoint>> finite_runs_to_screen(const Polyline& points, const OverlayView& view);
// Layout pixels to overlay units.
std::vector<Polyline> layout_polylines_to_overlay(const std::vector<Polyline>& lists, OverlayPoint origin);

// (Path segments moved by an origin: `offset_path_segments`, plan/render_plan.h.)
struct AnchorPair {
    OverlayPoint anchor;
    OverlayPoint first, second;
    friend bool operator==(const AnchorPair&, const AnchorPair&) = default;
};
// Each anchor moved by the origin; the second pair kept.
std::vector<AnchorPair> offset_anchor_pairs(const std::vector<AnchorPair>& items, OverlayPoint origin);

// For each index of [from, to) (within both lists), a copy of a[i] with its
// box moved the fraction t of the way to b[i]'s.
std::vector<OverlayElement> interpolate_element_boxes(const std::vector<OverlayElement>& a,
                                                      const std::vector<OverlayElement>& b, std::size_t from,
                                                      std::size_t to, double t);

// (The quarter arc of the orientation glyph: `arc_points`, handles/frame_handles.h.)

struct MarkerBox {
    std::uint64_t payload = 0;
    float top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const MarkerBox&, const MarkerBox&) = default;
};
// Square markers of side m down a list: entry k (from k0) at
// top = y0 + p + k × (m + g), left = x0 + p.
std::vector<MarkerBox> list_marker_boxes(const std::vector<std::uint64_t>& payloads, double x0, double y0, double p,
                                         double m, double g, std::uint64_t k0);

struct SizedText {
    std::string text;
    double size = 12;
    std::uint32_t weight = 400;
};
using TextMeasurer = std::function<double(std::string_view, double size, std::uint32_t weight)>;
// ceil(measure(text, size × scale, weight)) per text.
std::vector<double> text_widths(const std::vector<SizedText>& texts, double scale, const TextMeasurer& measure);


struct RowItem {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool enabled = true;
};
// The first row position (in the order given) whose enabled items have a
// vertical centre within c of it; of those, the item whose horizontal
// centre is nearest the reference x (the earlier on a tie). None when no
// position has such items.
std::optional<std::size_t> nearest_in_next_row(const std::vector<double>& rows, const std::vector<RowItem>& items,
                                               double c, double x);

}  // namespace kg::addin::overlay
