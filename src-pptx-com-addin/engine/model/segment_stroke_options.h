// The strokes that the per-series arrays give bar, Mekko and waterfall
// segments, and the bars' corner radius, read once. A segment's own
// per-point override comes first and stays in the document, read where the
// segment is drawn.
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
//
// A segment's own stroke (SegmentOwnStroke) is its per-point override:
//
//   chart type           object
//   "waterfall"          waterfall.overrides[c][s], s "total" for a column total
//   "mekko", "barMekko"  <chartType>.overrides[c][s]
//   any other            bar.series[s].overrides[c] (an array element, or
//                        the member named by the index)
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

// One segment's override, as its readers take it.
struct SegmentOwnStroke {
    bool color_given = false;               // `stroke` present and not null
    std::optional<std::string> color;       // `stroke` when a text
    bool width_given = false;               // `strokeWidth` present and not null
    std::optional<double> width;            // `strokeWidth` when a number (px)
    std::optional<std::string> dash_array;  // `strokeDashArray` when a text
};

struct SegmentOwnStrokes {
    // By the category index as text, then the series index as text or "total".
    std::map<std::string, std::map<std::string, SegmentOwnStroke, std::less<>>, std::less<>> by_category;

    // Nothing given when the segment has no override.
    const SegmentOwnStroke& at(std::string_view category, std::string_view series) const;
};

BarSegmentStrokes read_bar_segment_strokes(const Json& document);
SegmentOwnStrokes read_segment_own_strokes(const Json& document, std::string_view chart_type);
WaterfallSegmentStrokes read_waterfall_segment_strokes(const Json& document);

}  // namespace kg::chart
