// The legend's element toolbar: the layout control of the legend, its
// labels or its colour markers (orientation, order, gaps, colour by
// series, frame) and, except for the markers, the legend's text control.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"

namespace kg::addin::menu {

// What the layout config reads, worked out once per toolbar.
struct LegendEnvironment {
    const Json* legend = nullptr;  // the document's `legend`
    double entry_gap = 0, marker_gap = 0;  // defaults from the legend font size
    Json frame_fill, frame_stroke;
    double frame_stroke_width = 1;
};

// One or two controls by the hit element's classes.
std::vector<Json> legend_style_controls(const MenuBuildContext& context, const std::vector<std::string>& classes);
// The layout config of "legend", "labels" or "markers".
Json legend_layout_controls(const LegendEnvironment& environment, std::string_view part);
LegendEnvironment legend_environment(const Json& document);
// The member when a text other than "transparent", "none" and "", else null.
Json color_member_or_null(const Json* object, std::string_view key);

}  // namespace kg::addin::menu
