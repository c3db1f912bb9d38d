/*
 * Clamps a level into a value range and copies the level lines into anchors, without reading any
 * layout state.
 */
#include "src-pptx-com-addin/engine/level_lines/level_line_entries.h"

#include "base/numbers.h"

namespace kg::chart {

double clamped_level_line_value(const LevelLineOptions& line, double a, double b) {
    // Sorting the bounds first makes a reversed range work: 12 between 10 and 0 gives 10.
    const double lower = nan_min(a, b);
    const double upper = nan_max(a, b);
    return nan_min(nan_max(line.value, lower), upper);
}

std::vector<LevelLineAnchor> collect_level_line_anchors(const std::vector<LevelLineOptions>& lines) {
    std::vector<LevelLineAnchor> out;
    out.reserve(lines.size());
    for (const LevelLineOptions& line : lines)
        out.push_back({line.key, line.label.value_or(""), line.value, line.axis_position_secondary});
    return out;
}

}  // namespace kg::chart
