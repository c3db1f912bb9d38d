/*
 * Lays out the legend and the size key when both dock on one side of the chart. The blocks of a
 * side are collected in dock order and packed into rows, where a row holds as many as fit along
 * the side; the first row with two or more is then given its depth and the offsets of its blocks.
 * Sizes are kept as along and across the side, so the same arithmetic serves all four sides. The
 * final lookup adds a block's offset to the start of the row's entry in the side's band, so that
 * entry must have been built before.
 */
#include "src-pptx-com-addin/engine/bands/docking.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

// Slack for rounding in the summed sizes and gaps, so that a row which exactly fills its room is
// not split.
constexpr double kTolerance = 0.000001;

bool vertical_side(Side side) { return side == Side::Left || side == Side::Right; }

// Takes the size from the same sources in the same order as legend_extent in the band parts; if
// they differed, a row would be packed for another legend size than the bands list.
std::pair<double, double> legend_box(const ChartContext& context) {
    const ChartTextBoxes& regions = context.text_boxes;
    if (regions.legend_size) return *regions.legend_size;
    if (regions.legend) return {regions.legend->width, regions.legend->height};
    return {0, 0};
}

// An unset or non-finite order falls back to 0 for the legend and 1 for the size key, so the
// legend comes first by default. A size key with order -1 goes ahead of it.
double dock_order_value(const ChartContext& context, DockKind kind) {
    const bool legend = kind == DockKind::Legend;
    const std::optional<double> value = legend ? context.model.legend.dock_order : context.model.size_key.dock_order;
    if (!value || !std::isfinite(*value)) return legend ? 0.0 : 1.0;
    return *value;
}

// The stretch along the side taken by the blocks of one alignment, laid end to end with gaps
// between them.
struct Run {
    double begin = 0;
    double end = 0;
};

// The runs of the present alignments, in the order start, centre, end.
std::vector<Run> runs_of(std::span<const DockedBlock> blocks, const DockGeometry& g) {
    std::vector<Run> runs;
    for (DockAlignment alignment : {DockAlignment::Start, DockAlignment::Center, DockAlignment::End}) {
        double sum = 0;
        std::size_t count = 0;
        for (const DockedBlock& b : blocks)
            if (b.alignment == alignment) {
                sum += b.size_along;
                ++count;
            }
        // Skipping an empty alignment also keeps the unsigned count - 1 below from wrapping
        // around.
        if (count == 0) continue;
        // Two blocks of 100 and 50 with a gap of 8 span 158: from a start of 10 they run 10 to
        // 168, around a centre of 300 they run 221 to 379, and against an end of 600 they run 442
        // to 600.
        const double span = static_cast<double>(count - 1) * g.gap + sum;
        const double begin = alignment == DockAlignment::Start    ? g.start
                             : alignment == DockAlignment::Center ? g.center - span / 2
                                                                  : g.end - span;
        runs.push_back({begin, begin + span});
    }
    return runs;
}

// Relies on the start, centre, end order of runs_of: only the first run is held against the
// minimum and the last against the maximum, and neighbours must keep a full gap. The negated
// comparisons make a NaN count as not fitting.
bool runs_fit(const std::vector<Run>& runs, const DockGeometry& g) {
    if (runs.empty()) return true;
    if (!(runs.front().begin >= g.min - kTolerance)) return false;
    if (!(runs.back().end <= g.max + kTolerance)) return false;
    for (std::size_t i = 1; i < runs.size(); ++i)
        if (!(runs[i].begin >= runs[i - 1].end + g.gap - kTolerance)) return false;
    return true;
}

}  // namespace

// The suffixes are case-sensitive and whatever matches none is End: "topLeft" and "leftTop" give
// Start, "topRight", "rightBottom" and a plain "top" give End.
DockAlignment dock_alignment_of(std::string_view position) {
    if (position.size() >= 6 && position.ends_with("Center")) return DockAlignment::Center;
    if (position.size() >= 4 && position.ends_with("Left")) return DockAlignment::Start;
    if (position.ends_with("Top")) return DockAlignment::Start;
    return DockAlignment::End;
}

