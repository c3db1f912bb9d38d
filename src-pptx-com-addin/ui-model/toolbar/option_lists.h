// The lists toolbar controls offer their choices from: stepped values
// (opacities, point sizes, twentieths, stroke widths, line limits) over an
// inclusive range (empty when first > last), options made from fixed
// tables of texts and chart types, and the overflow strategies as tooltip
// options (the icon-drawn choices are menu/icon_options.h's). Pure makers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::toolbar {

// "5%" .. valued i×5/100 (the shaded region's opacity: 1..20).
std::vector<ToolbarOption> percent_step_options(std::int64_t first, std::int64_t last);
// "12 pt" valued by the integer (4..48).
std::vector<ToolbarOption> point_size_options(std::int64_t first, std::int64_t last);
// "7" valued 7/20 (0..20).
std::vector<ToolbarOption> twentieths_options(std::int64_t first, std::int64_t last);
// i×0.2 with one decimal ("0.6"), valued by it rounded to tenths (1..30).
std::vector<ToolbarOption> stroke_width_options(std::int64_t first, std::int64_t last);
// "No limit", "1 line", "2 lines" … valued by the integer (0..5).
std::vector<ToolbarOption> max_line_options(std::int64_t first, std::int64_t last);

// Label and value the same text.
std::vector<ToolbarOption> options_from_texts(const std::vector<std::string>& texts);
// (label, value) pairs.
std::vector<ToolbarOption> options_from_str_pairs(const std::vector<std::pair<std::string_view, std::string_view>>& pairs);
// (value, label) pairs.
std::vector<ToolbarOption> options_from_value_label_pairs(
    const std::vector<std::pair<std::string_view, std::string_view>>& pairs);
// Each key labelled by its chart type's display name.
std::vector<ToolbarOption> chart_type_options(const std::vector<std::string_view>& keys);
struct OverflowStrategyEntry {
    std::string value, strategy, tooltip;
};
// text the strategy, tooltip the tooltip, value the strategy as text.
std::vector<TooltipOption> overflow_strategy_specs(const std::vector<OverflowStrategyEntry>& entries);

}  // namespace kg::addin::toolbar
