/*
 * Collects the places where arrows can attach to bars: anchors with an extent, a value and
 * possibly a label box, in one oriented frame where top is the smaller coordinate.
 * build_arrow_anchor_map checks the inputs, sets the map's flags, and lets AnchorMapBuilder append
 * the bar anchors for the stacking mode. Obstacles follow, because they search the bars already in
 * the map for a host. The plot limits are derived last from the canvas size and the paddings.
 */
#include "src-pptx-com-addin/engine/layout/arrow_anchor_build.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/layout/total_labels.h"
#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"

namespace kg::chart {
namespace {

constexpr double kDefaultTotalsFontPx = 13.333333333333332;
constexpr double kTotalLabelGap = 3.5;       // px between a bar end and its total label
constexpr double kWaterfallLabelShift = 5;   // px a waterfall label's anchor moves outward
constexpr double kObstacleSlack = 1;         // px a merged obstacle may reach into its bar

double totals_font_size_px(const ChartContext& context) {
    const std::optional<double> size = context.model.totals.font_size;
    // A set font size is scaled by 4/3, so 12 becomes 16; the default equals a size of 10.
    return size ? *size * 4 / 3 : kDefaultTotalsFontPx;
}

std::string totals_family(const ChartContext& context) { return context.model.totals.font_family.value_or("Arial"); }

std::string totals_text(const ChartContext& context, double value) {
    return format_number(value, context.model.totals.number_format);
}

Rect box_union(const Rect& a, const Rect& b) {
    const double x0 = std::fmin(a.x, b.x), y0 = std::fmin(a.y, b.y);
    const double x1 = std::fmax(a.right(), b.right()), y1 = std::fmax(a.bottom(), b.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Appends to a map the caller owns. It keeps references only, so the metrics, their context, the
// inputs and the map must outlive it. The map's horizontal and clustered flags must be set before
// its methods run, since they choose the frame and the slots.
class AnchorMapBuilder {
public:
    AnchorMapBuilder(const text::TextMetrics& metrics, const ArrowAnchorInputs& inputs, ArrowAnchorMap& map)
        : metrics_(metrics), context_(*metrics.context), inputs_(inputs), map_(map) {}

    // Pixel of a value on the value axis in the oriented frame's sense of
    // order: vertical charts keep it, horizontal ones negate it.
    double pixel(double value) const { return inputs_.value_pixel(value); }

    // (top, bottom) of two value pixels in the oriented frame.
    std::pair<double, double> extent(double a, double b) const {
        // The pixels arrive here as plain canvas pixels. Negating reverses their order, so the
        // larger one becomes the top: 100 and 300 give (-300, -100).
        if (map_.horizontal) return {-std::fmax(a, b), -std::fmin(a, b)};
        return {std::fmin(a, b), std::fmax(a, b)};
    }

    // `label_value` is the number the bar's total label shows; it stands
    // above the bar when that is >= 0, else below.
    void push_bar_anchor(std::uint64_t kind, std::uint64_t row, std::uint64_t category, double x0, double x1,
                         double value, double top_value, double bottom_value, bool with_label, double label_value) {
        ArrowAnchor a;
        a.kind = kind;
        a.row = row;
        a.category = category;
        a.x0 = x0;
        a.x1 = x1;
        a.centre = (x0 + x1) / 2;
        a.value = value;
        const double bottom_px = pixel(bottom_value);
        const double top_px = pixel(top_value);
        // A total of exactly 0 gets no label box, even when labels are on.
        if (with_label && label_value != 0) {
            // The box is computed in canvas pixels, hence the unnegated bar end; oriented_box then
            // brings it into the anchor's frame.
            const Rect box = total_label_box(metrics_, totals_text(context_, label_value), a.centre,
                                             label_value >= 0 ? top_px : bottom_px, label_value >= 0, map_.horizontal);
            a.has_label = true;
            a.label = oriented_box(box, map_.horizontal);
        }
        std::tie(a.top, a.bottom) = extent(top_px, bottom_px);
        map_.anchors.push_back(a);
    }

    void waterfall_anchors() {
        const std::vector<WaterfallColumn> columns = compute_waterfall_columns(context_.model);
        const bool shown = context_.model.totals.visible == true;
        const double width = inputs_.category_width;
        // The loop is bounded by both lists because the waterfall path has no check that there are
        // as many positions as columns.
        for (std::size_t i = 0; i < columns.size() && i < inputs_.positions.size(); ++i) {
            const WaterfallColumn& col = columns[i];
            // The first column is treated as an ordinary step even when it is marked as a total.
            const bool later_total = col.is_total && i != 0;
            const double s = col.start_total;
            // A later total spans from zero, while other columns are measured from their start
            // level: a start of 100 with extents -30 and 0 gives lo 70 and hi 100.
            const double lo = later_total ? std::fmin(col.negative_extent, 0.0) : std::fmin(s, s + col.negative_extent);
            const double hi = later_total ? std::fmax(col.positive_extent, 0.0) : std::fmax(s, s + col.positive_extent);

            ArrowAnchor a;
            a.category = i;
            a.x0 = inputs_.positions[i];
            a.x1 = a.x0 + width;
            a.centre = a.x0 + width / 2;
            std::tie(a.top, a.bottom) = extent(pixel(lo), pixel(hi));
            a.has_end = true;
            a.value = col.end_total;
            // Needs the same negation as extent applies, so that end is comparable with top and
            // bottom.
            a.end = map_.horizontal ? -pixel(col.end_total) : pixel(col.end_total);

            const double label_value = waterfall_label_value(col, i);
            if (shown && context_.total_label_enabled(i)) label_box(a, col, i, label_value);

            // Relative tolerance with a floor: a bar reaching 5,000,000 allows 0.005, one within 1
            // of zero allows 1e-9. Rounding left over from running sums thus does not decide flat
            // or falling.
            const double tolerance = std::fmax(std::fmax(std::fabs(hi), std::fabs(lo)), 1.0) * 1e-9;
            const bool flat = std::fabs(hi - lo) <= tolerance;
            // A step falls when it ends at its low end, as from 100 to 70. Flat bars are excluded
            // first, because their end matches both the low and the high end.
            a.falling = !later_total && !flat && std::fabs(col.end_total - lo) <= tolerance;
            map_.anchors.push_back(a);
        }
    }

    // Fills in the label of a, or leaves it without one when the padding yields no extent or the
    // moved anchor is too far off the canvas. The horizontal branch picks the label's side from
    // col.delta, the vertical shift from the sign of label_value.
    void label_box(ArrowAnchor& a, const WaterfallColumn& col, std::size_t i, double label_value) {
        const double end_px = pixel(waterfall_label_anchor(col, i));
        const std::string text = totals_text(context_, label_value);
        if (map_.horizontal) {
            const Rect box = total_label_box(metrics_, text, a.centre, end_px, col.delta >= 0, true);
            a.has_label = true;
            a.label = oriented_box(box, true);
            return;
        }
        // The totals padding moves the anchor outward by 5 px itself.
        const auto extent = waterfall_totals_padding(metrics_, col, i, end_px);
        if (!extent) return;
        const double moved = end_px + (label_value >= 0 ? -kWaterfallLabelShift : kWaterfallLabelShift);
        const double h = extent->second - extent->first;
        const double canvas_h = context_.model.canvas_height;
        // With a label 20 px high on a canvas of 400, anchors from -19 to 419 pass. The negated
        // form also rejects NaN.
        if (!(moved >= -(h - 1) && moved <= canvas_h + h - 1)) return;
        const double w = metrics_.measure_width(text, totals_font_size_px(context_), totals_family(context_)) + 2;
        a.has_label = true;
        a.label = {a.centre - w / 2, extent->first, w, h};
    }

    void category_anchors(const std::vector<double>& positive, const std::vector<double>& negative) {
        const ChartModel& model = context_.model;
        const bool shown = context_.model.totals.visible == true;
        std::vector<std::size_t> members;
        if (map_.clustered) {
            members = next_visible_series(context_, 0, model.series_count());
            // Reversing changes which slot a series takes; the anchor's row still carries the
            // series index.
            if (model.reverse_stack_order && members.size() > 1) std::reverse(members.begin(), members.end());
        }
        for (std::size_t c = 0; c < model.category_count(); ++c) {
            const double position = inputs_.positions[c];
            if (map_.clustered) {
                // Three visible series in a category 60 px wide get 20 px slots starting at 0, 20
                // and 40. The minimum of 1 avoids a division by zero when no series is visible.
                const double w = inputs_.category_width / static_cast<double>(std::max<std::size_t>(members.size(), 1));
                for (std::size_t k = 0; k < members.size(); ++k) {
                    const std::size_t s = members[k];
                    const double v = model.value_at(s, c);
                    const double x0 = position + static_cast<double>(k) * w;
                    // Clustered bars stand on zero, so a value of -5 has its top at 0 and its
                    // bottom at -5.
                    push_bar_anchor(1, s, c, x0, x0 + w, v, std::fmax(v, 0.0), std::fmin(v, 0.0),
                                    shown && context_.total_label_shown(c, s), v);
                }
                continue;
            }
            const double width = c < inputs_.widths.size() ? inputs_.widths[c] : inputs_.category_width;
            const double p = positive[c], q = negative[c];
            const bool label = shown && context_.total_label_enabled(c);
            if (const std::optional<double> top = share_stack_top(context_, c)) {
                // Bars of shares stand from 0 to their 100 % top, labelled
                // with the sum of the values' magnitudes.
                push_bar_anchor(0, 0, c, position, position + width, p + q, *top, 0, label, p - q);
                continue;
            }
            // Here p = 30 and q = -10 span from 30 down to -10, and both the value and the label
            // are 20.
            push_bar_anchor(0, 0, c, position, position + width, p + q, p, q, label, p + q);
        }
    }

    void obstacles() {
        // Counted before the loop appends anything, so an obstacle cannot become the host of a
        // later one. The host pointer is looked up anew for each box and not used after push_back,
        // which may move the anchors.
        const std::size_t bars = map_.anchors.size();
        for (const Rect& canvas : inputs_.obstacles) {
            const Rect box = oriented_box(canvas, map_.horizontal);
            const double centre = box.x + box.width / 2;
            ArrowAnchor* host = nullptr;
            for (std::size_t i = 0; i < bars && !host; ++i) {
                ArrowAnchor& a = map_.anchors[i];
                // Both comparisons are strict, so a box centred exactly on a bar's edge does not
                // belong to that bar.
                if (a.obstacle_only || !(a.x0 < centre && centre < a.x1)) continue;
                // Beyond means above a bar with a value >= 0 and below a negative one. For a top
                // of 100, a box whose bottom is at 101 still counts; one reaching deeper into the
                // bar finds no host there and may end up as an anchor of its own.
                const bool beyond = a.value >= 0 ? box.bottom() <= a.top + kObstacleSlack
                                                 : box.y >= a.bottom - kObstacleSlack;
                if (beyond) host = &a;
            }
            if (host) {
                host->label = host->has_label ? box_union(host->label, box) : box;
                host->has_label = true;
                continue;
            }
            ArrowAnchor o;
            o.category = kObstacleCategory;
            o.x0 = box.x;
            o.x1 = box.right();
            o.centre = (o.x0 + o.x1) / 2;
            o.top = box.y;
            o.bottom = box.bottom();
            o.obstacle_only = 1;
            o.line_blocker = 1;
            map_.anchors.push_back(o);
        }
    }

private:
    const text::TextMetrics& metrics_;
    const ChartContext& context_;
    const ArrowAnchorInputs& inputs_;
    ArrowAnchorMap& map_;
};

}  // namespace

Rect total_label_box(const text::TextMetrics& metrics, std::string_view text, double centre, double bar_end,
                     bool positive, bool horizontal) {
    const ChartContext& context = *metrics.context;
    const double size = totals_font_size_px(context);
    const double width = metrics.measure_width(text, size, totals_family(context));
    // The line height is 1.1 times the size, rounded, but not less than the size: 16 gives 18, and
    // so a box 21 high.
    const double line = std::fmax(std::floor(1.1 * size + 0.5), size);
    const double w = width + 3, h = line + 3;
    if (horizontal)
        return {positive ? bar_end + kTotalLabelGap : bar_end - kTotalLabelGap - w, centre - h / 2, w, h};
    // Canvas y grows downward, so a positive label subtracts the gap and its height: a bar end at
    // 100 and a height of 21 put the box from 75.5 to 96.5.
    return {centre - w / 2, positive ? bar_end - kTotalLabelGap - h : bar_end + kTotalLabelGap, w, h};
}

Result<ArrowAnchorMap> build_arrow_anchor_map(const text::TextMetrics& metrics,
                                              const std::vector<double>& positive_sums,
                                              const std::vector<double>& negative_sums,
                                              const ArrowAnchorInputs& inputs, bool lanes) {
    // Must precede the builder, whose constructor dereferences metrics.context.
    KG_VERIFY(metrics.context && inputs.value_pixel, "arrow anchor map without a chart or a value axis");
    const ChartContext& context = *metrics.context;
    const ChartModel& model = context.model;
    ArrowAnchorMap map;
    map.lanes = lanes;
    map.horizontal = model.horizontal;
    map.clustered = model.stacking_mode == StackingMode::Clustered;

    AnchorMapBuilder builder(metrics, inputs, map);
    if (model.stacking_mode == StackingMode::Waterfall) {
        builder.waterfall_anchors();
    } else {
        const std::size_t n = model.category_count();
        // category_anchors indexes these lists without bounds checks, so their lengths are settled
        // here. Clustered charts do not read the stack sums and may pass shorter ones.
        KG_VERIFY(inputs.positions.size() >= n, "arrow anchor map: fewer category positions than categories");
        KG_VERIFY(inputs.widths.empty() || inputs.widths.size() >= n,
                  "arrow anchor map: fewer category widths than categories");
        KG_VERIFY(map.clustered || (positive_sums.size() >= n && negative_sums.size() >= n),
                  "arrow anchor map: fewer stack sums than categories");
        builder.category_anchors(positive_sums, negative_sums);
    }
    builder.obstacles();

    const double width = model.canvas_width, height = model.canvas_height;
    if (map.horizontal) {
        // Negated canvas x again: a width of 800 with 50 px right and 60 px left padding gives
        // -750 for the near end and -60 for the far one.
        map.plot_near = -(width - inputs.right_padding);
        map.plot_far = -inputs.left_padding;
        map.outer_limit = -(width - 10);
    } else {
        map.plot_near = inputs.top_padding;
        map.plot_far = height - inputs.bottom_padding;
        map.outer_limit = 10;
    }
    // These are distances, not coordinates: a plot 400 px long gives 100 and 160.
    map.lane_band_near = (map.plot_far - map.plot_near) * 0.25;
    map.lane_band_far = (map.plot_far - map.plot_near) * 0.4;
    return map;
}

}  // namespace kg::chart
