// The blueprint of a chart being moved or resized, painted into the box the
// chart is to take (slide points) and timed into the blueprint statistics.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_stats.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"

namespace kg::addin::overlay {

// A box on the slide in points.
struct SlideBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// The slide places (`slideLeft`, `slideTop`) of the legend and the size key
// when the document keeps them outside the chart (`position` "free" and
// `outsideChart` true), in that order; such parts stay where they are on
// the slide while the rest of the blueprint follows the box.
std::vector<BlueprintMovedGroup> blueprint_parts_on_slide(const Json& document);

// The drawing's blueprint scaled into the box through the view.
std::vector<PaintItem> paint_blueprint_drawing(const chart::ChartDrawing& drawing, const SlideBox& box,
                                               const OverlayView& view, double scale,
                                               const std::vector<BlueprintMovedGroup>& parts);

// Paints the preview of `chart_key` into the box and appends its items:
// false without statistics or without a preview of that chart. Sets `ops`
// and the last build time, raises the largest, counts the build and adds
// its time (the clock in milliseconds, read before and after).
bool paint_blueprint(const std::function<double()>& clock_ms, BlueprintStats* stats, std::string_view chart_key,
                     const SlideBox& box, const OverlayView& view, double scale, std::vector<PaintItem>& items);

}  // namespace kg::addin::overlay
