// Where the overlay window shows the slide: window pixel = point × per-point
// + origin, per axis; the window's DPI; whether the chart has been clicked
// into (`engaged`).
//
// The view also holds the model's chart list: the charts selected on the
// slide with the frames the overlay measured for them, as the add-in last
// read its selection (`set_selected_charts`); the chart frames take their
// boxes from it.
#pragma once

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"

namespace kg::addin::overlay {

// A chart selected on the slide: its id and its box (points).
struct SelectedChart {
    std::string chart_id;
    chart::Rect box;
    friend bool operator==(const SelectedChart&, const SelectedChart&) = default;
};

// A chart id with a pair of numbers a gesture keeps for that chart (the
// size its preview is wanted at, say).
struct ChartIdPair {
    std::string chart_id;
    double first = 0, second = 0;
    friend bool operator==(const ChartIdPair&, const ChartIdPair&) = default;
};

struct OverlayView {
    double origin_x = 0, origin_y = 0;
    double per_point_x = 1, per_point_y = 1;
    double dpi = 96;
    bool engaged = false;
    std::vector<SelectedChart> charts = {};  // the model's chart list

    OverlayPoint to_px(OverlayPoint pt) const { return {pt.x * per_point_x + origin_x, pt.y * per_point_y + origin_y}; }
    OverlayPoint to_pt(OverlayPoint px) const {
        return {(px.x - origin_x) / per_point_x, (px.y - origin_y) / per_point_y};
    }
};

// The UI scale: max(DPI, 96) / 96 (a NaN DPI counts as 96).
double overlay_dpi_scale(const OverlayView& view);

// Replaces the model's chart list with the charts of the add-in's
// selection, in selection order, without repeats of a chart id (the first
// entry holds) and without entries whose box is not finite.
void set_selected_charts(OverlayView& view, const std::vector<SelectedChart>& charts);

}  // namespace kg::addin::overlay
