// The value range a chart stores when it shares its value scale with other
// charts of a slide (`scaleLink.range`), read from the document.
#pragma once

#include <optional>

#include "base/json.h"

namespace kg::chart {

struct ScaleLinkRange {
    double min = 0;
    double max = 0;
    double interval = 0;
    friend bool operator==(const ScaleLinkRange&, const ScaleLinkRange&) = default;
};

// The stored range: numeric min, max and interval inside `scaleLink.range`,
// with finite min < max and a finite interval > 0; none otherwise.
std::optional<ScaleLinkRange> read_scale_link_range(const Json& document);

}  // namespace kg::chart
