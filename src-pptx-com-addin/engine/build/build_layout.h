// The layout the chart build draws: one call, so that the build has a single
// place where the chart is laid out.
#pragma once

#include <optional>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"

namespace kg::chart {

// The cartesian layout of the document (`layout_cartesian_chart`) with the
// recorded measurements, the host and the details of each padding pass
// (`detail_elements_builder`); none when the document has no chart model.
// `measurements` and `measurer` are borrowed for the call (either may be
// null).
std::optional<ChartLayout> layout_for_build(const Json& document, const text::OracleMeasurements* measurements,
                                            text::TextMeasurer* measurer);

}  // namespace kg::chart
