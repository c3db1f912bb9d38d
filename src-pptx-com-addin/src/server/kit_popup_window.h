// What the kit's popup windows (the menu, the colour picker, the panel)
// share: their window (layered, topmost, never activated, one per thread
// and kind, kept hidden between popups) and painter, the work area they
// are placed in, and the frame of their modal loops: shown over the owner
// with a 100 ms foreground timer and the kit's keyboard hook while open,
// all of it given back when the loop ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/excel-link/excel_marks.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/overlay/kit_accessibility.h"
#include "src-pptx-com-addin/ui/kit/frame_cache.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"
#include "src-pptx-com-addin/ui/kit/menu.h"

namespace kg::addin {

struct KitPopupWindow {
    platform::window::Hwnd window = 0;
    std::unique_ptr<kit::KitPainter> painter;
    // What was presented last, the region the last paint painted (0, 0,
    // 0, 0: nothing) and its times.
    LayeredFrameCache frames;
};
// Makes the window of the class and the painter when missing; false when
// either cannot be had (WARN "<what>: Direct2D is not available
// (<reason>)", the painter's name for it on every system; the next popup
// tries again). With an
// accessibility source the window answers UI Automation's WM_GETOBJECT
// with the kit's root provider over it (activating an item posts WM_APP+75
// with its index).
bool ready_kit_popup_window(KitPopupWindow& popup, std::string_view class_name, platform::window::WindowProc proc,
                            std::string_view what, AccessibilitySource accessibility = {});

// Presents the draw list at `rect` and shows the window. While the window
// keeps its place and size only the region of the shapes that appeared or
// went since the last frame is painted again (nothing when none did);
// otherwise the whole frame. A paint failure logs WARN "<what>: drawing
// failed (<error>)" and leaves the window as it was; false then, and when
// the window refused the frame.
bool paint_kit_popup(KitPopupWindow& popup, const kit::DrawList& list, const platform::window::Rect& rect,
                     std::string_view what);

// The work area of the monitor nearest the anchor; the anchor grown by
// 2000 pixels on every side when the monitor cannot be read.
kg::Box kit_popup_work_area(const platform::window::Rect& anchor);

// A popup's modal loop from its first paint to its end: brought over its
// owner, the foreground timer `timer` started and the kit's keyboard hook
// routing keys to it; the end removes the hook (giving the keys back to
// the window that had them), kills the timer, hides the window and wakes
// the owner's loop (WM_NULL).
class KitPopupLoop {
public:
    KitPopupLoop(platform::window::Hwnd window, platform::window::Hwnd owner, std::uintptr_t timer);
    ~KitPopupLoop();
    KitPopupLoop(const KitPopupLoop&) = delete;
    KitPopupLoop& operator=(const KitPopupLoop&) = delete;
    // One foreground check: true at the third check in a row that finds
    // another program in front.
    bool foreground_lost();
    // The key the hook routed to the popup is the host's Undo (Ctrl+Z,
    // Alt+Backspace) or Redo (Ctrl+Y, F4): the popup closes for it and the
    // command is left to its opener (`popup_closed_for_host_key_tls`);
    // none for any other message.
    HostUndoKey closes_for_host_key(const platform::window::Msg& m) const;
    platform::window::Hwnd front() const { return front_; }

private:
    platform::window::Hwnd window_, owner_, owner_root_, front_ = 0;
    std::uintptr_t timer_;
    excel::KitKeyboardHook hook_;
    int misses_ = 0;
};

}  // namespace kg::addin
