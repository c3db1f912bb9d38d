// The value label of a level line: which slot it stands in, its font, its
// text, and the secondary scale of a line bound to the secondary axis.
//
//   labelPositionIndex      slot (c = slot count)
//   0                       start edge (left of a vertical chart, top of a horizontal one)
//   c                       end edge (right or bottom)
//   0 < i < c               interior slot i (fractions truncated: 1.9 -> 1)
//   absent, not a number,   end edge, or the start edge when the primary
//   negative, above c       value axis stands on the right
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/model/annotation_options.h"

namespace kg::chart {

struct ChartLayout;
struct ValueScale;

struct ChartContext;

struct LevelLineSlot {
    enum class Kind : std::uint8_t { Edge, Interior };
    Kind kind = Kind::Edge;
    bool at_end = true;        // Edge: false for the start edge, true for the end edge
    std::uint64_t index = 0;   // Interior: the slot index

    static LevelLineSlot edge(bool at_end) { return {Kind::Edge, at_end, 0}; }
    static LevelLineSlot interior(std::uint64_t i) { return {Kind::Interior, false, i}; }
    bool is_edge() const { return kind == Kind::Edge; }

    friend bool operator==(const LevelLineSlot&, const LevelLineSlot&) = default;
};

// Label slots across the category axis: n x 2, or n x (visible series + 1) on
// vertical clustered and single charts; 0 without categories.
std::uint64_t level_line_slot_count(const ChartContext& context);

LevelLineSlot level_line_label_slot(const ChartContext& context, const LevelLineOptions& line);

// The label font: `labelFontSize` (points, default 10) and `labelFontFamily`,
// else `annotations.levelLines.fontFamily`, else "Arial".
std::pair<double, std::string> level_line_label_font(const ChartContext& context, const LevelLineOptions& line);

// The given secondary value axis scale (as the layout has it at this point)
// when the line's `rangeAxis` is "secondaryRange" and the chart has an enabled
// secondary axis (`enabled` the boolean true); null otherwise.
const AxisScale* secondary_scale_for_line(const ChartContext& context, const LevelLineOptions& line,
                                          const std::optional<AxisScale>& secondary);

// The settled secondary scale of a laid-out chart for the line, under the
// same conditions; null otherwise. Nothing is computed again.
const ValueScale* settled_secondary_scale_for_line(const ChartLayout& layout, const LevelLineOptions& line);

// The label text of `value`: through `labelNumberFormatSpec` when it is an
// object, else the secondary axis' number format for a line on it, else the
// primary value axis' `labels.numberFormat` as it stands. `on_secondary`:
// the line has a secondary scale (secondary_scale_for_line while laying out,
// the settled one after).
std::string level_line_label_text(const ChartContext& context, const LevelLineOptions& line, double value,
                                  bool on_secondary);

}  // namespace kg::chart
