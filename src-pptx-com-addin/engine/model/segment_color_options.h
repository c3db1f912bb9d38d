// The colours given to single bar segments, read once:
//
//   override      a non-empty text at `mekko.overrides.<c>.<s>.color` (Mekko),
//                 `barMekko.overrides.<c>.<s>.color` (bar-Mekko), else
//                 `bar.series[s].overrides.<c>.color`
//   spreadsheet   the text of `seriesDataColors[s + 1][c + 1]`, the colour a
//                 series takes from its spreadsheet cell
//
// Keys are the indexes as decimal text (no sign or padding). Only the
// segments of the chart's series and categories are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/json.h"

namespace kg::chart {

enum class SegmentOverrideSource : std::uint8_t { Bar, Mekko, BarMekko };

struct SegmentColorOptions {
    std::map<std::pair<std::size_t, std::size_t>, std::string> overrides;    // (category, series)
    std::map<std::pair<std::size_t, std::size_t>, std::string> spreadsheet;  // (category, series)

    const std::string* override_at(std::size_t category, std::size_t series) const;
    const std::string* spreadsheet_at(std::size_t category, std::size_t series) const;
};

SegmentColorOptions read_segment_color_options(const Json& document, SegmentOverrideSource source,
                                               std::size_t categories, std::size_t series);

}  // namespace kg::chart
