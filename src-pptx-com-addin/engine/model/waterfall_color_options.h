// The colours of a waterfall's bars (`waterfall`), read once:
//
//   key                              field             when absent (at the use)
//   totalBarColor                    total_bar_color   "#808080"
//   overrides.<c>.total.color        total_overrides   totalBarColor
//   overrides.<c>.<s>.color          segment_overrides `legend.colors[s]`, else the palette
//
// A colour counts when it is a text other than "" and "spreadsheet". A total
// override that is a text decides even when it does not count (the bar is
// then "#808080"), so it is kept as none. Keys are the column and series
// indexes as written (matched against their decimal text).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/legend_options.h"

namespace kg::chart {

struct WaterfallColorOptions {
    std::optional<std::string> total_bar_color;
    // By column key: the override's colour, none when the text does not count.
    std::map<std::string, std::optional<std::string>, std::less<>> total_overrides;
    // By (column key, series key): the colours that count.
    std::map<std::pair<std::string, std::string>, std::string> segment_overrides;
};

WaterfallColorOptions read_waterfall_color_options(const Json& document);

// Colour of column i's total bar: its override, else `totalBarColor`;
// "#808080" when neither counts.
std::string waterfall_bar_color(const WaterfallColorOptions& colors, std::size_t column);

// Colour of series s in column i: the segment override, else
// `legend.colors[s]` when a non-empty text, else the series palette entry
// s mod 8.
std::string waterfall_segment_color(const WaterfallColorOptions& colors, const LegendOptions& legend,
                                    std::size_t column, std::size_t series);

}  // namespace kg::chart