bool dock_order_less(const ChartContext& context, DockKind a, DockKind b) {
    return total_order_less(dock_order_value(context, a), dock_order_value(context, b));
}

std::vector<DockedBlock> docked_blocks_on_side(const ChartContext& context, Side side,
                                               std::optional<std::pair<double, double>> size_key) {
    std::vector<DockedBlock> blocks;
    const bool vertical = vertical_side(side);
    const std::string legend_position = legend_visible(context);
    if (legend_position.starts_with(side_name(side))) {
        const auto [w, h] = legend_box(context);
        DockedBlock block;
        // Along a left or right side the height runs along: a legend 120 wide and 40 high is 40
        // along and 120 across there, and the reverse at the top and bottom.
        block.size_along = vertical ? h : w;
        block.size_across = vertical ? w : h;
        block.edge_gap = legend_spacing(context, SpacingSide::Edge);
        block.inner_gap = legend_spacing(context, SpacingSide::Inner);
        block.alignment = dock_alignment_of(legend_position);
        block.kind = DockKind::Legend;
        blocks.push_back(block);
    }
    // The default must stay in step with size_key_dock_side, which docks a key without a position
    // at the top.
    const std::string_view key_position =
        context.model.size_key.position ? std::string_view(*context.model.size_key.position) : "topLeft";
    const bool scatter_series = context.model.scatter_series && !context.model.scatter_series->categories.empty();
    if (scatter_series && size_key && size_key_dock_side(context.model.size_key) == side) {
        const auto [edge, inner] = size_key_spacing(context, side);
        DockedBlock block;
        block.size_along = vertical ? size_key->second : size_key->first;
        block.size_across = vertical ? size_key->first : size_key->second;
        block.edge_gap = edge;
        block.inner_gap = inner;
        block.alignment = dock_alignment_of(key_position);
        block.kind = DockKind::SizeKey;
        blocks.push_back(block);
    }
    return dock_order_blocks(std::move(blocks), context);
}

std::vector<DockedBlock> dock_order_blocks(std::vector<DockedBlock> blocks, const ChartContext& context) {
    // The sort is stable, so blocks of equal order keep the order they came in;
    // docked_blocks_on_side adds the legend first.
    std::stable_sort(blocks.begin(), blocks.end(), [&](const DockedBlock& x, const DockedBlock& y) {
        return dock_order_less(context, x.kind, y.kind);
    });
    return blocks;
}

DockGeometry dock_geometry(const ChartContext& context, Side side, double a, double b) {
    const double g = axis_label_edge_margin(context);
    const std::optional<double> legend_font = context.model.legend.font_size;
    const bool horizontal_side = !vertical_side(side);
    const double extent = horizontal_side ? context.model.canvas_width : context.model.canvas_height;
    DockGeometry geometry;
    // The limits come from the canvas less its margin, not from the plot, so a row may reach past
    // the plot's ends.
    geometry.min = g;
    geometry.max = extent - g;
    geometry.start = horizontal_side ? g : a;
    // The larger of a and b keeps the range from turning inside out: 60 and 560 give a centre of
    // 310 and an end of 560, while 60 and 40 give 60 for both.
    geometry.center = (a + std::max(a, b)) / 2;
    geometry.end = std::max(a, b);
    geometry.gap = (legend_font && *legend_font > 0) ? spacing_for_key(SpacingToken::GuideGap, *legend_font)
                                                     : spacing_for_key(SpacingToken::GuideGap, std::nullopt);
    return geometry;
}

