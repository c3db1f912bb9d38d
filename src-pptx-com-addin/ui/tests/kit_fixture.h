// A chart's toolbar for the kit's painting tests: the stand-in chart-level
// toolbar of a stacked column chart, which covers the common control kinds
// (chart type, font family, font-size stepper, style buttons, colour chip,
// data opener; orientation segments, a line-style preview, an opacity
// slider, a text button).
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/toolbar/general_toolbar.h"

namespace kg::addin::kit::testing {

inline std::vector<toolbar::ToolbarControlGroup> chart_toolbar_fixture() {
    return toolbar::general_toolbar_stand_in("stackedBar");
}

}  // namespace kg::addin::kit::testing
