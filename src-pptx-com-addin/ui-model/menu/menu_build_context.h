// What every toolbar, context-menu and element-action builder is given
// about one request: the chart document, the hit element, the selected
// items and a summary of the chart's view; and the lookups the builders
// make on it. Lookups borrow from the context and never fail.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"

namespace kg::addin::menu {

// One part of a side's summary: how many there are, and whether more are
// hidden than shown.
struct SideTally {
    double count = 0;
    bool mostly_hidden = false;
};
struct AxisSideSummary {
    std::optional<SideTally> gridlines;
    std::optional<SideTally> labels;
};

struct MenuViewState {
    std::optional<std::string> category_scale_kind;  // "band", "point" or "linear"
    std::vector<std::string> font_families;
    std::optional<std::map<std::string, std::string, std::less<>>> combo_series_types;
    std::map<std::string, AxisSideSummary, std::less<>> sides;  // "bottom", "left", "right", "top"
    bool has_size = false;
};

struct MenuBuildContext {
    const Json& document;
    const HitElement& hit;
    std::span<const Json> selection;  // objects with the element id in "key" and its kind in "type"
    const MenuViewState& view;
};

// Object members only, one per "."-step (empty steps kept): a numeric step
// never indexes an array.
const Json* menu_ctx_get_path(const MenuBuildContext& ctx, std::string_view path);
// The document's `chartType` text, or "".
std::string_view ctx_chart_type(const MenuBuildContext& ctx);
// (mostly hidden, count) of the side's gridlines or labels; (false, 0)
// without them.
std::pair<bool, double> side_gridlines_hidden(const MenuViewState& view, std::string_view side);
std::pair<bool, double> side_axis_labels_hidden(const MenuViewState& view, std::string_view side);

}  // namespace kg::addin::menu
