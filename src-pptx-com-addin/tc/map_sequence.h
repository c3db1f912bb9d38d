// Sequence charts of think-cell (bars, lines, areas, waterfalls, Mekko
// charts and combinations) onto new chart documents, from the model and,
// when the slide has one, the chart part think-cell draws into.
#pragma once

#include <optional>

#include "src-pptx-com-addin/tc/chart_part.h"
#include "src-pptx-com-addin/tc/map_shared.h"
#include "src-pptx-com-addin/tc/sequence_model.h"

namespace kg::tc {

// The colour every valued segment of the series shares, or none.
std::optional<TcColour> common_segment_colour(const SequenceSeries& series);

// Failures: the messages of the kind decision ("the chart's kind is missing
// from its slide data", "this mix of chart kinds is not converted yet", ...),
// "no default document for the chart type", "the chart has no values in the
// file", "the chart has no series or no categories", "every value of the
// chart is 0, so there is nothing to draw".
Result<TcConversion, MapFailure> map_sequence_chart(const SequenceChartModel& model, const std::optional<ChartPart>& part,
                                                    const MapContext& context);

}  // namespace kg::tc
