// What lies under the pointer over the slide: the chart a press may take and
// move, the handle under the pointer when another shape covers the chart,
// the chart the host or the overlay offers for a press, and the resize grip
// under the pointer. All positions are overlay pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

namespace kg::addin::overlay {

// The overlay's chart under the point (box left zero): none while other
// charts are selected with it, in a mode, or where another shape covers it
// and no value handle lies.
std::optional<ChartTarget> chart_body_target_at(const OverlayController& c, std::int32_t x, std::int32_t y);
// Under a covering shape only value handles count.
std::optional<HandleTarget> overlay_target_at_unless_covered(const OverlayController& c, std::int32_t x,
                                                             std::int32_t y);
// The host's chart under the point, else the overlay's chart body.
std::optional<ChartTarget> press_target_at(const OverlayController& c, std::int32_t x, std::int32_t y,
                                           std::uintptr_t window);
// The grip under the point: the plot box's first while the plot area is
// selected, else the frame's first; none where the text editor owns the
// point.
std::optional<ResizeGrip> resize_grip_at(const OverlayController& c, std::int32_t x, std::int32_t y);

}  // namespace kg::addin::overlay
