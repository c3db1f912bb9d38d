// The configs the bar layout and axis-label toolbars wrap into their own
// controls: a clicked segment's fill and stroke ("Fill & Stroke"), a
// waterfall column's type and total display ("Column Type"), and the
// category position of point-scaled category axes. Pure reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

// "start", "total" or "contribution" by `waterfall_column_flags`
// (commands/edit_command.h).
std::string_view waterfall_column_toggle_state(const Json& document, std::int64_t column);
// The column-type config for the column the attribute names; none when it
// is missing or no number.
std::optional<Json> waterfall_column_control(const Json& document, const AttributeMap& attributes,
                                             std::string_view attribute);

// The "fillAndStroke" config of the clicked segment.
Json series_color_toolbar(const MenuContext& context, const AttributeMap& attributes, std::string_view chart_type);

// The "categoryAlignment" control of a point-scaled category axis, else
// none.
std::optional<Json> category_alignment_control(const MenuContext& context);

}  // namespace kg::addin::menu
