/*
 * Turns the size key's measured block and the chart's paddings into one box on the canvas. The
 * side comes from the key's options, and the docking is asked for a slot there; without a slot,
 * the side's padding part and the position's suffix decide, and without a side, the fractions of
 * the plot frame do. Each branch sets only the top-left corner, and the final step then limits it
 * to the canvas unless the key may float outside.
 */
#include "src-pptx-com-addin/engine/size_key/size_key_placement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"
#include "src-pptx-com-addin/engine/bands/docking.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/size_key/size_key_block.h"

namespace kg::chart {

namespace {

// The distance of the "sizeKey" part from a side's canvas edge; 0 without one.
double size_key_part_distance(const ChartPaddings& paddings, Side side) {
    const BandSpan* span = band_span(paddings.bands[side], "sizeKey");
    return span ? span->start : 0.0;
}

// Upper bound first, then the lower: a key larger than the room sits at lo.
double keep_size_key_inside(double v, double lo, double hi) { return std::fmax(std::fmin(v, hi), lo); }

}  // namespace

double size_key_canvas_edge_gap(const ChartContext& context) { return axis_label_edge_margin(context); }

std::optional<Rect> layout_size_key(const text::TextMetrics& metrics, const ChartPaddings& paddings) {
    // Must stay ahead of the dereference of the context below; a missing context gives no box,
    // like a missing block.
    if (!metrics.context) return std::nullopt;
    const std::optional<SizeKeyBlock> block = layout_size_key_block(metrics);
    if (!block) return std::nullopt;
    const ChartContext& context = *metrics.context;
    const double kw = block->width;
    const double kh = block->height;
    const SizeKeyOptions& key = context.model.size_key;
    const std::optional<Side> dock = size_key_dock_side(key);  // none: free
    const std::string pos = key.position.value_or("topLeft");
    const double fx = paddings.plot_left, fy = paddings.plot_top;
    const double fw = paddings.plot_width, fh = paddings.plot_height;
    const double cw = context.model.canvas_width, ch = context.model.canvas_height;
    const double g = size_key_canvas_edge_gap(context);

    double x = 0, y = 0;
    const Rect plot{fx, fy, fw, fh};
    // With the kind preset to None, a key that has no side skips the slot branch and falls through
    // to the ones below.
    DockPlacement slot;
    slot.block.kind = DockKind::None;
    if (dock)
        slot = dock_guide_position(context, plot, paddings.bands[*dock], *dock, DockKind::SizeKey,
                                   std::pair{kw, kh});
    if (slot.block.kind == DockKind::SizeKey) {
        const double t = slot.position_across;
        const double n = slot.block.class_span;
        const double o = slot.block.offset_along;
        const DockAlignment a = slot.block.alignment;
        // A slot fixes the distance across the side, while the alignment places the whole run of
        // length n and o shifts the key within it. Centred on a plot with top 20 and height 200, a
        // run of 80 and an offset of 10 give y = 20 + 100 - 40 + 10 = 90.
        if (dock == Side::Left || dock == Side::Right) {
            x = dock == Side::Left ? t : cw - t - kw;
            y = a == DockAlignment::Start ? fy + o : a == DockAlignment::Center ? fy + fh / 2 - n / 2 + o : fy + fh - n + o;
        } else {
            y = dock == Side::Top ? t : ch - t - kh;
            // Start counts from the canvas edge gap here, not from the plot's left, whereas the
            // vertical case starts at the plot's top.
            x = a == DockAlignment::Start ? g + o : a == DockAlignment::Center ? fx + fw / 2 - n / 2 + o : fx + fw - n + o;
        }
    } else if (dock == Side::Top || dock == Side::Bottom) {
        if (pos.size() >= 6 && pos.ends_with("Center")) x = fx + fw / 2 - kw / 2;
        else if (pos.size() >= 5 && pos.ends_with("Right")) x = fx + fw - kw;
        else x = g;
        y = dock == Side::Top ? size_key_part_distance(paddings, Side::Top)
                              : ch - size_key_part_distance(paddings, Side::Bottom);
    } else if (!dock) {
        // The fractions place the key's top-left corner, not its centre, and are not limited to
        // 0..1 here.
        x = fx + fw * key.free_x.value_or(0.0);
        y = fy + fh * key.free_y.value_or(0.0);
    } else {
        x = dock == Side::Left ? size_key_part_distance(paddings, Side::Left)
                               : cw - size_key_part_distance(paddings, Side::Right);
        if (pos.size() < 3) y = fy + fh - kh;
        else if (pos.ends_with("Top")) y = fy;
        else if (pos.size() >= 6 && pos.ends_with("Center")) y = fy + fh / 2 - kh / 2;
        else y = fy + fh - kh;
    }

    if (pos == "free" && key.outside_chart) return Rect{x, y, kw, kh};
    // On a canvas 600 wide with a gap of 4, a key 100 wide keeps x within 4..496. At 598 wide the
    // upper limit is -2, so x becomes 4.
    return Rect{keep_size_key_inside(x, g, cw - kw - g), keep_size_key_inside(y, g, ch - kh - g), kw, kh};
}

}  // namespace kg::chart
