// The section of one series of a line or area chart, or of a combo chart's
// line part (module "line"): value-axis buttons, marker and smoothing
// switches, colour, stroke style and, for area series, the fill opacity.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// Per-series paths under "<line|area>.overrides.<seriesIndex>" (an
// identity "area-..." marks an area series).
ItemSection line_series_control(const Json& module, const ToolbarViewContext& context);

}  // namespace kg::addin::toolbar
