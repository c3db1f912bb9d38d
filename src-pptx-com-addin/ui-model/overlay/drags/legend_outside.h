// A legend (or size key) dragged off its chart onto the slide keeps its
// place in slide points: `position` "free", `outsideChart` true,
// `slideLeft` and `slideTop`. Here: the writes of such a drop and the
// conversions between a free legend's fractions of the inner area and
// slide points. (The native charts keep outside legends in place when
// their chart moves.) One chart pixel is 0.75 point.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/handles/legend_dock.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/view/snap_guides.h"

namespace kg::addin::overlay {

// What a legend drag knows of the slide: the chart's origin on it, the
// chart box first among the boxes it may snap to (then the inner plot box
// and the slide's other shapes), the legend's size (points), the snap
// settings with the slide's size, and the guides of the last placement.
struct LegendGuideRecord {
    OverlayPoint chart_origin;
    std::vector<chart::Rect> rects;
    double legend_width = 0, legend_height = 0;
    SnapSettings settings;
    std::vector<SnapGuide> candidates;
};

// The guide record of a legend drag: the inner plot box and the legend's
// size (`legend_w`, `legend_h`) come in chart pixels from the drag's frame.
LegendGuideRecord attach_legend_guides(OverlayPoint chart_origin, const chart::Rect& chart_box,
                                       const std::vector<chart::Rect>& others, const SnapSettings& settings,
                                       const handles::FrameInsets& frame, double legend_w, double legend_h);

// A free legend's corner for the proposed corner (px, py) in chart pixels:
// snapped to the smart guides (their lines go to `candidates`) and kept on
// the slide; chart pixels again.
OverlayPoint clamp_legend_position(const LegendGuideRecord& guides, double px, double py,
                                   std::vector<SnapGuide>& candidates);

// "<key>.outsideChart": true only for a free legend (anchor 255) that does
// not fit in the chart box within 0.01 point; then its "slideLeft" and
// "slideTop" (points). (x, y): the legend's final corner in chart pixels.
std::vector<DocumentWrite> legend_outside_chart_writes(const LegendGuideRecord& guides, std::string_view legend_key,
                                                       std::uint8_t anchor, double x, double y);

}  // namespace kg::addin::overlay
