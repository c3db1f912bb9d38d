// The strokes that the per-series arrays give bar, Mekko and waterfall
// segments, and the bars' corner radius, read once. A segment's own
// per-point override comes first (`SegmentOverrides`, segment_overrides.h).
//
// Every per-series list is an array by series or an object keyed by the
// series index (and "total" for a waterfall's total series), read through
// series_entry_value.
//
//   bar.seriesStrokes            entry s when a text, no stroke for another
//                                value, "#ffffff" without an entry
//   bar.seriesStrokeWidths       entry s when a number, else 1 px
//   bar.seriesStrokeDashArrays   entry s when a text
//   bar.cornerRadius             a number, else 0
//   waterfall.seriesStrokes      an entry that is there (null included)
//   waterfall.seriesStrokeWidths gives its text (no stroke for another value)
//                                or its number (else 1 px); without an entry
//                                "#ffffff" and 0.5 px
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/option_lists.h"

namespace kg::chart {

struct BarSegmentStrokes {
    std::vector<SeriesOptionEntry<std::string>> colors;       // `seriesStrokes`
    std::vector<SeriesOptionEntry<double>> widths;            // `seriesStrokeWidths`
    std::vector<SeriesOptionEntry<std::string>> dash_arrays;  // `seriesStrokeDashArrays`
    std::optional<double> corner_radius;                // `cornerRadius` when a number (px)

    // The colour of series s without its own: set (possibly unusable) or
    // none for no stroke.
    std::optional<std::string> color(std::size_t series) const;
};

// Entries keyed by the series index as text or "total".
struct WaterfallSegmentStrokes {
    std::map<std::string, std::optional<std::string>, std::less<>> colors;  // `seriesStrokes`
    std::map<std::string, std::optional<double>, std::less<>> widths;       // `seriesStrokeWidths`
};

// For series 0 .. series_count - 1 (and a waterfall's total series).
BarSegmentStrokes read_bar_segment_strokes(const Json& document, std::size_t series_count);
WaterfallSegmentStrokes read_waterfall_segment_strokes(const Json& document, std::size_t series_count);

}  // namespace kg::chart
