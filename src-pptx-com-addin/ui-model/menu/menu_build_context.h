// The lookups every toolbar, context-menu and element-action builder makes
// on its request's context (`MenuContext`: the chart document, the hit
// element, the selected items and the chart's menu state). Lookups borrow
// from the context and never fail.
#pragma once

#include <string_view>
#include <utility>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"
#include "src-pptx-com-addin/ui-model/menu/menu_state.h"

namespace kg::addin::menu {

using MenuBuildContext = MenuContext;

// Object members only, one per "."-step (empty steps kept): a numeric step
// never indexes an array.
const Json* menu_ctx_get_path(const MenuBuildContext& ctx, std::string_view path);
// The document's `chartType` text, or "".
std::string_view ctx_chart_type(const MenuBuildContext& ctx);
// (more hidden than shown, count) of the side's gridlines or labels;
// (false, 0) for a side the state does not know.
std::pair<bool, double> side_gridlines_hidden(const ChartMenuState& view, std::string_view side);
std::pair<bool, double> side_axis_labels_hidden(const ChartMenuState& view, std::string_view side);

}  // namespace kg::addin::menu
