// The series toolbars of bar-family, Mekko and waterfall charts: the
// "Fill & Stroke" configuration of a clicked segment (its fill, stroke and
// their sources), a waterfall column's "Column Type" control, and the
// running levels of waterfall columns. Descriptions only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/module_groups.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"

namespace kg::addin::menu {

// The configuration of the "fillAndStroke" control of the clicked segment
// (`chart_type`: the document's chartType, "bar" when missing or empty).
Json series_color_toolbar(const Json& document, const AttributeMap& attributes, std::string_view chart_type);

// "start", "total" or "contribution" of a waterfall column.
std::string_view waterfall_column_toggle_state(const Json& document, std::int64_t column);
// The "Column Type" configuration for the column named by the attribute;
// none when it is missing or not a number.
std::optional<Json> waterfall_column_control(const Json& document, const AttributeMap& attributes,
                                             std::string_view attribute_name);
// The running level at the top of each of `count` columns: start bars
// restart at 0, totals keep the level, other columns add their sums.
std::vector<double> waterfall_column_levels(const Json& columns, const std::vector<std::vector<Json>>& series,
                                            std::size_t count);

// The "Column Type" choices of the selected columns: "waterfallColumn.type."
// + word, the current one checked; none writes (at the action id
// "waterfall.columns") when checked or disabled.
struct ColumnTypeOption {
    std::string value, label;
};
std::vector<ModuleItem> column_type_items(const std::vector<ColumnTypeOption>& options, std::string_view current,
                                          bool disabled, const std::vector<std::int64_t>& columns);
// The "Total Display" choices ("waterfallColumn.display." + key), valued
// by their showSegments flag.
struct ColumnDisplayOption {
    std::string key, label;
    bool show_segments = false;
};
std::vector<ModuleItem> column_display_items(const std::vector<ColumnDisplayOption>& options, bool current,
                                             bool disabled, const std::vector<std::int64_t>& columns);
// One column row's "Start", "Contribution", "Total" (<prefix>.<column>.type.<word>);
// column 0 never writes.
std::vector<ModuleItem> column_row_type_items(std::string_view prefix, std::int64_t column, std::string_view current);

// The anchors of an annotation on two waterfall columns: a numeric series
// stays unless the column is a solid total ("total"); otherwise "total" for
// totals and the "total" series, else null; the anchor kind by the chart.
std::array<Json, 2> anchor_point_selectors(const MenuContext& context, const Json& series, std::uint32_t first,
                                           std::uint32_t second);
// One selector per selected element (its column and series), an element
// without series taking the chart's default.
std::vector<Json> element_anchor_selectors(const MenuContext& context, const std::vector<ElementSelector>& items);

}  // namespace kg::addin::menu
