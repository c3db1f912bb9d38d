// Snapping a chart (or any box) the user moves or resizes over the slide:
// to the slide's edges and centre, to the other objects' edges and centres,
// to equal gaps between neighbouring objects, to another object's size, or
// else to a grid through the slide's centre. Every snap that lines the box
// up yields a guide line the overlay draws dashed while the drag lasts.
// Slide points throughout; the other objects' order decides ties.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"

namespace kg::addin::overlay {

struct SnapSettings {
    bool grid_enabled = false;
    double grid_size = 0;     // grid pitch in points
    double threshold = 0;     // the farthest a candidate or a size still snaps, points
    double area_width = 0;    // the slide
    double area_height = 0;
    bool guides_enabled = true;  // snap to candidates and sizes at all
};

struct SnapCandidate {
    std::uint64_t kind = 0;   // 0 the slide area, 1 another object
    std::uint64_t index = 0;  // the other object's position in the list
    double position = 0;
    std::uint8_t edge = 255;  // the moving box's edge that may snap: 0 start, 1 centre, 2 end, 255 any
    friend bool operator==(const SnapCandidate&, const SnapCandidate&) = default;
};

struct SnapGuide {
    std::uint64_t axis = 0;  // 0: a vertical line at x = position; 1: horizontal at y = position
    double position = 0;
    double from = 0, to = 0;  // its extent across
    friend bool operator==(const SnapGuide&, const SnapGuide&) = default;
};

struct AxisSnap {
    std::int64_t outcome = -1;  // -1 none; 0 or 1 snapped with a guide on that axis; 2 without a guide
    double position = 0, from = 0, to = 0;
    double distance = 0;  // how far the moving edge moved
    double new_size = 0;
};

struct MoveSnap {
    double dx = 0, dy = 0;
    std::vector<SnapGuide> guides;
};

struct ResizeSnap {
    chart::Rect rect;
    std::vector<SnapGuide> guides;
};

// Resize grips: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right,
// 4 top, 5 bottom, 6 left, 7 right. Boxes never shrink below 36 points.
inline constexpr double kMinSnappedSize = 36;

std::vector<SnapCandidate> snap_candidates(const std::vector<chart::Rect>& others, int axis, double area_width,
                                           double area_height, double moving_size);
MoveSnap snap_move(const chart::Rect& rect, const SnapSettings& settings, const std::vector<chart::Rect>& others,
                   bool snap_x, bool snap_y);
AxisSnap snap_resize_axis(const chart::Rect& proposed, std::uint8_t handle, bool symmetric, int axis,
                          const SnapSettings& settings, const std::vector<chart::Rect>& others);
ResizeSnap snap_resize(const chart::Rect& start, std::uint8_t handle, bool keep_aspect, bool symmetric,
                       const chart::Rect& proposed, const SnapSettings& settings,
                       const std::vector<chart::Rect>& others);

// The dashes of a guide in overlay pixels (left, top, right, bottom): 4 pixels
// long every 7, `thickness` across; `map` turns slide points into pixels.
// The guides that are shown (axis 0 or 1; 2 snapped without a guide, all
// ones not snapped), each grown to reach across the box: a horizontal guide
// (axis 1) over its x extent, a vertical one over its y extent.
std::vector<SnapGuide> widened_guides(const std::vector<SnapGuide>* guides, const chart::Rect& box);

using PointMapping = std::function<OverlayPoint(OverlayPoint)>;
std::vector<std::array<float, 4>> dashed_guide_rects(const SnapGuide& guide, const PointMapping& map, double thickness);

}  // namespace kg::addin::overlay
