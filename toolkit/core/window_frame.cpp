/*
 * Sorts a press on a self-drawn window frame by testing regions in a fixed order, where the first
 * match wins: corners, edges, controls, then the title band. It keeps no state, so the arguments
 * alone decide the answer.
 */
#include "toolkit/core/window_frame.h"

#include <algorithm>

namespace kg::toolkit {

FrameHit window_frame_hit(const WindowFrame &frame, Size size, Point at,
                          bool resizable) {
  if (resizable) {
    const bool left = at.x < frame.border,
               right = at.x >= size.width - frame.border;
    const bool top = at.y < frame.border,
               bottom = at.y >= size.height - frame.border;
    // Near a corner along either edge counts as the corner: a thin edge
    // alone would make the corners hard to catch.
    const bool near_left = at.x < frame.corner,
               near_right = at.x >= size.width - frame.corner;
    const bool near_top = at.y < frame.corner,
               near_bottom = at.y >= size.height - frame.corner;
    // Corners come before plain edges because a corner press also passes an edge test: with the
    // default sizes, (10, 2) is both top and near left, so it resizes the top left corner.
    if ((top && near_left) || (left && near_top))
      return FrameHit::ResizeTopLeft;
    if ((top && near_right) || (right && near_top))
      return FrameHit::ResizeTopRight;
    if ((bottom && near_left) || (left && near_bottom))
      return FrameHit::ResizeBottomLeft;
    if ((bottom && near_right) || (right && near_bottom))
      return FrameHit::ResizeBottomRight;
    if (top)
      return FrameHit::ResizeTop;
    if (bottom)
      return FrameHit::ResizeBottom;
    if (left)
      return FrameHit::ResizeLeft;
    if (right)
      return FrameHit::ResizeRight;
  }
  // Controls stand on the band, so asking the title first would turn their clicks into drags.
  if (std::ranges::any_of(frame.controls,
                          [&](const Rect &r) { return r.contains(at); }))
    return FrameHit::Client;
  return frame.title.contains(at) ? FrameHit::Drag : FrameHit::Client;
}

} // namespace kg::toolkit
