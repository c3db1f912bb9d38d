// The section of one shaded region (fill colour and opacity, border
// colour, width and dash, label text and visibility; module
// "shadedRegion") and the bar order of a bar-Mekko chart (module
// "barMekkoOrder").
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// Items whose paths are relative to the region at `region_path`; none
// unless `config.identity` is "shaded-region-<id>".
ItemSection shaded_region_control(const Json& module, const ToolbarViewContext& context);
ItemSection bar_order_control(const Json& module);

ToolbarItem shaded_region_item(const std::string& region_path, std::string id, std::string label, ItemValue value);
// Writes the border width when it lies within 0 to 6 px, else inert.
ItemValue border_width_step_value(double width);

}  // namespace kg::addin::toolbar
