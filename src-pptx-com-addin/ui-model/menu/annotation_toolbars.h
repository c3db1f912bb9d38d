// The element toolbars that the dispatch builds itself from the chart
// document: a waterfall connector's and a level line's line controls, a
// shaded region's and an axis break's style controls, and the rich-text
// and line-limit controls of a chart text. Each gives one control list;
// an empty list closes the toolbar.
#pragma once

#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"

namespace kg::addin::menu {

std::vector<Json> waterfall_connector_toolbar(const MenuBuildContext& context);
std::vector<Json> level_line_toolbar(const MenuBuildContext& context);
std::vector<Json> shaded_region_toolbar(const MenuBuildContext& context);
std::vector<Json> axis_break_toolbar(const MenuBuildContext& context);
std::vector<Json> multiline_text_toolbar(const MenuBuildContext& context);

// The step of a level line's value: a 1-2-5 step near a hundredth of the
// span of the tick values (1 without a span).
double level_line_value_step(const std::vector<double>& tick_values);

}  // namespace kg::addin::menu
