// The second half of the think-cell reader: refuse the kinds of chart that
// are not converted, build the mappers' context and hand the model to its
// mapper.
#pragma once

#include "src-pptx-com-addin/tc/map_shared.h"
#include "src-pptx-com-addin/tc/read_chart.h"

namespace kg::tc {

// `width_pt`, `height_pt`: the box the chart's shapes cover on the slide
// (1 and 1 when unknown). Errors: "gantt", "unsupported_chart".
Result<TcConversion, TcError> map_tc_chart(const TcChart& chart, double width_pt, double height_pt);

}  // namespace kg::tc
