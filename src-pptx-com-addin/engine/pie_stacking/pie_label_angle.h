// Where a pie slice's series label leaves its slice.
#pragma once

#include <cstdint>

#include "src-pptx-com-addin/engine/model/pie_options.h"

namespace kg::chart {

// `seriesLabels.overrides.<i>.angle` kept within [low, high], else the
// middle (low + high) / 2.
double series_label_angle(const PieOptions& pie, std::uint32_t slice_index, double low, double high);

}  // namespace kg::chart
