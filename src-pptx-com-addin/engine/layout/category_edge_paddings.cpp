/*
 * Works out how much padding the plot needs at its left and right so that the category names under
 * it do not run past the canvas or into a legend standing beside them. Each name shown becomes a
 * need made of a fixed reach and its position along the plot, and the needs are solved into one
 * padding per side. The results go out as space claims. The request function at the end gathers
 * the names shown and the legend walls from the current bands, then hands them to the padding
 * computation.
 */
#include "src-pptx-com-addin/engine/layout/category_edge_paddings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/model/category_label_options.h"
#include "src-pptx-com-addin/engine/axis_labels/shown_names.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/category/category_positions.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/layout/block_placement.h"
#include "src-pptx-com-addin/engine/layout/total_labels.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

namespace {

constexpr double kDegree = 0.017453292519943295;

}  // namespace

// Centre of bar i as a fraction of the plot's width. The gap g cancels out, up to rounding,
// leaving (i + 0.5) / n: with i = 0, n = 4 and g = 0.2 it is (0.1 + 0.4) / (0.2 + 3.8) = 0.125.
// The count n must not be 0.
double bar_band_centre(std::size_t i, std::size_t n, double g) {
    const double index = static_cast<double>(i);
    const double count = static_cast<double>(n);
    return (index + 0.5 * g + (1 - g) * 0.5) / (0.5 * g * 2 + (count - g));
}

// Finds how far in from the canvas edge a legend at the left or right blocks the names. It places
// the legend by the same rules as the final drawing, over a trial plot made from the given bands,
// and compares its foot with the top of the names. The walls come back as constructed when the
// legend is elsewhere, a part has no size, or the two do not meet in height.
NameWalls legend_walls_for_names(const ChartContext& context, const EdgeBand& left, const EdgeBand& right,
                                 const EdgeBand& top, const EdgeBand& bottom) {
    NameWalls walls;
    const std::string position = legend_visible(context);
    const bool at_left = position.starts_with("left");
    if (!at_left && !position.starts_with("right")) return walls;
    const BandSpan* part = band_span(at_left ? left : right, "legend");
    const BandSpan* names = band_span(bottom, "bottomLabel");
    const ChartTextBoxes& regions = context.text_boxes;
    if (!part || !(part->size > 0) || !names || !(names->size > 0) || !regions.legend) return walls;
    const double width = context.model.canvas_width;
    const double height = context.model.canvas_height;
    const Rect plot{left.total, top.total, width - left.total - right.total, height - top.total - bottom.total};
    // Only the context is filled in: no dock guide is set here, so the legend is placed by its
    // position.
    BandState state;
    state.context = &context;
    const PlotEdges edges(PerSide<EdgeBand>{.bottom = bottom, .left = left, .right = right, .top = top}, plot);
    const BlockRects rects = layout_titles_and_legend(state, edges);
    const auto legend = rects.find("legend");
    if (legend == rects.end()) return walls;
    // The items stand in the legend's box, its padding all round them.
    const double items = regions.legend_size ? regions.legend_size->second : regions.legend->height;
    // Half the difference between box and items is padding below the items. A box 100 high ending
    // at y = 300 with items 90 high has its items end at 295.
    const double items_bottom = legend->second.bottom() - (regions.legend->height - items) / 2;
    // Band spans count inward from the canvas edge, so the end of the names' span is their top. On
    // a canvas 400 high, an end of 110 gives 290, which items ending at 295 overlap; merely
    // touching sets no wall.
    const double names_top = height - names->end;
    if (!(items_bottom > names_top)) return walls;
    (at_left ? walls.left : walls.right) = part->end;
    return walls;
}

