/*
 * Answers two questions about finished geometry: where neighbouring bands meet, and which edge of
 * a bar is its value end.
 */
#include "src-pptx-com-addin/engine/category/category_boundaries.h"

namespace kg::chart {

std::vector<double> band_gap_midpoints(std::span<const CategoryBand> bands) {
    std::vector<double> out;
    // Also keeps size() - 1 below from wrapping when there are no bands.
    if (bands.size() < 2) return out;
    out.reserve(bands.size() - 1);
    for (std::size_t i = 0; i + 1 < bands.size(); ++i)
        out.push_back((bands[i].start + bands[i].width + bands[i + 1].start) / 2);
    return out;
}

std::optional<BarValueSpan> bar_value_span(const BarRectMap& bars, bool horizontal, std::uint64_t series,
                                           std::uint64_t category, double value) {
    const auto it = bars.find({category, series});
    if (it == bars.end()) return std::nullopt;
    const Rect& r = it->second;
    // A rectangle no longer shows its sign, so the value decides which edge is the base: the
    // bottom or left for positive bars, the top or right for negative ones.
    const bool negative = value < 0;
    if (!horizontal) {
        const double centre = r.x + r.width / 2;
        return negative ? BarValueSpan{centre, r.y + r.height, r.y} : BarValueSpan{centre, r.y, r.y + r.height};
    }
    const double centre = r.y + r.height / 2;
    return negative ? BarValueSpan{centre, r.x, r.x + r.width} : BarValueSpan{centre, r.x + r.width, r.x};
}

}  // namespace kg::chart
