// Fill colour and stroke (colour, width, dash pattern) of the segments of
// bar-family charts: stored per segment, and moved to the series level
// (legend colours or the per-series stroke arrays) as soon as every drawn
// segment of a series carries the same value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

enum class SegmentStyleKind : std::uint8_t { Bar, Combo, Mekko, Waterfall };

struct SegmentStyleTarget {
    SegmentStyleKind kind = SegmentStyleKind::Bar;
    std::string type_key;  // "mekko" or "barMekko" for Mekko charts
};

// By "chartType": the stacked, clustered and 100 % bar charts, combo,
// mekko, barMekko and waterfall; none for every other chart.
std::optional<SegmentStyleTarget> segment_style_target(const Json& document);

// "<series>-<point>" split at the last "-": the series "total" or an index
// (kept as text), the point an index; none when either part does not read.
struct SegmentKey {
    std::string series;
    std::uint64_t point = 0;
};
std::optional<SegmentKey> parse_segment_key(std::string_view key);

// The segment keys of selected overlay elements: a drawn segment's id
// ("segment-<series>-<point>") gives the text after "segment-"; other keys
// are kept as they are.
std::vector<std::string> segment_keys_of_selection(const std::vector<std::string>& keys);

// Whether a selected segment has its own colour (mode 0) or stroke (mode 1).
bool segment_style_overridden(const Json& document, const std::vector<std::string>& keys, int mode);

// The points a series draws: cells that hold numbers (for waterfall charts
// no total column and no zero); the total series of a waterfall chart draws
// its total columns.
std::vector<std::uint64_t> series_point_indices(const Json& document, const SegmentStyleTarget& target,
                                                std::string_view series, std::uint64_t category_count);

// "color", "stroke", "strokeStyle" ("width|dash"), "resetColor" and
// "resetStroke" on the selected segments as one composite replacing the
// changed top-level keys ("bar", "waterfall", "mekko", "barMekko",
// "legend"); none when the chart has no segment styles, no key reads, the
// action or value does not apply or nothing changes.
std::optional<EditCommand> series_stroke_style_command(const Json& document, const std::vector<std::string>& keys,
                                                       std::uint64_t category_count, std::string_view action_id,
                                                       const Json& value);

}  // namespace kg::addin
