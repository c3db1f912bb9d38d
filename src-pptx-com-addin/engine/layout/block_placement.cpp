#include "src-pptx-com-addin/engine/layout/block_placement.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/layout/label_space_requests.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

double span_start(const EdgeBand& band, std::string_view name) {
    const BandSpan* span = band_span(band, name);
    return span ? span->start : 0.0;
}

// A part of a band that is a gap between texts, or the chart padding at
// the plot's edge, which a block above the plot may reach into as it did
// before the band was fitted.
bool gap_part(std::string_view name) {
    return name.ends_with("Padding") || name.ends_with("Offset") || name.ends_with("OffsetIfNoTitle");
}

// The height of a title block's box above the plot, whose text starts at
// its part's start: its measured box, or, where the band was fitted into a
// canvas too short for it, the box of the room down to the next part that
// holds a text (a block, a legend) or the plot (the gaps after the block
// are its room too), so that it stands on neither the block after it nor
// the plot, and never below the top of the value labels beside the plot
// (`label_reach` above it): they stand where their ticks are, while the
// totals and data labels over the plot keep off the block. Its lines are
// cut to that room when drawn.
// `yielded` names a block whose room is taken as a gap too.
double top_block_height(const EdgeBand& band, std::string_view name, double box_height, double padding,
                        double label_reach, std::string_view yielded = {}) {
    const BandSpan* own = band_span(band, name);
    if (!own) return box_height;
    double end = band.total;
    bool after = false;
    for (const BandPart& part : band.parts) {
        if (part.name == name) {
            after = true;
            continue;
        }
        if (!after || gap_part(part.name) || !part.counts || part.name == yielded) continue;
        if (const BandSpan* next = band_span(band, part.name)) end = next->start;
        break;
    }
    end = std::min(end, band.total - label_reach);
    return std::clamp(end - own->start + padding, 0.0, box_height);
}

// How far the top value labels beside the plot that stand under the span
// x0..x1 reach above it (0 for none). A left axis' labels end their label
// offset away from the plot, where they are drawn (a band fitted into a
// narrow canvas keeps the gap less room than that, so its span would put
// them farther from the title than they stand); its top label is as wide as
// it is drawn (the widest label, which the part is sized by, may stand lower
// down and never reach a block above the plot); a right axis' likewise.
// Horizontal charts have their value labels under the plot. Labels the
// drawing leaves out (their part counts nothing) reach nowhere.
double top_value_label_reach(const BandState& state, const PlotEdges& edges, double x0, double x1) {
    const ChartContext& context = *state.context;
    if (context.model.horizontal) return 0;
    const MeasureWidth measure = [&state](std::string_view text, double size_px, std::string_view family) {
        return state.metrics.measure_width(text, size_px, family);
    };
    const auto top_width = [&](Side side, const BandSpan& span) {
        const double w = value_axis_top_label_width(context, context.model.axes.sides[side], state.value_scale(),
                                                    state.secondary_scale, measure);
        return std::fmin(w, span.size);
    };
    const auto offset = [&](Side side) {
        const AxisOptions& axis = context.model.axes.sides[side];
        return axis_label_offset(axis.labels, axis.visible_tick_marks());
    };
    const Rect& plot = edges.plot;
    double reach = 0;
    if (const BandSpan* span = counted_band_span(edges.bands.left, "leftLabel")) {
        const double end = plot.x - offset(Side::Left);
        if (x0 < end && end - top_width(Side::Left, *span) < x1)
            reach = std::max(reach, value_axis_top_label_reach(context.model.axes.sides[Side::Left]));
    }
    if (const BandSpan* span = counted_band_span(edges.bands.right, "rightLabel")) {
        const double start = plot.x + plot.width + offset(Side::Right);
        if (start < x1 && x0 < start + top_width(Side::Right, *span))
            reach = std::max(reach, value_axis_top_label_reach(context.model.axes.sides[Side::Right]));
    }
    return reach;
}

// Upper bound first, then the lower: a block wider than the room sits at lo.
double clamp_upper_first(double v, double lo, double hi) { return std::max(std::min(v, hi), lo); }

std::optional<Rect> docked_legend(const BandState& state, const PlotEdges& edges, Side side, double lw, double lh,
                                  double bp) {
    if (!state.hooks.legend_dock_guide) return std::nullopt;
    const std::optional<DockGuide> guide = state.hooks.legend_dock_guide(side);
    if (!guide) return std::nullopt;
    const Rect& plot = edges.plot;
    const double W = state.context->model.canvas_width;
    const double H = state.context->model.canvas_height;
    const double L = guide->row_length;
    double x = 0, y = 0;
    if (side == Side::Top || side == Side::Bottom) {
        y = side == Side::Top ? guide->distance : H - guide->distance - lh;
        const double a = guide->alignment == RowAlignment::Start    ? bp
                         : guide->alignment == RowAlignment::Centre ? plot.x + plot.width / 2 - L / 2
                                                                    : plot.x + plot.width - L;
        x = guide->offset + a - 5;
    } else {
        x = side == Side::Left ? guide->distance - 5 : W - guide->distance - lw - 5;
        const double b = guide->alignment == RowAlignment::Start    ? plot.y
                         : guide->alignment == RowAlignment::Centre ? plot.y + plot.height / 2 - L / 2
                                                                    : plot.y + plot.height - L;
        y = guide->offset + b;
    }
    return Rect{x, y - 5, 0, 0};
}

