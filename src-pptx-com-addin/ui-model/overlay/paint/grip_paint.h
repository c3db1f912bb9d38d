// The resize grips of a chart frame or of its inner plot box as paint items,
// and the tint of the plot box: what the overlay shows on a selected chart
// so that the user can grab an edge or a corner. Window pixels throughout;
// `s` is the interface scale (the DPI over 96).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"

namespace kg::addin::overlay {

// The pills of hints and drag readouts: near-black, slightly see-through.
inline constexpr std::uint32_t kHintPillRgb = 0x111827;
inline constexpr float kHintPillAlpha = 0.92f;

// The grips of `codes` (frame grip codes 0 to 7) around `box`, in order:
// for each grip its shadow (moved down by s, black at 0.12), its white halo
// and the grip itself, three open polylines of corner marks (arms 13 s) or
// side bars (16 s). The `active` grip (kNoFrameHandle: none) is drawn 4 s
// wide, the others 3 s; shadow and halo are 3 s wider. Blue on a selected
// chart (#0063FF, active #0047B8), grey otherwise (#757575, #424242).
std::vector<PaintItem> resize_grip_paint(const handles::PixelBox& box, std::span<const std::uint8_t> codes,
                                         std::uint8_t active, bool selected, double s);

// The plot box's tint under its grips: blue while the plot area is
// selected (#005BFF at 0.1), else grey (#616161 at 0.08).
RoundRectItem plot_box_tint(const handles::PixelBox& box, bool selected);

}  // namespace kg::addin::overlay
