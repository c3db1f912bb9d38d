// What a build reads of a document before it has a chart model: the chart
// id, the chart type as written and the orientation that decide how it is
// laid out or why it is refused.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

// `id` when it is a text, else "chart".
std::string document_chart_id(const Json& document);

// `chartType` as compact JSON ("null" when missing), for messages.
std::string chart_type_as_written(const Json& document);

// Whether `chartType` is "pie" or "donut" and `orientation` "horizontal".
bool is_horizontal_pie(const Json& document);

// Whether `chartType` is "scatter" and `orientation` "horizontal".
bool is_horizontal_scatter(const Json& document);

// A pie has no orientation: a copy without `orientation` for a horizontal
// pie or donut (an object document), else none.
std::optional<Json> upright_pie_document(const Json& document);

}  // namespace kg::chart
