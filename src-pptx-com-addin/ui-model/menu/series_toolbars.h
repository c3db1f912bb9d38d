// The series toolbars of bar-family, Mekko and waterfall charts: the
// "Fill & Stroke" configuration of a clicked segment (its fill, stroke and
// their sources), a waterfall column's "Column Type" control, and the
// running levels of waterfall columns. Descriptions only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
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

}  // namespace kg::addin::menu
