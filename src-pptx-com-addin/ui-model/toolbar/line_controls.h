// The sections of line-like toolbar modules: the gridline's colour and
// stroke style, the axis line's colour, width and side buttons, the
// waterfall connector's colour and stroke, the level line's axis, colour,
// width, dash and value steps, the axis labels' overflow strategy and the
// line limit of a multi-line text; and the colour, stroke-style and button
// lists they share.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The dash styles of level lines and shaded-region borders: label and dash array.
struct DashStyle {
    std::string_view label;
    std::string_view dash;
};
inline constexpr std::array<DashStyle, 5> kLevelLineDashes{{
    {"Solid", ""}, {"Dashed", "5,5"}, {"Long dash", "10,5"}, {"Dotted", "2,2"}, {"Dash dot", "10,5,2,5"}}};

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

// One button per option (id "<group>.<text>", labelled by its tooltip):
// the current one pressed and value-less, the others writing their value
// at `path`.
std::vector<ToolbarItem> option_items_from_specs(const std::vector<TooltipOption>& options, std::optional<std::size_t> current,
                                        std::string_view path, std::string_view group, const ItemAction& action);
// One button per {value, tooltip} object (tooltip "Axis" when missing),
// pressed when its value equals `current` (null when absent).
std::vector<ToolbarItem> option_items_from_json(const Json& items, const Json& current, std::string_view path,
                                        std::string_view group, const ItemAction& action);

ItemSection gridline_control(const Json& module, const ToolbarViewContext& context);
ItemSection axis_line_control(const Json& module);
// "waterfall-connector-<n>": the connector's line colour and stroke style;
// any other identity an empty "Connector" section.
ItemSection stroke_style_control(const Json& module, const ToolbarViewContext& context);
// "level-line-<id>": axis buttons, colour, width steps (0.5 to 5 px), dash
// style and value steps.
ItemSection level_line_control(const Json& module, const ToolbarViewContext& context);
// "axisLabelOverflow-<side>": one button per strategy the chart offers.
ItemSection overflow_strategy_control(const Json& module, const Json& document);
// The line limit (none, 1 to 5) of the text at `text_target`; inert
// without one.
ItemSection max_lines_control(const Json& module, const std::optional<std::string>& text_target);

}  // namespace kg::addin::toolbar
