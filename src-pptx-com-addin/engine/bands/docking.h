// The legend and the size key of bubble charts dock against a side of the
// canvas. When both ask for the same side they may share one band (legend at
// one end, size key at the other); when they do not fit side by side each
// takes its own band and adds its own parts to the side's padding.
//
// Along a side, blocks of one alignment form a run; runs are packed start,
// centre, end with the guide gap between blocks and runs:
//
//   min = g                       g = the canvas-edge gap (4 at 12 pt labels)
//   start = g (top, bottom) or a  [a, b] = the range along the side
//   centre = (a + max(a, b)) / 2  end = max(a, b)
//   max = canvas extent along the side - g
//
// A band is as deep as its deepest block (size across + edge gap + inner
// gap); each block is centred in it after its edge gap.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/geometry/side.h"

namespace kg::chart {

struct ChartContext;
struct EdgeBand;

enum class DockAlignment : std::uint8_t { Start = 0, Center = 1, End = 2 };
enum class DockKind : std::uint8_t { Legend = 0, SizeKey = 1, None = 2 };

struct DockedBlock {
    double size_along = 0;
    double size_across = 0;
    double edge_gap = 0;
    double inner_gap = 0;
    double across_offset = 0;  // set by placement: from the band's outer edge
    double class_span = 0;     // set by placement: length of its alignment's run
    double offset_along = 0;   // set by placement: from the start of that run
    DockAlignment alignment = DockAlignment::Start;
    DockKind kind = DockKind::Legend;

    friend bool operator==(const DockedBlock&, const DockedBlock&) = default;
};

struct DockGeometry {
    double min = 0, max = 0, start = 0, center = 0, end = 0, gap = 0;
};

struct DockBand {
    std::vector<DockedBlock> blocks;
    double depth = 0;
};

// Alignment from a position text by its ending: "...Center" centre,
// "...Left" and "...Top" start, anything else end.
DockAlignment dock_alignment_of(std::string_view position);

// Whether a block of kind `a` docks before one of kind `b`: by
// `legend.dockOrder` (default 0) and `sizeKey.dockOrder` (default 1), numbers
// compared in the total order of doubles.
bool dock_order_less(const ChartContext& context, DockKind a, DockKind b);

// The blocks docked on a side, in dock order: the legend when its position
// starts with the side, the size key (given its laid-out (width, height))
// when the chart has scatter series (a category or more) and docks on the
// side (`size_key_dock_side`). The edge bands take their block order from here.
std::vector<DockedBlock> docked_blocks_on_side(const ChartContext& context, Side side,
                                               std::optional<std::pair<double, double>> size_key);

// The blocks ordered by dock_order_less, blocks of equal order kept as given.
std::vector<DockedBlock> dock_order_blocks(std::vector<DockedBlock> blocks, const ChartContext& context);

DockGeometry dock_geometry(const ChartContext& context, Side side, double a, double b);

// Bands in order; a later block joins the last band when every run still
// fits between min and max with the gap between runs (1e-6 tolerance).
std::vector<DockBand> pack_docked_blocks(std::span<const DockedBlock> blocks, const DockGeometry& geometry);

// Block i placed among the band's blocks: across offset centring it on the
// widest extent across (size across + edge gap + inner gap) after its edge
// gap; class span = the along sizes of its alignment with the gaps between
// them; offset along = the along sizes and gaps of that alignment before it.
DockedBlock place_docked_block(std::span<const DockedBlock> blocks, std::size_t i, double gap, double widest);

// Places every block of the band; returns the band's depth (the widest extent).
double place_dock_band(std::vector<DockedBlock>& blocks, double gap);

// The first band holding two or more blocks, placed; none when the side has
// fewer than two blocks or each band holds one.
std::optional<DockBand> dock_legend_blocks(const ChartContext& context, Side side, double a, double b,
                                           std::optional<std::pair<double, double>> size_key);

struct DockPlacement {
    double position_across = 0;  // from the side's canvas edge
    DockedBlock block;           // kind None: not in a shared band
};

// Where a block of a shared band sits once the paddings are known: the band
// along the plot's extent on that side, the side's "guides:<side>:0" part.
DockPlacement dock_guide_position(const ChartContext& context, const Rect& plot, const EdgeBand& side_padding,
                                  Side side, DockKind kind,
                                  std::optional<std::pair<double, double>> size_key);

}  // namespace kg::chart
