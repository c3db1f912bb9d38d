// Where the host shows the slide: its main window, the document window and
// the slide editing pane, the map from slide points to screen pixels, the
// slide's size and grid, and the rectangles a dragged chart can snap to.
// Every call reads the windows and the object model afresh; nothing is kept.
// Pixels are screen pixels as the window service reports them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/slide_interfaces.h"

namespace kg::addin {

struct RectPt {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const RectPt&, const RectPt&) = default;
};

// Slide points to screen pixels: px = origin + pt × scale (both scales
// above 0).
struct ScreenMapping {
    double origin_x = 0, origin_y = 0, scale_x = 1, scale_y = 1;
    friend bool operator==(const ScreenMapping&, const ScreenMapping&) = default;
};

// ActiveWindow.PointsToScreenPixelsX and Y (single-precision arguments) at
// 0 and 1000 points: the map, none for a degenerate one (the slide mapping
// rule of the overlay's helpers), or the first failed call's error.
ComResult<std::optional<ScreenMapping>> points_to_screen_pixels(IDispatch* window);

// A rectangle in points as whole pixels: left and top floored, right and
// bottom ceiled, each saturated to 32 bits (NaN gives 0).
platform::window::Rect points_rect_to_pixels(const ScreenMapping& m, const RectPt& r);

// The main window of this thread (class "PPTFrameClass"); 0 when missing.
platform::window::Hwnd find_main_window();
// Its document window: the first "mdiClass" child of its first "MDIClient"
// child; 0 when either is missing.
platform::window::Hwnd find_mdi_document_window(platform::window::Hwnd main);

// The slide editing pane: a visible "paneClassDC" window under the
// document window ("paneClassDC"), or a pane derived from the document
// window and its split settings ("document_split").
struct DocumentPane {
    platform::window::Rect rect;  // screen pixels, right and bottom exclusive
    platform::window::Hwnd hwnd = 0;  // the window it was measured on
    std::string source;
    friend bool operator==(const DocumentPane&, const DocumentPane&) = default;
};
struct WindowSplits {
    std::optional<double> horizontal, vertical;  // SplitHorizontal, SplitVertical (percent)
};
// Among the panes with an area: the smallest holding `point` (the earlier
// on equal areas), else the largest (the later on equal areas); without
// any, the pane the splits leave right of the thumbnails and above the
// notes, less the scroll bars.
std::optional<DocumentPane> find_document_panes(platform::window::Hwnd main,
                                                const std::optional<platform::window::Point>& point,
                                                const WindowSplits& splits);

// The slide size and grid of the active presentation. Snapping counts only
// with SnapToGrid on and a GridDistance above 0.1 point.
using PageSetupInfo = SlidePageSetup;
// Never fails: a failed read of the presentation, its PageSetup or the
// slide size gives snap off on a 960 × 540 slide.
PageSetupInfo read_slide_page_setup(IDispatch* application);

// What a dragged chart can snap to: the grid, the slide and the shown
// shapes of the viewed slide (in Shapes order), the native charts whose
// chart_ref is excluded left out.
struct SnapTargets {
    bool snap = false;
    double grid_distance = 0;
    std::vector<RectPt> shapes;
    double slide_width = 0, slide_height = 0;
};
// Never fails: without the presentation, its slide size or the viewed
// slide's shapes the targets are empty (slide 0 × 0).
SnapTargets read_snap_targets(IDispatch* application, const std::vector<std::string>& excluded_chart_refs);

}  // namespace kg::addin