// Adds one claim per side, even when a padding is 0, but none at all when the labels are hidden or
// there are no categories. An empty `shown` means that every name is shown; otherwise an index
// past its end counts as hidden. `budgets_shown` is used only if it has one entry per category.
void category_edge_label_paddings(const text::TextMetrics& metrics, const EdgeBand& left,
                                  const EdgeBand& right, const LabelFit& fit, ClaimsMap& claims,
                                  const std::vector<bool>& shown, const std::vector<double>& budgets_shown,
                                  std::size_t line_limit, const NameWalls& walls) {
    const ChartContext& context = *metrics.context;
    const ChartModel& model = context.model;
    const AxisLabelOptions& labels = category_axis_options(model).labels;
    const std::size_t n = model.category_count();
    if (labels.visible == false || n == 0) return;

    const std::optional<double> font = labels.font_size;
    // The fallback equals a font size of 12 times the same factor.
    const double s = font ? *font * 1.333 : 15.996;
    const std::string family = labels.family();
    const bool wrap = labels.category.fit_mechanism == "wrap";

    const double span = model.canvas_width - left.total - right.total;
    const double ls = padding_entry(left, "leftChartPadding").start;
    const double rs = padding_entry(right, "rightChartPadding").start;
    // Unlike `span`, this length still contains the two chart paddings, because they are what is
    // being solved for.
    const double length = model.canvas_width - ls - rs;
    // The room past the plot's ends the names may hang over: none over a
    // legend standing beside them.
    const double hang_left = std::max(ls - walls.left, 0.0);
    // With 40 px outside the padding and a wall at 30, a name may hang over 10; a wall further in
    // than the padding's start leaves 0, not a negative room.
    const double hang_right = std::max(rs - walls.right, 0.0);

    const double angle = std::fabs(fit.angle);
    // A NaN angle fails the comparison and counts as upright.
    const bool upright = wrap || fit.kind != LabelFitKind::Rotate || !(angle > 1);
    const double c = std::cos(angle * kDegree);
    const double line_height = std::floor(1.1 * s + 0.5);
    // The sideways extent of a tilted line's own thickness. At 45 degrees and a line height of 18
    // it is about 12.7.
    const double rise = std::sin(angle * kDegree) * line_height;

    const bool positioned = model.is_mekko || model.mekko_widths || model.line_or_area;
    const std::vector<double> positions = positioned ? category_positions(model) : std::vector<double>{};
    const CategoryLabelOptions options = category_label_options(context);
    const std::size_t max_lines = std::min(options.wrap_max_lines, line_limit);

    // The wrap widths of every category worked out once: the room the names
    // shown leave each other, as the drawing wraps them.
    const std::vector<double> budgets = !wrap                       ? std::vector<double>{}
                                        : budgets_shown.size() == n ? budgets_shown
                                                                    : axis_label_width_budgets(context, options, span, shown);
    // The widest wrapped line of each category: the passes after the first
    // often ask with the same widths, and the layout's memo keeps the last
    // answer.
    // Names wrapped by the fit start a line at each of their own breaks, as
    // drawn; under another fit they are drawn on one line.
    const std::vector<std::string>& wrapped_names =
        fit.kind == LabelFitKind::Wrap && !model.written_category_labels.empty() ? model.written_category_labels
                                                                                 : model.category_labels;
    std::vector<double> widest;
    // The memo is used only if there is a budget and a text for every category. Otherwise the key
    // takes an empty span, as asking for the first n entries of a shorter list would be undefined.
    const bool listed = wrap && metrics.wrapped_lines && budgets.size() == n && wrapped_names.size() >= n;
    const text::WrappedLinesMemo::ListKey list_key{std::span(wrapped_names).first(listed ? n : 0), budgets, s,
                                                   family, max_lines, metrics.oracle, metrics.measurer};
    if (listed) {
        if (std::optional<std::vector<double>> known = metrics.wrapped_lines->find_widest(list_key))
            widest = std::move(*known);
    }
    const bool widest_known = widest.size() == n && listed;
    std::vector<PaddingNeed> left_needs;
    std::vector<PaddingNeed> right_needs;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& name = model.category_labels[i];
        double w = 0;
        if (widest_known) {
            w = widest[i];
        } else if (wrap) {
            const double budget = i < budgets.size() ? budgets[i] : axis_label_width_budget(context, options, span, i);
            for (const std::string& line :
                 wrap_text_lines(metrics, wrapped_names[i], budget, s, family, max_lines))
                w = std::max(w, metrics.measure_width(line, s, family));
            // When wrapping gives no line with a width, the whole name's width stands in for it.
            if (!(w > 0)) w = metrics.measure_width(name, s, family);
            if (listed) widest.push_back(w);
        } else {
            w = metrics.measure_width(name, s, family);
        }
        // Every width is worked out (the memo keeps them all); only the
        // names shown need room.
        if (!shown.empty() && !(i < shown.size() && shown[i])) continue;
        // Position along the plot from 0 at the left to 1 at the right. The other chart kinds
        // place names by their category positions, bars by equal bands.
        const double t = positioned ? (i < positions.size() ? positions[i] : 0.0)
                                    : bar_band_centre(i, n, model.bar_padding);
        if (upright) {
            const double half = w * 0.5 + 5;
            // An upright name is centred on its position, so it needs room on both sides. At a
            // width of 80 the reach is 45; with 10 to hang over, the need is 35 at t = 0.125, and
            // a plot 240 wide covers 30 of it, leaving 5.
            left_needs.push_back({half - hang_left, t});
            right_needs.push_back({half - hang_right, 1 - t});
        } else {
            // A tilted name claims room only at the left, with its full slanted width. At 45
            // degrees, a width of 100 and a rise of 12.7, the reach is about 88.4 before the hang
            // is taken off.
            left_needs.push_back({w * c + rise + 5 - hang_left, t});
        }
    }

    if (listed && !widest_known) metrics.wrapped_lines->store_widest(list_key, widest);

    double pad_left = 0;
    double pad_right = 0;
    if (!model.line_or_area) {
        const SidePaddingPair p = solve_side_paddings(length, left_needs, right_needs);
        pad_left = p.start;
        pad_right = p.end;
        // Bands that fill the canvas leave the plot its least width and the
        // solver no length to share: the names at the plot's ends still
        // take the room they reach past it over that plot, or the last one
        // stands past the canvas edge.
        if (!(pad_left > 0) && !(pad_right > 0) && !(span > kMinimumPlotRoom + 1e-6)) {
            // A negative span would turn the share the plot covers into extra padding, so it
            // counts as 0.
            const double plot = std::max(span, 0.0);
            for (const PaddingNeed& need : left_needs)
                pad_left = std::max(pad_left, need.fixed - need.proportional * plot);
            for (const PaddingNeed& need : right_needs)
                pad_right = std::max(pad_right, need.fixed - need.proportional * plot);
        }
    } else {
        std::vector<PaddingNeed> kept_left;
        std::vector<PaddingNeed> kept_right;
        auto split = [](const std::vector<PaddingNeed>& needs, double& fixed, std::vector<PaddingNeed>& kept) {
            for (const PaddingNeed& need : needs) {
                // A name centred on the plot's very end gains nothing from a wider plot, so its
                // need is a plain padding, rounded to whole pixels and at least 0: 34.5 becomes
                // 35. The others depend on the plot's width and go to the solver.
                if (need.proportional < 0.000001) fixed = std::max(fixed, std::max(std::floor(need.fixed + 0.5), 0.0));
                else kept.push_back(need);
            }
        };
        split(left_needs, pad_left, kept_left);
        split(right_needs, pad_right, kept_right);
        if (!kept_left.empty() || !kept_right.empty()) {
            const SidePaddingPair p = solve_side_paddings(length, kept_left, kept_right);
            // The solver's answer can only raise a padding already set by a name at the plot's
            // end.
            pad_left = std::max(pad_left, p.start);
            pad_right = std::max(pad_right, p.end);
        }
    }
    push_space_claim(claims, Side::Left, pad_left, "first-x-label");
    push_space_claim(claims, Side::Right, pad_right, "final-x-label");
}

void vertical_category_edge_labels_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const PlotEdgeState& state = input.state;
    // The same width as `span` in the padding computation, so the budgets returned with the names
    // fit the plot they are used for there.
    const double span = input.metrics.context->model.canvas_width - state.bands.left.total - state.bands.right.total;
    const CategoryNames names = category_names_shown(input.metrics, span, state.category_name_lines);
    const NameWalls walls = legend_walls_for_names(*input.metrics.context, state.bands.left, state.bands.right,
                                                   state.bands.top, state.bands.bottom);
    category_edge_label_paddings(input.metrics, state.bands.left, state.bands.right, state.label_fit, claims,
                                 names.shown, names.budgets, names.line_limit, walls);
}

}  // namespace kg::chart
