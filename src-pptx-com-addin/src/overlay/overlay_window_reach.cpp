#include "src-pptx-com-addin/src/overlay/overlay_window_reach.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/src/overlay/slide_view.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"

namespace kg::addin {

namespace pw = platform::window;
namespace ov = overlay;

namespace {

// The ring's hit band around the knob's centre (the chart's top-right
// grip): radius 16 ± 7, on and above the corner's row, from just left of
// its column (pixels × DPI scale).
constexpr double kRingOuter = 23, kRingInside = 3;
// The eye takes presses within this many pixels × DPI scale of its centre.
constexpr double kEyeHalf = 8;

// A box in doubles rounded outwards to whole pixels.
pw::Rect outward(double left, double top, double right, double bottom) {
    return pw::Rect{saturating_cast<std::int32_t>(std::floor(left)), saturating_cast<std::int32_t>(std::floor(top)),
                    saturating_cast<std::int32_t>(std::ceil(right)), saturating_cast<std::int32_t>(std::ceil(bottom))};
}

void unite(pw::Rect& into, const pw::Rect& r) { into = overlay::union_rects(into, r); }

}  // namespace

std::optional<pw::Rect> overlay_window_reach(OverlayState& state) {
    if (!state.model) return std::nullopt;
    place_overlay_controller(state);
    const ov::OverlayController& c = state.controller;
    const double s = ov::controller_dpi_scale(c);
    const pw::Rect frame = rect_pt_to_px(state.model->mapping, state.model->frame);
    const double grip = kFrameGripReach * s;
    pw::Rect reach = outward(frame.left - grip, frame.top - grip, frame.right + grip, frame.bottom + grip);
    if (const std::optional<ov::OrientationKnob> knob = ov::orientation_knob(c)) {
        const double u = knob->unit;
        unite(reach, outward(knob->at.x - kRingInside * u, knob->at.y - kRingOuter * u, knob->at.x + kRingOuter * u,
                             knob->at.y + kRingInside * u));
    }
    // The handles drawn at the chart's edge, as far as they reach out.
    if (c.model) {
        const chart::Rect grown = ov::handle_targets_extent(
            ov::collect_handle_targets(c), c.placement.view, s,
            chart::Rect{double(frame.left), double(frame.top), double(frame.right - frame.left), double(frame.bottom - frame.top)});
        unite(reach, outward(grown.x, grown.y, grown.right(), grown.bottom()));
    }
    if (const std::optional<ov::OverlayPoint> eye = ov::axis_eye_center(c))
        unite(reach, outward(eye->x - kEyeHalf * s, eye->y - kEyeHalf * s, eye->x + kEyeHalf * s, eye->y + kEyeHalf * s));
    return reach;
}

}  // namespace kg::addin
