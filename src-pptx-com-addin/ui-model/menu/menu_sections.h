// What several context menus share: the Marker section of line and area
// points, the legend item of selected series, the series-label section,
// the shading items of a chart type, the item that adds an arrow of a kind,
// and the lookups the menus decide with
// (a series' data-label flag, whether a chart shows series labels,
// whether an axis side is used, the side a class names, a selected item's
// index pair). All read only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"
#include "src-pptx-com-addin/ui-model/menu/menu_entries.h"

namespace kg::addin::menu {

// (series text, point text) of one chart point.
using IndexTextPair = std::pair<std::string, std::string>;

// Separator, "Marker" and "Add marker(s)" / "Remove marker(s)" for the
// pairs whose series draws markers; nothing when none does.
void marker_menu_section(const MenuBuildContext& context, const std::vector<IndexTextPair>& pairs,
                         std::vector<MenuEntry>& menu);
// "Hide from legend" / "Show in legend" for the selected series of the
// item types, else for the hit series.
void legend_visibility_item(const MenuBuildContext& context, const std::vector<std::string>& item_types,
                            std::string_view series_key, std::vector<MenuEntry>& menu);
// "Show legend" (and "Reset series label positions") while series labels
// show, else "Show series labels"; nothing when the chart has none.
std::vector<MenuEntry> series_label_menu_section(const MenuBuildContext& context);
// The shading items of a chart type (none or two).
std::vector<MenuEntry> shading_menu_items(std::string_view chart_type);
// "Add CAGR", "Add difference arrow" or "Add level arrow" with the kind's
// add command.
MenuEntry add_arrow_menu_item(chart::ArrowKind kind);

// The series' entry of `annotations.dataLabels.visible` (an array), else
// the global value (when asked for) for series below the series count.
std::optional<Json> series_data_labels_visible_value(const Json& document, std::string_view series, bool use_global);
// The same with the array read as padded to the hit series with false.
std::optional<Json> series_data_labels_visible_value_padded(const Json& document, std::string_view hit_series,
                                                            std::string_view series, bool use_global);
bool chart_supports_series_labels(const Json& document);

bool axis_side_in_use(const Json& document, const ChartMenuState& state, std::string_view side);
// The first side (right first for "contextMenu-axes") whose
// "<prefix>-<side>" class the element has.
std::optional<std::string> hit_class_side(const HitElement& hit, std::string_view prefix);
IndexTextPair selection_item_index_pair(const Json& item);
// "axes.<side>.axisTitle" of each side, in order.
std::vector<std::string> axis_title_paths(const std::vector<std::string_view>& sides);
// `annotations.<collection>.<key>` is present and not null.
bool annotation_member_present(const Json& document, std::string_view collection, std::string_view key);
// A member rendered as a script's String() does, "undefined" when absent.
std::string member_text(const Json& item, std::string_view key);

}  // namespace kg::addin::menu
