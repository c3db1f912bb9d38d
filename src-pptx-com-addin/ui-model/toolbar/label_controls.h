// Label sections of the toolbar: what a pie's labels show ("pieSeriesLabel"),
// one scatter point's label content and font ("scatterDataLabel"), and the
// colour of the selected series labels.
#pragma once

#include <cstdint>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The eight label colours ("Black", "Dark grey", … "Red") valued by their
// "rgba(r,g,b,1)" texts.
std::vector<ToolbarOption> label_colour_options();

// "Show Values", "Show Percentages", "Show Labels": each a toggle writing
// the whole "seriesLabels" object with its parts and display type.
ItemSection pie_label_parts_control(const Json& module, const Json& document);
// Name, X, Y (and Size) toggles, font family, size and colour of the point's
// label override, and its reset.
ItemSection scatter_label_content_control(const Json& module, const ToolbarViewContext& context);
// "Series label": the labels' colour and, when a selected series has a
// colour of its own, its reset.
std::vector<ItemSection> direct_label_font_color_control(const Json& document, const std::vector<std::uint32_t>& series);

}  // namespace kg::addin::toolbar
