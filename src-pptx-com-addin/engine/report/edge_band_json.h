// An edge band as JSON, as the layout tool prints it.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"

namespace kg::chart {

// {"parts": [{"name", "size", "present"}...], "spans": {name: {"start",
// "end", "size"}}, "total"}.
Json edge_band_json(const EdgeBand& band);

}  // namespace kg::chart
