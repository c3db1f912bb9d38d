// The per-segment override objects, read once into one record, and the
// spreadsheet colours of the segments. Two things are taken from an override
// object: the fill colour and the segment's own stroke. Where each chart type
// keeps them:
//
//   chart type           fill colour (`color`)          own stroke
//   "mekko", "barMekko"  <chartType>.overrides[c][s]    <chartType>.overrides[c][s]
//   "waterfall"          bar.series[s].overrides[c]     waterfall.overrides[c][s],
//                                                       s "total" for a column total
//   any other            bar.series[s].overrides[c]     bar.series[s].overrides[c]
//
// The fill colour is a non-empty text, kept only for a segment of the chart
// (category and series in range) named by plain decimal keys, and only from a
// `bar.series` array. The own stroke is kept for every object entry, under its
// keys as written (`bar.series` may then also be an object keyed by the
// series), and looked up by the keys a segment's id uses.
//
//   spreadsheet   the text of `seriesDataColors[s + 1][c + 1]`, the colour a
//                 series takes from its spreadsheet cell
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"

namespace kg::chart {

// A segment's own stroke, as its readers take it.
struct SegmentOwnStroke {
    bool color_given = false;               // `stroke` present and not null
    std::optional<std::string> color;       // `stroke` when a text
    bool width_given = false;               // `strokeWidth` present and not null
    std::optional<double> width;            // `strokeWidth` when a number (px)
    std::optional<std::string> dash_array;  // `strokeDashArray` when a text
};

// What one segment's override object gives.
struct SegmentOverride {
    std::optional<std::string> color;       // the fill colour, when kept (see above)
    std::optional<SegmentOwnStroke> stroke;  // the own stroke, when the entry is an object
};

struct SegmentOverrides {
    // By the category key, then the series key ("total" for a waterfall
    // column total), as written.
    std::map<std::string, std::map<std::string, SegmentOverride, std::less<>>, std::less<>> by_category;
    std::map<std::pair<std::size_t, std::size_t>, std::string> spreadsheet;  // (category, series)

    // The own stroke of a segment by its keys; nothing given without one.
    const SegmentOwnStroke& stroke_at(std::string_view category, std::string_view series) const;
    // The fill colour override of a segment; null without one.
    const std::string* color_at(std::size_t category, std::size_t series) const;
    const std::string* spreadsheet_at(std::size_t category, std::size_t series) const;
    // How many segments have a fill colour override.
    std::size_t color_count_for_tests() const;
};

SegmentOverrides read_segment_overrides(const Json& document, std::string_view chart_type, std::size_t categories,
                                        std::size_t series);

}  // namespace kg::chart
