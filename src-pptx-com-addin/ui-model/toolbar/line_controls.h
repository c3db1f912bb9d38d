// The sections of line-like toolbar modules: the gridline's colour and
// stroke style, the axis line's colour, width and side buttons; and the
// colour and stroke-style lists they share.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The swatches as options and the one equal to the current colour (ASCII
// case ignored); a valid colour that matches none is appended and current.
std::pair<std::vector<ToolbarOption>, std::optional<std::size_t>> colour_swatch_options(
    const std::vector<std::string>& swatches, const Json& current);
// One option per non-heading row, labelled "<heading> <width>" ("None"
// under the "None" heading), valued by the row's "width|dash" text.
std::vector<ToolbarOption> stroke_style_options(const Json& options);
// The "strokeStyle" list of config.controls.strokeStyle.options.
ToolbarItem stroke_style_list_item(std::string_view id, const Json& config, std::string_view current,
                                   const ItemAction& action);

ItemSection gridline_control(const Json& module, const ToolbarContext& context);
ItemSection axis_line_control(const Json& module);

}  // namespace kg::addin::toolbar
