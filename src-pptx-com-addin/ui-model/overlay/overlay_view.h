// Where the overlay window shows the slide: window pixel = point × per-point
// + origin, per axis; the window's DPI; whether the chart has been clicked
// into (`engaged`).
#pragma once

#include "src-pptx-com-addin/ui-model/overlay/element_shapes.h"

namespace kg::addin::overlay {

struct OverlayView {
    double origin_x = 0, origin_y = 0;
    double per_point_x = 1, per_point_y = 1;
    double dpi = 96;
    bool engaged = false;

    OverlayPoint to_px(OverlayPoint pt) const { return {pt.x * per_point_x + origin_x, pt.y * per_point_y + origin_y}; }
    OverlayPoint to_pt(OverlayPoint px) const {
        return {(px.x - origin_x) / per_point_x, (px.y - origin_y) / per_point_y};
    }
};

// The UI scale: max(DPI, 96) / 96 (a NaN DPI counts as 96).
double overlay_dpi_scale(const OverlayView& view);

}  // namespace kg::addin::overlay
