// The press map of a window that draws its own frame: edges and corners
// resize, the controls on the title band keep their clicks, the band drags,
// and a maximised window has no edges.
#include <gtest/gtest.h>

#include "toolkit/core/window_frame.h"

namespace kg::toolkit {
namespace {

// A 400 x 300 window with a 38-high band and two clusters of controls on
// it (the quick-access buttons at the left, the caption buttons at the right).
const WindowFrame kFrame{{0, 0, 400, 38}, {{8, 6, 120, 26}, {262, 0, 138, 38}}};
constexpr Size kWindow{400, 300};

TEST(WindowFrameHit, EdgesCornersControlsAndTheBand) {
  struct Case {
    Point at;
    FrameHit resizable, maximised;
  };
  const Case cases[] = {
      {{200, 20},
       FrameHit::Drag,
       FrameHit::Drag}, // the band between the clusters
      {{20, 20}, FrameHit::Client, FrameHit::Client},   // a quick-access button
      {{390, 20}, FrameHit::Client, FrameHit::Client},  // the close button
      {{200, 150}, FrameHit::Client, FrameHit::Client}, // the sheet
      {{200, 2},
       FrameHit::ResizeTop,
       FrameHit::Drag}, // the top edge over the band
      {{395, 10},
       FrameHit::ResizeTopRight,
       FrameHit::Client}, // near the corner on the right edge
      {{390, 1},
       FrameHit::ResizeTopRight,
       FrameHit::Client}, // near the corner on the top edge
      {{1, 1}, FrameHit::ResizeTopLeft, FrameHit::Drag},
      {{0, 150}, FrameHit::ResizeLeft, FrameHit::Client},
      {{399.5, 150}, FrameHit::ResizeRight, FrameHit::Client},
      {{200, 297}, FrameHit::ResizeBottom, FrameHit::Client},
      {{2, 290}, FrameHit::ResizeBottomLeft, FrameHit::Client},
      {{396, 299}, FrameHit::ResizeBottomRight, FrameHit::Client},
      {{200, 5}, FrameHit::Drag, FrameHit::Drag}, // just inside the top edge
      {{5, 150},
       FrameHit::Client,
       FrameHit::Client}, // just inside the left edge
  };
  for (const Case &c : cases) {
    EXPECT_EQ(window_frame_hit(kFrame, kWindow, c.at, true), c.resizable)
        << c.at.x << "," << c.at.y;
    EXPECT_EQ(window_frame_hit(kFrame, kWindow, c.at, false), c.maximised)
        << c.at.x << "," << c.at.y;
  }
}

TEST(WindowFrameHit, NoBandMeansOnlyEdgesAndContent) {
  const WindowFrame none{};
  EXPECT_EQ(window_frame_hit(none, kWindow, {200, 20}, true), FrameHit::Client);
  EXPECT_EQ(window_frame_hit(none, kWindow, {200, 1}, true),
            FrameHit::ResizeTop);
}

} // namespace
} // namespace kg::toolkit
