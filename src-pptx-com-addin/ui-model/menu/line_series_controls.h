// The element toolbar of one series of a line chart (or the line part of a
// combo chart) or of an area chart: one "line" module with the series'
// colour, stroke style, smoothing, shadow, markers, its value axis (line
// series) and fill opacity (area series), then a stacked area's segment
// order and the category-position control of a point-scaled category axis.
#pragma once

#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"

namespace kg::addin::menu {

// `type_key` is "line" or "area"; the series' overrides come before the
// chart type's options, built-in defaults fill the gaps. Never empty.
std::vector<Json> line_series_controls(const MenuBuildContext& context, const AttributeMap& attributes,
                                       std::string_view type_key);

}  // namespace kg::addin::menu
