// Where a pie slice's series label leaves its slice, and the per-slice
// override entries the pie's options keep by slice index.
#pragma once

#include <cstdint>

#include "base/json.h"

namespace kg::engine {

// The entry of a per-slice override object (`seriesLabels.overrides`,
// `pie.labels.overrides`, ...) for a slice: the member named by the index
// in decimal; null without one.
const Json& pie_slice_override(const Json& overrides, std::uint32_t index);

// `seriesLabels.overrides.<i>.angle` kept within [low, high], else the
// middle (low + high) / 2.
double series_label_angle(const Json& document, std::uint32_t slice_index, double low, double high);

}  // namespace kg::engine
