// What a build reads of a document before it has a chart model: the chart
// id, the chart type as written and the orientation that decide how it is
// laid out or why it is refused.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

// The chart type a `chartType` text is drawn as: "bubble" is a scatter chart
// and "donut" a pie (its hole is an option of the pie); any other text is itself.
std::string_view resolved_chart_type(std::string_view type);

// Whether `seriesData` is an empty list or holds only an empty header row:
// a chart with no values to draw.
bool has_empty_data_grid(const Json& document);

// `id` when it is a text, else "chart".
std::string document_chart_id(const Json& document);

// `chartType` as compact JSON ("null" when missing), for messages.
std::string chart_type_as_written(const Json& document);

// Whether `chartType` is "pie" or "donut" and `orientation` "horizontal".
bool is_horizontal_pie(const Json& document);

// Whether `chartType` is "scatter" or "bubble" and `orientation` "horizontal".
bool is_horizontal_scatter(const Json& document);

// A pie has no orientation: a copy without `orientation` for a horizontal
// pie or donut (an object document), else none.
std::optional<Json> upright_pie_document(const Json& document);

}  // namespace kg::chart
