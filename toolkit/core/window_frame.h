// The frame of a window that draws its own title bar (a borderless window):
// which press drags the window, which resizes it by an edge or a corner, and
// which reaches the window's own content. The application says each frame
// where its title band lies and which controls stand on it (the caption
// buttons, the quick-access buttons); the window system asks for each press
// (SDL's hit test) and moves or resizes the window itself.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/geometry/geometry.h"

namespace kg::toolkit {

enum class FrameHit : std::uint8_t {
  Client, // the window's own content takes the press
  Drag,   // the press moves the window
  ResizeTopLeft,
  ResizeTop,
  ResizeTopRight,
  ResizeRight,
  ResizeBottomRight,
  ResizeBottom,
  ResizeBottomLeft,
  ResizeLeft,
};

struct WindowFrame {
  Rect title;                 // the band that drags the window, in points
  std::vector<Rect> controls; // on the band, taking their own clicks
  double border = 5;          // resize edges this wide inside the window's edge
  double corner = 16;         // a corner reaches this far along each edge
  friend bool operator==(const WindowFrame &, const WindowFrame &) = default;
};

// What a press at `at` (points, inside a window of `size`) does. Edges and
// corners resize while `resizable` (a maximised window has none); they win
// over the band and its controls, as a system frame's do. Outside the edges
// a control takes the press, then the band drags; the rest is content.
FrameHit window_frame_hit(const WindowFrame &frame, Size size, Point at,
                          bool resizable);

} // namespace kg::toolkit
