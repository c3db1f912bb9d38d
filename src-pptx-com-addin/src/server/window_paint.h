// The one paint step of the add-in's layered windows: the kit's draw list
// painted by the window's painter and presented at the window's rectangle
// on the screen. While the window keeps its place, size and picture only
// the region of the shapes that appeared or went since the last frame is
// painted again and presented (nothing when none did); otherwise the whole
// frame. A failure is logged at WARN as "<window>: drawing failed (<why>)"
// and leaves the window showing its previous picture.
#pragma once

#include <string_view>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"
#include "src-pptx-com-addin/ui/kit/frame_cache.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"

namespace kg::addin {

// Without a painter nothing is drawn and nothing is logged. With `show`
// the window is shown once its picture is presented. True when presented
// (or already showing the picture).
bool paint_window_content(std::string_view log_prefix, kit::KitPainter* painter, LayeredFrameCache& frames,
                          platform::window::Hwnd hwnd, const platform::window::Rect& rect, const kit::DrawList& list,
                          bool show);
// The same for a toolkit paint list and renderer.
bool present_layered_frame(std::string_view what, toolkit::Renderer& renderer, LayeredFrameCache& frames,
                           platform::window::Hwnd window, const platform::window::Rect& rect,
                           const toolkit::PaintList& list, bool show);

// Hides one of the add-in's windows and gives the focus back to
// PowerPoint's main window, when there is one.
void hide_window_to_main(platform::window::Hwnd hwnd);

}  // namespace kg::addin
