// The chart build: one chart document into the drawing the add-in writes
// into slide shapes, in painting order.
//
//    1. the chart id: the document's `id` when it is a string, else "chart"
//    2. the layout (layout_for_build); none: "chart type {chartType} is not
//       drawn yet" ({chartType} as compact JSON, null when missing)
//    3. no usable value domain, or neither categories nor scatter series:
//       "the chart has no values to draw"
//    4. the measuring context of the drawing steps
//    5. the seed drawing of the laid-out chart
//    6. the new drawing ("kg-pptx-engine", the seed's size and padding
//       summary, no pass summaries)
//    7. "frame" over the whole canvas
//    8. shaded regions
//   10. annotation elements, held back for step 17
//   11. the free text boxes of `multilines`
//   12. the seed's elements restyled (annotations dropped)
//   13-16. axis titles, connectors, axis lines, size key, break marks, the
//       series list (area, pie, line, leadlines) and the right axis
//   17. the annotation elements of step 10
//   18. pie and donut charts: no axis labels, lines, ticks or gridlines
//   19. a stable sort by draw layer
//
// Pie and donut charts draw as pies whatever their `orientation`. A scatter
// chart with `orientation` "horizontal" fails with its own message: scatter
// charts are drawn vertically only.
#pragma once

#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"

namespace kg::chart {

inline constexpr std::string_view kBuildGeneratorName = "kg-pptx-engine";

// Error codes of a failed build; the message is the text the add-in shows.
inline constexpr std::string_view kChartNotDrawnCode = "chart_not_drawn";
inline constexpr std::string_view kNoValuesCode = "no_values";
inline constexpr std::string_view kNoValuesMessage = "the chart has no values to draw";
inline constexpr std::string_view kHorizontalScatterMessage =
    "a scatter chart is drawn vertically only: remove orientation \"horizontal\"";

// `measurer` may be null. The document and measurements are only read.
// Besides the two texts above, an internal fault of a layout step comes back
// as an "internal_error".
Result<ChartDrawing> build_chart(const Json& document, const text::OracleMeasurements& measurements,
                                 text::TextMeasurer* measurer);

// build_chart with no host measurer: widths from the recorded measurements
// or the built-in estimate.
Result<ChartDrawing> build_chart_without_measurer(const Json& document,
                                                  const text::OracleMeasurements& measurements);

// Whether the document has a chart model (bar, line, area, combo, waterfall,
// Mekko, pie, donut and vertical scatter charts).
bool is_cartesian_chart(const Json& document);

// "chart type {chartType} is not drawn yet" for the document's `chartType`.
std::string chart_not_drawn_message(const Json& document);

// Why a document has no chart model: a chart type the engine draws is
// refused for its broken data grid (the data check's message), any other
// with chart_not_drawn_message.
std::string chart_refusal_message(const Json& document);


}  // namespace kg::chart
