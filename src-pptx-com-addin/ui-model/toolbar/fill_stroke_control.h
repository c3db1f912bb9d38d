// The colour and outline section of a selected chart mark (module
// "fillAndStroke"): one point marker of a line or area chart, one pie
// slice, one scatter point, the selected segments of a bar-family chart or
// a whole series; and that section split into its "Fill", "Stroke" and
// "Marker" tabs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The target is chosen by config.identity ("linePoint-<series>-<point>",
// "pie-<slice>", "point-..." with a whole pointIndex), else by the chart
// type (bar-family segments), else a series.
ItemSection fill_and_stroke_control(const Json& module, const ToolbarViewContext& context);
// Fill (fill colour and its reset), Stroke (outline colour, reset, style)
// and Marker (every other item), each left out when empty.
std::vector<ItemSection> fill_stroke_marker_tabs(ItemSection section);
// The item with its action made PointMarker over `pairs` of the type key's
// point-marker overrides.
ToolbarItem set_point_marker_action(ToolbarItem item, const std::string& type_key,
                                    const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace kg::addin::toolbar
