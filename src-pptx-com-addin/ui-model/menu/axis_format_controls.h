// The "numberFormat" controls of the size key's values (target "sizeKey")
// and of an axis's tick labels: the value axis that carries the primary
// range axis edits the shared target "primaryRangeAxis" with its links,
// any other axis a plain custom format of its own, its decimals raised to
// what the tick interval needs. Pure reads.
#pragma once

#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

Json size_key_format_controls(const Json& document, const ChartMenuState& facts);

// `labels` is the axis's `labels` object (null when unset).
Json range_axis_format_controls(const MenuContext& context, bool value_axis, std::string_view side,
                                const Json& labels, const HitElement& hit);

}  // namespace kg::addin::menu
