// The overlay's grips as the pointer meets them: the target under a pixel
// point (moved out of the list), grip sizes adjusted to the view, the docked
// spacing target of an element side, and the makers of shaded-region edge,
// pie knob and pie label targets from their geometry. The grips are the
// `HandleTarget`s of handle_target.h; positions are slide points, the
// geometry the makers take is chart pixels from the chart's origin.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing_bands.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/shaded_region_edits.h"

namespace kg::addin::overlay {

// k = d × 1.5 / max(0.75 × per-point x, 1e-9) and the pointer tolerance 2 d,
// d the display scale.
struct GripScale {
    double k = 1.5;
    double tolerance = 2;
};
GripScale grip_scale(const OverlayView& view);

// The first target the pixel point hits, moved out of the list. A shaded
// region's body is hit only where the element under the point belongs to
// that region.
std::optional<HandleTarget> target_at_point(std::vector<HandleTarget> targets, double px, double py,
                                            const OverlayView& view, const std::vector<OverlayElement>& elements,
                                            double tolerance);

// A text box target's id and box, the reference its width grips scale about.
struct TextBoxEntry {
    std::string box_id;
    chart::Rect box;
};
// In place: a tick-interval grip pulled towards the selected element's
// reference line (`reference`, chart pixels) by k × 1.25 / 1.5; a text box
// width grip scaled by k about its box edge; an active shaded-region grip
// and its hit strip widened by k across the edge and its grip at most 18 k
// (and 0.8 of the strip) along it, each kept centred.
void adjust_targets(std::vector<HandleTarget>& targets, double k, OverlayPoint origin,
                    const std::optional<OverlayPoint>& reference, const std::vector<TextBoxEntry>& text_boxes);

// The first spacing target of that element and side, moved out.
std::optional<HandleTarget> find_docked_spacing_target(std::vector<HandleTarget> targets, std::string_view element,
                                                       std::string_view side);

// One spacing target per gap side, in order: the element, the side, the
// gap's handle point and band (`geometry` of the side), drawn across when
// the element docks at the top or bottom (`dock_side`).
std::vector<HandleTarget> docked_spacing_targets(std::string_view element, const std::vector<std::string_view>& sides,
                                                 std::string_view dock_side,
                                                 const std::function<SpacingBandGeometry(std::string_view)>& geometry);
// The handle point and band of each spacing target, in order.
std::vector<SpacingBandGeometry> docked_spacing_geometries(const std::vector<HandleTarget>& targets);

// One active edge target per part (hit strip and grip from chart pixels).
std::vector<HandleTarget> shaded_region_targets(const std::vector<EdgeHandle>& parts, const std::string& region_id,
                                                OverlayPoint origin);
// The painted grip of each part in window pixels, sized as
// `adjust_targets` sizes it, and whether it is the active part's.
struct ShadedGrip {
    kg::BoxF box;
    bool active = false;
};
std::vector<ShadedGrip> shaded_region_grip_rects(const std::vector<EdgeHandle>& parts, OverlayPoint origin,
                                               const OverlayView& view, std::uint8_t active_part);

// A pie slice's knobs: one per position (chart pixels) with its part
// (0 inner radius, 1 outer radius, 2 explode).
struct PieKnobPosition {
    double x = 0, y = 0;
    std::uint8_t part = 0;
};
std::vector<HandleTarget> pie_targets(std::uint32_t slice, const std::vector<PieKnobPosition>& positions,
                                      OverlayPoint origin);

}  // namespace kg::addin::overlay
