#include "src-pptx-com-addin/src/server/kit_popup_window.h"

#include <string>

#include "platform/window/message_loop.h"
#include "platform/window/monitors.h"
#include "platform/window/uia.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin {

namespace pw = platform::window;

bool ready_kit_popup_window(KitPopupWindow& popup, std::string_view class_name, pw::WindowProc proc,
                            std::string_view what, AccessibilitySource accessibility) {
    if (!popup.window) {
        pw::WindowDesc desc;
        desc.class_name = std::string(class_name);
        desc.style = pw::WS_POPUP;
        desc.ex_style = pw::WS_EX_NOACTIVATE | pw::WS_EX_LAYERED | pw::WS_EX_TOOLWINDOW | pw::WS_EX_TOPMOST;
        const bool accessible = bool(accessibility);
        desc.proc = [proc = std::move(proc), accessible](pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w, pw::LParam l) {
            if (accessible && msg == pw::WM_GETOBJECT && std::int32_t(l) == pw::UiaRootObjectId)
                return pw::UiaReturnRawElementProvider(hwnd, w, l, make_kit_root_provider(hwnd));
            return proc ? proc(hwnd, msg, w, l) : pw::LResult(0);
        };
        popup.window = pw::CreateWindow(desc);
        if (!popup.window) return false;
        if (accessible) register_accessibility_source(popup.window, std::move(accessibility));
    }
    if (!popup.painter) {
        auto painter = kit::KitPainter::create();
        if (!painter) {
            write_log("WARN", std::string(what) + ": no painter (" + painter.error().message + ")");
            return false;
        }
        popup.painter = std::move(*painter);
    }
    return true;
}

namespace {

std::vector<PaintItem> paint_items(kit::KitPainter& painter, const toolkit::PaintList& list, int width, int height) {
    std::vector<PaintItem> out;
    out.reserve(list.shapes.size());
    for (const toolkit::Shape& shape : list.shapes) out.push_back(PaintItem{shape, painter.shape_bounds(shape, width, height)});
    return out;
}

}  // namespace

bool paint_kit_popup(KitPopupWindow& popup, const kit::DrawList& list, const pw::Rect& rect, std::string_view what) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    toolkit::PaintList now = popup.painter->paint_list(list);
    const bool in_place = popup.shown_rect && *popup.shown_rect == rect && popup.shown_frame.width == width &&
                          popup.shown_frame.height == height && pw::IsWindowVisible(popup.window);
    toolkit::Image frame;
    RepaintRegion region{0, 0, std::uint32_t(std::max(width, 0)), std::uint32_t(std::max(height, 0))};
    if (in_place) {
        region = changed_region(paint_items(*popup.painter, popup.shown_list, width, height),
                                paint_items(*popup.painter, now, width, height), pw::Rect{0, 0, width, height});
        popup.last_region = region;
        if (region == RepaintRegion{}) return true;  // the same picture
        frame = popup.shown_frame;
        auto painted = popup.painter->repaint_within(
            now, frame, kg::BoxI{std::int32_t(region.x0), std::int32_t(region.y0), std::int32_t(region.x1), std::int32_t(region.y1)});
        if (!painted) {
            write_log("WARN", std::string(what) + ": drawing failed (" + painted.error().message + ")");
            return false;
        }
    } else {
        auto pixels = popup.painter->paint(list, width, height);
        if (!pixels) {
            write_log("WARN", std::string(what) + ": drawing failed (" + pixels.error().message + ")");
            return false;
        }
        frame = toolkit::Image{width, height, std::move(*pixels)};
        popup.last_region = region;
    }
    if (!pw::UpdateLayeredWindow(popup.window, rect, pw::LayeredFrame{width, height, frame.pixels})) return false;
    pw::ShowWindow(popup.window, true);
    popup.shown_rect = rect;
    popup.shown_list = std::move(now);
    popup.shown_frame = std::move(frame);
    return true;
}

kg::Box kit_popup_work_area(const pw::Rect& anchor) {
    if (auto info = pw::GetMonitorInfo(pw::MonitorFromRect(anchor, true)))
        return {double(info->work.left), double(info->work.top), double(info->work.right), double(info->work.bottom)};
    return {double(anchor.left) - 2000, double(anchor.top) - 2000, double(anchor.right) + 2000, double(anchor.bottom) + 2000};
}

namespace {
constexpr std::uint32_t kKitPopupForegroundMs = 100;
}

KitPopupLoop::KitPopupLoop(pw::Hwnd window, pw::Hwnd owner, std::uintptr_t timer)
    : window_(window), owner_(owner), owner_root_(pw::GetAncestorRoot(owner)), timer_(timer) {
    (void)pw::BringWindowToTop(window_);  // over its owner, without taking the activation
    (void)pw::SetWindowTimer(window_, timer_, kKitPopupForegroundMs);
    hook_ = excel::install_kit_keyboard_hook(window_);
}

KitPopupLoop::~KitPopupLoop() {
    if (hook_.installed) (void)pw::UnhookWindowsHook(hook_.hook);
    excel::kit_popup_hwnd_slot() = hook_.previous_key_window;
    (void)pw::KillWindowTimer(window_, timer_);
    pw::ShowWindow(window_, false);  // the next popup starts with a whole frame
    if (owner_) (void)pw::PostMessage(owner_, 0, 0, 0);  // WM_NULL: the owner's loop wakes
}

bool KitPopupLoop::foreground_lost() {
    front_ = pw::GetForegroundWindow();
    if (front_ && pw::GetAncestorRoot(front_) == owner_root_) {
        misses_ = 0;
        return false;
    }
    return ++misses_ >= 3;
}

}  // namespace kg::addin
