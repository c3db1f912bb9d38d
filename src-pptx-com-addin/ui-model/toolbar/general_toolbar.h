// The module toolbar shown when nothing was built for the selection (an
// element whose toolbar is not made yet, a chart without a model): a fixed
// set of controls whose chart type follows the chart document.
#pragma once

#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::toolbar {

// Two groups: "Chart" (chart type, font, font size stepper, bold, italic,
// underline, font colour, data) and "Series" (orientation segments, line
// style, fill opacity, same scale).
std::vector<ToolbarControlGroup> general_toolbar_stand_in(std::string_view chart_type);

}  // namespace kg::addin::toolbar
