// The point-marker toolbars: a scatter point's fill, outline, outline style
// and shape, and a line, combo or area point's marker with its size, each
// as one "fillAndStroke" control whose values come from the point's
// override, the series' entries and the chart's marker settings, with
// defaults from the series colour.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"

namespace kg::addin::menu {

// `legend.colors[index]` when truthy, else the series palette's colour.
Json legend_color_or_palette(const Json& document, std::uint64_t index);
// The first layer's non-null value of the key (layers may be absent).
std::optional<Json> marker_override_value(const Json* point, const Json* series, const Json* settings,
                                          std::string_view key);
// Always one control.
std::vector<Json> scatter_marker_controls(const Json& document, const HitElement& hit);
std::vector<Json> area_marker_controls(const Json& document, const HitElement& hit);

}  // namespace kg::addin::menu