std::optional<Rect> positioned_legend(const BandState& state, const PlotEdges& edges, std::string_view p,
                                           double lw, double lh, double bp) {
    const Rect& plot = edges.plot;
    const double W = state.context->model.canvas_width;
    const double H = state.context->model.canvas_height;
    double x = 0, y = 0;
    if (p.starts_with("left") || p.starts_with("right")) {
        const bool left = p.starts_with("left");
        const double s = span_start(left ? edges.bands.left : edges.bands.right, "legend");
        x = std::max(0.0, (left ? s : W - s - lw) - 5);
        y = p.ends_with("Top")      ? plot.y
            : p.ends_with("Center") ? plot.y + (plot.height - lh) / 2
                                    : plot.y + plot.height - lh;
    } else if (p.starts_with("top") || p.starts_with("bottom")) {
        const bool top = p.starts_with("top");
        const double s = span_start(top ? edges.bands.top : edges.bands.bottom, "legend");
        y = top ? s : H - s - lh;
        x = std::max(0.0, top_or_bottom_legend_x(p, plot.x, plot.width, lw, bp, W) - 5);
    } else if (p == "free") {
        const LegendOptions& legend = state.context->model.legend;
        x = plot.x + plot.width * legend.free_x.value_or(0.0);
        y = plot.y + plot.height * legend.free_y.value_or(0.0);
        if (!legend.outside_chart) {
            x = clamp_upper_first(x, bp, W - lw - bp);
            y = clamp_upper_first(y, bp, H - lh - bp);
        }
        x -= 5;
    } else {
        return std::nullopt;
    }
    return Rect{x, y - 5, 0, 0};
}

}  // namespace

BlockRects layout_titles_and_legend(const BandState& state, const PlotEdges& edges) {
    const ChartContext& context = *state.context;
    const ChartTextBoxes& regions = context.text_boxes;
    const double bp = band_bound_padding(state);
    const double cx = title_block_left(state);
    const double half_inset = state.options.title_block_padding / 2;
    const double H = context.model.canvas_height;
    BlockRects rects;

    // A title cut to a room too short for it takes the subtitle's room too,
    // and the subtitle, of less weight, goes out (its box keeps no room).
    bool title_cut = false;
    for (std::string_view name : {"title", "subtitle"}) {
        const std::optional<Rect>& box = *regions.region(name);
        const TextBlockOptions& block = name == "title" ? context.model.title : context.model.subtitle;
        if (!box || !block.shown()) continue;
        const double padding = state.options.title_block_padding;
        const double label_reach = top_value_label_reach(state, edges, cx, cx + box->width);
        double height = top_block_height(edges.bands.top, name, box->height, padding, label_reach);
        if (name == "title" && height < box->height && context.model.subtitle.shown() && regions.subtitle) {
            height = top_block_height(edges.bands.top, name, box->height, padding, label_reach, "subtitle");
            title_cut = true;
        } else if (name == "subtitle" && title_cut) {
            height = 0;
        }
        rects[std::string(name)] = {cx, span_start(edges.bands.top, name) - half_inset, box->width, height};
    }
    if (regions.footnote && context.model.footnote.shown()) {
        const BandSpan* span = band_span(edges.bands.bottom, "footnote");
        const double e = span ? span->end : 0.0;
        // The footnote's box runs from the top of its part down, at most to
        // the canvas foot (a band fitted into a short canvas leaves it less
        // room than it measured; its lines are cut to it when drawn).
        const double height = std::clamp(e + half_inset, 0.0, regions.footnote->height);
        rects["footnote"] = {cx, H - e - half_inset, regions.footnote->width, height};
    }

    if (!regions.legend) return rects;
    const Rect& box = *regions.legend;
    const std::string p = legend_visible(context);
    const auto [lw, lh] = regions.legend_size.value_or(std::pair{box.width, box.height});
    std::optional<Side> side;
    for (Side candidate : {Side::Top, Side::Left, Side::Right, Side::Bottom})
        if (p.starts_with(side_name(candidate))) side = candidate;
    std::optional<Rect> rect;
    if (side) rect = docked_legend(state, edges, *side, lw, lh, bp);
    if (!rect) rect = positioned_legend(state, edges, p, lw, lh, bp);
    if (!rect) return rects;
    // The rules above put the legend's entries a bound padding from the
    // canvas edge and its frame `legend_padding` (5 px) around them, so the
    // frame can reach past an edge (by a pixel at the right and the bottom
    // with the usual 4 px padding). The frame stays on the canvas, and a
    // legend larger than the canvas sits at its origin; only a free legend
    // placed outside the chart leaves it.
    double x = rect->x;
    double y = rect->y;
    if (!(p == "free" && context.model.legend.outside_chart)) {
        x = clamp_upper_first(x, 0, context.model.canvas_width - box.width);
        y = clamp_upper_first(y, 0, H - box.height);
    }
    rects["legend"] = {x, y, box.width, box.height};
    return rects;
}

}  // namespace kg::chart
