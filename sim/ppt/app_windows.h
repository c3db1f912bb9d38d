// The simulated application's windows on the window service: the main
// window (class "PPTFrameClass"), its MDI client, the document window
// ("mdiClass"), the slide pane and the thumbnails pane left of it (both of
// class "paneClassDC", as the host's panes are), with the slide view's
// geometry. Slide points map to screen pixels as the host maps them:
//
//   scale  = zoom / 100 × dpi / 72            (pixels per point)
//   origin = pane's left + (pane width − slide width × scale) / 2 − scroll x
//            (likewise for y with the heights)
//
// A press of the left button on the pane selects the topmost shape under
// the pointer, or empties the selection on bare slide, as the host does;
// over a shape's box the pane sets the host's move cursor, elsewhere the
// arrow. Above the document window lies the host's command bar (class
// "MsoCommandBar") with its Quick Access Toolbar: its Undo and Redo
// buttons carry their command out as the left button is released over
// them, as the host's buttons do, and the host raises no event for either.
#pragma once

#include <memory>

#include "sim/ppt/model.h"
#include "platform/window/windows.h"

namespace kg::sim::ppt {

struct SlideView {
    double zoom = 75;  // percent
    double scroll_x = 0, scroll_y = 0;  // pixels
    std::int32_t dpi = 96;
};

struct AppWindows {
    platform::window::Hwnd main = 0, mdi_client = 0, document = 0, pane = 0, thumbnails = 0, command_bar = 0;
};

// The Quick Access Toolbar's buttons, and the screen point at a button's
// middle.
enum class QuickAccessButton { undo, redo };
platform::window::Point quick_access_button_point(QuickAccessButton button);

// Creates the windows on the calling thread (once; again after they were
// destroyed): main window 0,0–1400,900, the command bar 0,0–1400,150, the
// pane 200,150–1400,850, the thumbnails 0,150–200,900, shown, the main
// window in front.
const AppWindows& open_app_windows(SimApp& app);
// Destroys them.
void close_app_windows(SimApp& app);

// The user switches to another program (a window of another process comes
// to the front; the application's sinks hear WindowDeactivate) or back to
// the host (its main window in front, WindowActivate).
void switch_to_other_program(SimApp& app);
void switch_to_host(SimApp& app);
// The user minimises the application's main window or restores it (as
// the system does, another program is then in front, or the host again).
void set_host_minimized(SimApp& app, bool minimized);

// The mapping of the active window: pixels = origin + points × scale.
struct ViewMapping {
    double origin_x = 0, origin_y = 0, scale_x = 1, scale_y = 1;
};
ViewMapping view_mapping(const SimApp& app);
platform::window::Point slide_to_screen(const SimApp& app, double x_pt, double y_pt);

// The topmost visible top-level shape of the viewed slide under a slide point.
ShapePtr shape_at(const SimApp& app, double x_pt, double y_pt);

}  // namespace kg::sim::ppt
