/*
 * Brings a paint list onto a layered window through the frame cache, which decides whether
 * anything has to be presented. The kit's entry point only turns its draw list into a paint list
 * and hands it on.
 */
#include "src-pptx-com-addin/src/server/window_paint.h"

#include <chrono>
#include <string>
#include <utility>

#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"

namespace kg::addin {

namespace pw = platform::window;

bool present_layered_frame(std::string_view what, toolkit::Renderer& renderer, LayeredFrameCache& frames, pw::Hwnd window,
                           const pw::Rect& rect, const toolkit::PaintList& list, bool show) {
    // Has three outcomes: an error, a null frame when the picture has not changed, or a frame to
    // present.
    auto painted = frames.paint(renderer, list, std::uintptr_t(window), rect, pw::IsWindowVisible(window));
    if (!painted) {
        frames.drop();
        write_log("WARN", std::string(what) + ": drawing failed (" + painted.error().message + ")");
        return false;
    }
    if (!*painted) {
        // The picture may be unchanged while the window is hidden, so showing it is still needed
        // here.
        if (show) pw::ShowWindow(window, true);
        return true;  // the same picture
    }
    const LayeredFrameCache::Frame& frame = **painted;
    const auto started = std::chrono::steady_clock::now();
    const bool ok = pw::UpdateLayeredWindow(
        window, rect, pw::LayeredFrameView{frame.image->width, frame.image->height, frame.image->pixels, frame.dirty()});
    // The cache is told of a refusal too, along with the milliseconds the call took.
    frames.presented(ok, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (!ok) {
        write_log("WARN", std::string(what) + ": drawing failed (the layered window refused the frame)");
        return false;
    }
    // Shown only after the new picture is accepted, so an older one does not flash up first.
    if (show) pw::ShowWindow(window, true);
    return true;
}

bool paint_window_content(std::string_view log_prefix, kit::KitPainter* painter, LayeredFrameCache& frames, pw::Hwnd hwnd,
                          const pw::Rect& rect, const kit::DrawList& list, bool show) {
    if (!painter) return false;
    return present_layered_frame(log_prefix, painter->renderer(), frames, hwnd, rect, painter->paint_list(list), show);
}

void hide_window_to_main(pw::Hwnd hwnd) {
    pw::ShowWindow(hwnd, false);
    if (const pw::Hwnd main = find_main_window(); main != 0) {
        pw::SetForegroundWindow(main);
        pw::SetFocus(main);
    }
}

}  // namespace kg::addin
