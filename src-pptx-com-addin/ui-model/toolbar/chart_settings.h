// The chart-wide settings group of the toolbar ("generalChart" modules):
// the chart-type choice, the "Manage Series" and "Column types" tables, the
// quick-style table (all texts' size, family and colour at once), plain
// items for other control keys and the closing "Data" item; with the
// captions of chart types and series the other toolbars share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// "line" "Line", "mekko" "Marimekko", "stackedBar100" "100% Stacked Bar", …;
// other keys are their own caption.
std::string_view chart_type_names(std::string_view key);
// The first cell of row index + 1 of seriesData as text, "Series <n>" when
// that is missing or blank.
std::string series_display_name(const Json& document, std::uint64_t index);
// "<prefix>.sizeDown" / "<prefix>.sizeUp": the quick-style font-size step,
// inert when no text can take it.
ToolbarItem font_size_step_item(const Json& document, std::string_view prefix, std::int32_t step,
                                std::string_view label);

// What a row of the "Manage Series" table shows of the chart.
struct SeriesRowFacts {
    bool offers_type = false;
    bool offers_axis = false;
};
// One series' row: visibility, one button per series type and per value
// axis (when offered), legend, fill.
ItemSection series_row(std::uint64_t index, const Json& document, const Json& legend_colors,
                       const std::vector<std::string>& swatch_colors, std::string_view item_id,
                       const SeriesRowFacts& facts);
// The rows of series first .. first + count - 1 (a bar-Mekko chart starts
// at series 1), each from the palette and the stored colours.
std::vector<ItemSection> quick_style_series_rows(const Json& document, const std::vector<std::string>& palette,
                                                 std::string_view item_id, std::uint64_t first, std::uint64_t count,
                                                 const SeriesRowFacts& facts);
// One row per header cell of a waterfall's seriesData: the column's three
// type buttons ("Start", "Contribution", "Total") and its two display
// buttons, the waterfall's column rows as toolbar items.
std::vector<ItemSection> column_type_rows(const std::vector<std::string>& cells, const Json& document,
                                          std::string_view item_id);

// The "generalChart" module as one section.
std::vector<ItemSection> quick_style_control(const Json& module, const ToolbarViewContext& context);

}  // namespace kg::addin::toolbar
