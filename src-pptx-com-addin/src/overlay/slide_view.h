// Reading the slide view: whether the host is in a state where the overlay
// makes sense (main window shown and enabled, a document window in a slide
// view, no slide show) and where the chosen chart lies on the screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"

namespace kg::addin {

// The chart the overlay shows: its overlay model and the view it was read in.
struct ShownChart {
    std::shared_ptr<const overlay::OverlayModel> model;
    std::string chart_ref;
    RectPt frame;  // the chart's "frame" item in points (the group may reach beyond it)
    platform::window::Hwnd pane = 0;
    platform::window::Hwnd frame_window = 0;
    platform::window::Rect frame_rect, pane_rect;
    std::string pane_source;  // how the pane was found ("paneClassDC", "document_split")
    ScreenMapping mapping;
    std::optional<double> split_horizontal, split_vertical;
    ChartKey chart;
    std::int32_t dpi = 96;
    // The overlay's drawing scale: the DPI over 96, never below 1.
    double ui_scale() const { return std::max(dpi, 96) / 96.0; }
    bool selected = false;
};

// A hidden reason ("no_frame", "minimised", "dialog", "no_window",
// "slide_show", "no_document_window", "backstage", "not_slide_view",
// "no_chart", "no_document", "no_mapping", "no_pane") or the shown chart.
using ViewRead = std::variant<std::string, ShownChart>;

// `overlay`: the overlay window, made an owned window of the main window.
// `reads`: what the chart map built in the same tick read (the active
// window, its mapping and splits, the charts' groups and rectangles),
// taken instead of asking the host again.
ViewRead read_slide_view(IDispatch* application, platform::window::Hwnd overlay,
                         const std::optional<std::pair<ChartKey, bool>>& chart, std::optional<ShownChart> previous,
                         const ChartMapReads* reads = nullptr);
// True when the view differs from the one the chart was shown in.
bool slide_view_moved(IDispatch* application, const ShownChart& shown);

// Pixels of a rectangle in points with the shown chart's mapping.
platform::window::Rect rect_pt_to_px(const ScreenMapping& m, const RectPt& r);

// The shown chart's box in points: its frame together with every part the
// chart draws beyond it (a legend or size key placed on the slide, a title
// reaching over the frame's edge). Presses there are the chart's, and the
// module toolbar keeps clear of all of it.
RectPt shown_chart_box(const ShownChart& shown);

}  // namespace kg::addin
