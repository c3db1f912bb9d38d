#include "src-pptx-com-addin/src/server/window_paint.h"

#include <string>
#include <utility>

#include "src-pptx-com-addin/host/log.h"

namespace kg::addin {

namespace pw = platform::window;

bool paint_window_content(std::string_view log_prefix, kit::KitPainter* painter, pw::Hwnd hwnd, const pw::Rect& rect,
                          const kit::DrawList& list, bool show) {
    if (!painter) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    auto pixels = painter->paint(list, width, height);
    if (!pixels) {
        write_log("WARN", std::string(log_prefix) + ": drawing failed (" + pixels.error().message + ")");
        return false;
    }
    if (!pw::UpdateLayeredWindow(hwnd, rect, pw::LayeredFrame{width, height, std::move(*pixels)})) {
        write_log("WARN", std::string(log_prefix) + ": drawing failed (the layered window refused the frame)");
        return false;
    }
    if (show) pw::ShowWindow(hwnd, true);
    return true;
}

}  // namespace kg::addin
