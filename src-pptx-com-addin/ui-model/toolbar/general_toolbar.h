// The module toolbar of a selected chart until the toolbar model builds the
// chart-level toolbar: a fixed set of controls whose chart type follows the
// chart document. FIXME: replaced by the toolbar model's chart-level
// toolbar (controls, current values and actions from the document).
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
