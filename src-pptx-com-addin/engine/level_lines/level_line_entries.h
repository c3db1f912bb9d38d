// The level lines of a chart (`ChartModel::annotations.level_lines`, in key
// order) as the layout, the shaded regions and the arrow anchors read them.
#pragma once

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/model/annotation_options.h"

namespace kg::chart {

// The line's value clamped between a and b in either order: first the
// larger of the value and the lower bound, then the smaller of that and the
// upper bound, each passing over a NaN operand.
double clamped_level_line_value(const LevelLineOptions& line, double a, double b);

// One level line as an anchor for shaded regions and arrows.
struct LevelLineAnchor {
    std::string key;
    std::string label;      // `label` when a text, else ""
    double value = 0;
    bool on_secondary = false;  // the `axes` entry named by `axisPosition` has id "secondaryRange"

    friend bool operator==(const LevelLineAnchor&, const LevelLineAnchor&) = default;
};

// One anchor per line, in the same order. `on_secondary` follows
// `axisPosition` (default "left"), not `rangeAxis`: the anchor reports the
// side the line was created for.
std::vector<LevelLineAnchor> collect_level_line_anchors(const std::vector<LevelLineOptions>& lines);

}  // namespace kg::chart
