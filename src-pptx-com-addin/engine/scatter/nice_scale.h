// The rounded copy of a scatter axis scale that maps values to pixels, and
// the axis' ticks.
//
// nice_axis_scale widens the domain outwards to a round step of about a
// tenth of it (1, 2, 5 or 10 times a power of ten), repeating while the step
// changes (at most 10 rounds): (0.13, 9.7) becomes (0, 10). The tick values
// stay those of the unrounded scale; only their pixels come from the copy.
#pragma once

#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

// A copy with a rounded domain; unchanged unless min < max, both finite.
AxisScale nice_axis_scale(const AxisScale& scale);

// Ticks `from` to `to` (exclusive) of a range that starts at `range.min` in
// steps of `range.step`: value i x step + min rounded to 10 decimals (halves
// away from zero), at its pixel on `pixels`.
std::vector<TickPixel> numeric_ticks_px(const AxisScale& range, std::uint64_t from, std::uint64_t to,
                                        const ValueScale& pixels);

// Ticks min, min + step, ... up to max (floor((max - min) / step + 1e-9) + 1
// of them), each value rounded to 10 decimals, each at plot x + its offset
// over the plot width on the nice copy. None when min >= max, the step is
// not > 0, or there would be more than kMaxTickIntervals intervals.
std::vector<TickPixel> scatter_axis_ticks(const AxisScale& scale, const Rect& plot);

}  // namespace kg::chart
