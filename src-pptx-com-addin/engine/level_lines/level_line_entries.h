// The level lines of a chart document (`annotations.levelLines`, an object of
// entries keyed by id) as the layout, the shaded regions and the arrow
// anchors read them. A key whose value is not an object with a finite
// numeric `value` is no line; the shared `fontFamily` key is skipped that
// way. Entries come in key order, compared as bytes ("10" before "2").
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace kg::engine {

// (key, entry) borrowed from the document, which must outlive the list.
using LevelLineEntry = std::pair<std::string_view, const Json*>;

// The entries with a finite numeric `value`, in key order; empty when the
// value is not an object.
std::vector<LevelLineEntry> level_line_entries(const Json& level_lines);

// The entry's `value` (0 when not a number) clamped between a and b in
// either order: first the larger of the value and the lower bound, then the
// smaller of that and the upper bound, each passing over a NaN operand.
double clamped_level_line_value(const Json& entry, double a, double b);

// One level line as an anchor for shaded regions and arrows.
struct LevelLineAnchor {
    std::string key;
    std::string label;      // `label` when a text, else ""
    double value = 0;       // `value` as a number, 0 when not one
    bool on_secondary = false;  // the `axes` entry named by `axisPosition` has id "secondaryRange"

    friend bool operator==(const LevelLineAnchor&, const LevelLineAnchor&) = default;
};

// One anchor per entry, in the same order. `on_secondary` follows
// `axisPosition` (default "left"), not `rangeAxis`: the anchor reports the
// side the line was created for.
std::vector<LevelLineAnchor> collect_level_line_anchors(const std::vector<LevelLineEntry>& entries,
                                                        const Json& document);

}  // namespace kg::engine
