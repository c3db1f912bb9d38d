// The strokes that the per-series arrays give bar, Mekko and waterfall
// segments, and the bars' corner radius, read once. A segment's own
// per-point override comes first (`SegmentOverrides`, segment_overrides.h).
//
//   bar.seriesStrokes            an array: entry s when a text, no stroke for
//                                another value, "#ffffff" past its end;
//                                "#ffffff" when not an array
//   bar.seriesStrokeWidths       entry s when a number, else 1 px
//   bar.seriesStrokeDashArrays   entry s when a text
//   bar.cornerRadius             a number, else 0
//   waterfall.seriesStrokes      an array, or an object keyed by the series
//   waterfall.seriesStrokeWidths index and "total": an entry that is there
//                                (null included) gives its text (no stroke
//                                for another value) or its number (else
//                                1 px); without an entry "#ffffff" and 0.5 px
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::chart {

struct BarSegmentStrokes {
    std::optional<std::vector<std::optional<std::string>>> colors;  // `seriesStrokes` when an array
    std::vector<std::optional<double>> widths;                      // `seriesStrokeWidths`
    std::vector<std::optional<std::string>> dash_arrays;            // `seriesStrokeDashArrays`
    std::optional<double> corner_radius;                            // `cornerRadius` when a number (px)

    // The colour of series s without its own: set (possibly unusable) or
    // none for no stroke.
    std::optional<std::string> color(std::size_t series) const;
};

// Entries keyed by the series index as text or "total".
struct WaterfallSegmentStrokes {
    std::map<std::string, std::optional<std::string>, std::less<>> colors;  // `seriesStrokes`
    std::map<std::string, std::optional<double>, std::less<>> widths;       // `seriesStrokeWidths`
};

BarSegmentStrokes read_bar_segment_strokes(const Json& document);
WaterfallSegmentStrokes read_waterfall_segment_strokes(const Json& document);

}  // namespace kg::chart