// Greedy: a block is tried only in the last row, so dock order holds across rows. A block that
// opens a row is not tested, so one too long for the side still gets a row. The depth stays 0
// until place_dock_band.
std::vector<DockBand> pack_docked_blocks(std::span<const DockedBlock> blocks, const DockGeometry& geometry) {
    std::vector<DockBand> bands;
    for (const DockedBlock& block : blocks) {
        if (!bands.empty()) {
            // Tried on a copy, so a block that does not fit leaves the row as it was.
            std::vector<DockedBlock> trial = bands.back().blocks;
            trial.push_back(block);
            if (runs_fit(runs_of(trial, geometry), geometry)) {
                bands.back().blocks = std::move(trial);
                continue;
            }
        }
        bands.push_back(DockBand{{block}, 0});
    }
    return bands;
}

DockedBlock place_docked_block(std::span<const DockedBlock> blocks, std::size_t i, double gap, double widest) {
    DockedBlock block = blocks[i];
    // Centres the block with both its gaps in the row's depth, then steps over the edge gap: with
    // a depth of 100, gaps of 10 and a size of 60, the offset is 20 / 2 + 10 = 20.
    block.across_offset = (widest - (block.edge_gap + block.size_across + block.inner_gap)) / 2 + block.edge_gap;
    double sum = 0;
    std::size_t count = 0;
    double before = 0;
    for (std::size_t j = 0; j < blocks.size(); ++j) {
        if (blocks[j].alignment != block.alignment) continue;
        sum += blocks[j].size_along;
        ++count;
        if (j < i) before += blocks[j].size_along + gap;
    }
    // The block itself is counted, so count is at least 1. The span and the offset cover only
    // blocks of its own alignment, as each alignment forms a run of its own.
    block.class_span = static_cast<double>(count - 1) * gap + sum;
    block.offset_along = before;
    return block;
}

double place_dock_band(std::vector<DockedBlock>& blocks, double gap) {
    double depth = 0;
    // The depth has to be known before any block is placed, since each is centred in it.
    for (const DockedBlock& b : blocks) depth = std::max(depth, b.size_across + b.edge_gap + b.inner_gap);
    std::vector<DockedBlock> placed;
    placed.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) placed.push_back(place_docked_block(blocks, i, gap, depth));
    blocks = std::move(placed);
    return depth;
}

std::optional<DockBand> dock_legend_blocks(const ChartContext& context, Side side, double a, double b,
                                           std::optional<std::pair<double, double>> size_key) {
    const std::vector<DockedBlock> blocks = docked_blocks_on_side(context, side, size_key);
    if (blocks.size() < 2) return std::nullopt;
    const DockGeometry geometry = dock_geometry(context, side, a, b);
    for (DockBand& band : pack_docked_blocks(blocks, geometry)) {
        // Rows of a single block are passed over; only the row returned gets its depth and
        // offsets.
        if (band.blocks.size() < 2) continue;
        band.depth = place_dock_band(band.blocks, geometry.gap);
        return band;
    }
    return std::nullopt;
}

DockPlacement dock_guide_position(const ChartContext& context, const Rect& plot, const EdgeBand& side_padding,
                                  Side side, DockKind kind,
                                  std::optional<std::pair<double, double>> size_key) {
    // Returned whenever the block has no place in a shared row; its kind None tells the caller so.
    DockPlacement none;
    none.block.kind = DockKind::None;
    const bool vertical = vertical_side(side);
    const double a = vertical ? plot.y : plot.x;
    const double b = vertical ? plot.y + plot.height : plot.x + plot.width;
    const std::optional<DockBand> band = dock_legend_blocks(context, side, a, b, size_key);
    if (!band) return none;
    const auto block = std::find_if(band->blocks.begin(), band->blocks.end(),
                                    [&](const DockedBlock& x) { return x.kind == kind; });
    if (block == band->blocks.end()) return none;
    const std::string name = "guides:" + std::string(side_name(side)) + ":0";
    const auto entry = side_padding.entries.find(name);
    if (entry == side_padding.entries.end()) return none;
    // An entry starting at 12 and an across offset of 20 put the block at 32.
    return DockPlacement{entry->second.start + block->across_offset, *block};
}

}  // namespace kg::chart
