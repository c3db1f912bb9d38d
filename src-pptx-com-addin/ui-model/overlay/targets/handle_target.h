// The handle targets the overlay shows on an engaged chart and that a press
// can grab: seventeen kinds, each with the position or box of its handle in
// slide points and what its builder puts in. The list the controller builds
// is in hit priority order; these are the single-target operations on it:
// where a target is anchored, whether two are the same, whether the
// element itself is dragged, and the area a pointer hits it in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"

namespace kg::addin::overlay {

// 0: the gap beside a series' bars.
struct BarGapTarget {
    OverlayPoint at;
    std::string side;  // "left", "right", "top", "bottom"
    std::uint32_t series = 0;
    friend bool operator==(const BarGapTarget&, const BarGapTarget&) = default;
};
// 1: the tick interval of a value axis; `across` draws it 14 × 8 instead of
// 8 × 14; `secondary`: the secondary value axis' interval.
struct TickIntervalTarget {
    OverlayPoint at;
    bool across = false;
    bool secondary = false;
    friend bool operator==(const TickIntervalTarget&, const TickIntervalTarget&) = default;
};
// 2: the minimum or maximum end of a value axis.
struct AxisBoundTarget {
    OverlayPoint at;
    bool is_max = false;  // part "max", else "min"
    bool across = false;
    friend bool operator==(const AxisBoundTarget&, const AxisBoundTarget&) = default;
};
// 3: the legend or the size key, moved whole ("legend", "sizeKey").
struct LegendTarget {
    chart::Rect box;
    std::string element_id;
    friend bool operator==(const LegendTarget&, const LegendTarget&) = default;
};
// 4: a data label, moved whole.
struct LabelTarget {
    chart::Rect box;
    std::string element_id;
    friend bool operator==(const LabelTarget&, const LabelTarget&) = default;
};
// 5: the spacing between a docked element and its neighbour: the element's
// id, the gap ("edge" or "inner") and the gap's band (slide points).
struct SpacingTarget {
    OverlayPoint at;
    std::string element_id;
    std::string side;
    bool across = false;  // drawn 20 × 12 instead of 12 × 20
    chart::Rect band{};
    friend bool operator==(const SpacingTarget&, const SpacingTarget&) = default;
};
// 6: a bar's rounded-corner handle (`size` scales its dot; `index` is the
// series). (dx, dy), each +1 or -1, point from the bar's middle to its corner.
struct CornerRadiusTarget {
    OverlayPoint at;
    std::uint32_t index = 0;
    double size = 1;
    std::int8_t dx = 1, dy = 1;
    friend bool operator==(const CornerRadiusTarget&, const CornerRadiusTarget&) = default;
};
// 7: one handle of an arrow annotation (`handle`: 0 arrow end, 1 level-arrow
// anchor, 2 level-arrow spine, 3 difference connector, 4 difference label,
// 5 CAGR end, 6 whole CAGR arrow).
struct AnnotationTarget {
    OverlayPoint at;
    std::string element_id;
    std::uint8_t handle = 0;
    std::uint32_t index = 0;
    bool horizontal = false;  // the value axis runs horizontally
    friend bool operator==(const AnnotationTarget&, const AnnotationTarget&) = default;
};
// 8: a pie slice's radius or explode handle; shape 2 is drawn as a 16 × 16 box.
struct PieTarget {
    OverlayPoint at;
    std::uint32_t index = 0;
    std::uint8_t shape = 0;  // 0 inner radius, 1 outer radius, 2 explode
    // The slice's start and end angles (radians, clockwise from twelve
    // o'clock), when the pie's geometry holds the slice.
    std::optional<std::pair<double, double>> slice_angles = std::nullopt;
    friend bool operator==(const PieTarget&, const PieTarget&) = default;
};
// 9: the scatter marker size handle.
struct ScatterSizeTarget {
    OverlayPoint at;
    friend bool operator==(const ScatterSizeTarget&, const ScatterSizeTarget&) = default;
};
// 10: a pie label, moved whole; the arrow keys nudge it.
struct PieLabelTarget {
    chart::Rect box;
    std::uint32_t index = 0;
    friend bool operator==(const PieLabelTarget&, const PieLabelTarget&) = default;
};
// 11: a text box's body.
struct TextBoxMoveTarget {
    chart::Rect box;
    std::string box_id;
    friend bool operator==(const TextBoxMoveTarget&, const TextBoxMoveTarget&) = default;
};
// 12: a text box's left or right width edge, of its own size.
struct TextBoxWidthTarget {
    OverlayPoint at;
    double width = 0, height = 0;
    std::string box_id;
    bool left = false;  // side "left", else "right"
    friend bool operator==(const TextBoxWidthTarget&, const TextBoxWidthTarget&) = default;
};
// 13: a level line or its label.
struct LevelLineTarget {
    chart::Rect box;
    std::string line_id;
    bool label = false;
    bool across = false;  // the value axis runs horizontally: the line moves in x
    friend bool operator==(const LevelLineTarget&, const LevelLineTarget&) = default;
};
// 14: the start or end edge of an axis break.
struct AxisBreakEdgeTarget {
    OverlayPoint at;
    std::string break_id;
    bool end = false;     // "end", else "start"
    bool across = false;  // the break's axis runs horizontally
    friend bool operator==(const AxisBreakEdgeTarget&, const AxisBreakEdgeTarget&) = default;
};
// 15: a whole axis break.
struct AxisBreakMoveTarget {
    chart::Rect box;
    std::string break_id;
    friend bool operator==(const AxisBreakMoveTarget&, const AxisBreakMoveTarget&) = default;
};
// 16: a shaded region's edge ("x-from", "x-to", "y-from", "y-to") or its
// "body": `box` is where it is hit, `grip` the drawn grip of an `active`
// edge; `along_x`: the edge line runs across x (its grip is narrow in x).
struct ShadedRegionTarget {
    chart::Rect box;
    std::string region_id;
    std::string part;
    chart::Rect grip{};
    bool along_x = false;
    bool active = false;
    friend bool operator==(const ShadedRegionTarget&, const ShadedRegionTarget&) = default;
};

// One grip of an arrow annotation as the layout places it: the
// annotation's key, its handle kind (as `AnnotationTarget::handle`), its
// place among the annotation's handles and its position (chart pixels).
struct ArrowEndpointEntry {
    std::string annotation_id;
    std::uint8_t handle = 0;
    std::uint32_t index = 0;
    OverlayPoint position;
    friend bool operator==(const ArrowEndpointEntry&, const ArrowEndpointEntry&) = default;
};

// The alternative's index is the kind number 0 to 16. Floats compare as
// numbers (a NaN equals nothing, 0 equals -0), texts byte for byte.
using HandleTarget =
    std::variant<BarGapTarget, TickIntervalTarget, AxisBoundTarget, LegendTarget, LabelTarget, SpacingTarget,
                 CornerRadiusTarget, AnnotationTarget, PieTarget, ScatterSizeTarget, PieLabelTarget,
                 TextBoxMoveTarget, TextBoxWidthTarget, LevelLineTarget, AxisBreakEdgeTarget, AxisBreakMoveTarget,
                 ShadedRegionTarget>;

inline std::size_t target_kind(const HandleTarget& t) { return t.index(); }
// Kinds 3, 4, 10, 11, 13, 15 and 16: the element itself is dragged; they
// carry a box. The others are value handles with a point.
bool is_object_target(const HandleTarget& t);
// The centre of an object target's box, a value handle's point.
OverlayPoint target_anchor_point(const HandleTarget& t);
bool handle_targets_equal(const HandleTarget& a, const HandleTarget& b);
// The box of an object target; none for a value handle.
std::optional<chart::Rect> target_box(const HandleTarget& t);

// The drawn size of a value handle before the UI scale and its factor (a
// circle handle gives none) and that factor: 1.25 for the axis handles,
// 1.5 for the others.
std::optional<chart::Size> target_glyph_size(const HandleTarget& t);
double target_glyph_factor(const HandleTarget& t);
// s for an annotation handle (kind 7), 1.5 s for every other kind.
double target_hit_scale(const OverlayView& view, const HandleTarget& t);
// (width, height) × s × factor / 2: half the drawn size of a handle.
chart::Size target_half_extent(const OverlayView& view, const HandleTarget& t, double width, double height);
// Whether the pixel point hits the target: an object target's own box,
// edges included, no tolerance; a sized value handle's box of its half
// extent + tolerance; a circle of 4 × the hit scale plus the tolerance
// around a point handle. The view's DPI gives the scale (the first hit of
// a list: `target_at_point`, overlay_targets.h).
bool target_hit(const HandleTarget& t, const OverlayView& view, double tolerance, double x, double y);
// The pixel box (x, y, width, height) grown by the drawn box of every value
// handle that overlaps it widened by 12 s on every side.
chart::Rect handle_targets_extent(const std::vector<HandleTarget>& targets, const OverlayView& view, double s,
                                  chart::Rect rect);

}  // namespace kg::addin::overlay
