// The previews of a running corner resize or chart move on the overlay's
// paint list: the box each resized or moved chart is to take (its
// blueprint in it when the chart has a live preview, else a blue tint), the
// snap guides the gesture snaps to and, for a copy where the platform shows
// one, a "+" badge beside the pointer.
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"

namespace kg::addin::overlay {

// Where the previews go and through which view: the list's items and dirty
// rectangle, the view and the ui scale.
struct GesturePaintTarget {
    std::vector<PaintItem>& items;
    DirtyRect& dirty;
    const OverlayView& view;
    double scale = 1;
};

// The box of one chart as it will stand (slide points): the blueprint of
// `chart_key` painted into it when the controller holds its preview (on a
// white veil), else the box tinted blue; outlined blue either way.
void paint_preview_box(OverlayController& c, OverlayPaintHost& host, GesturePaintTarget out,
                       const std::string& chart_key, const chart::Rect& box);
// The snap guides dashed in one rectangle set; nothing without a dash.
void paint_snap_guides(const std::vector<SnapGuide>& guides, GesturePaintTarget out);

// While a corner resize runs: the pressed chart's box as it is to stand,
// the other resized charts' boxes, then the resize's snap guides over them.
void paint_corner_resize_preview(OverlayController& c, OverlayPaintHost& host, GesturePaintTarget out);

// While a chart move runs: its guides, the moved charts' boxes (the pressed
// chart first) and the copy badge. True when it painted (the move's
// previews are then all the overlay shows).
bool paint_chart_move_preview(OverlayController& c, OverlayPaintHost& host, GesturePaintTarget out);

}  // namespace kg::addin::overlay
