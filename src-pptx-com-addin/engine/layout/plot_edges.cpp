#include "src-pptx-com-addin/engine/layout/plot_edges.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/axis/final_tick_step.h"
#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"
#include "src-pptx-com-addin/engine/axis_labels/shown_names.h"
#include "src-pptx-com-addin/engine/bands/docking.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_placement.h"
#include "src-pptx-com-addin/engine/gridlines/axis_label_geometry.h"
#include "src-pptx-com-addin/engine/layout/category_edge_paddings.h"
#include "src-pptx-com-addin/engine/layout/space_requests.h"
#include "src-pptx-com-addin/engine/level_lines/level_arrow_edges.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_edge_space.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/scatter_details/edge_label_claims.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_value_axis.h"
#include "src-pptx-com-addin/engine/scatter/scatter_x_axis.h"
#include "src-pptx-com-addin/engine/size_key/size_key_block.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {

PerSide<double> level_arrow_edge_room(const ChartContext& context, const text::TextMetrics& metrics,
                                      const PlotEdgeState& previous, const AxisScale& axis,
                                      const EdgeBand& start_band, const EdgeBand& end_band) {
    return layout_level_arrows(context, metrics, previous, axis.min, axis.max, start_band, end_band);
}

namespace {

// The canvas coordinates of the plot's edges.
using Edges = PerSide<double>;

// A part of a pixel lost in summing a band's parts costs a name no line.
constexpr double kSummingSlack = 1e-6;

// The most rounds of a pass in which the names over the plot the bands
// leave claim their reach past its ends again.
constexpr int kEdgeNameRounds = 4;

// The provisional plot the bands see.
BandState frame(const ChartContext& context, const text::TextMetrics& metrics, const AxisScale& axis,
                const std::optional<AxisScale>& secondary, const Edges& edges, const PerSide<double>& level_arrows, const PerSide<double>& level_lines) {
    BandState state;
    state.context = &context;
    state.metrics = metrics;
    state.docking_spans = true;
    state.vertical_span = {edges.top, edges.bottom - edges.top};
    state.horizontal_span = {edges.left, edges.right - edges.left};
    state.value_max = axis.max;
    state.value_min = axis.min;
    state.value_step = axis.step;
    state.value_breaks = axis.breaks;
    state.secondary_scale = secondary;
    state.level_arrow_edges = level_arrows;
    state.level_line_edges = level_lines;
    // The bubble size key docks and takes its part of the padding with its
    // laid-out size.
    state.size_key = size_key_extent(metrics);
    state.hooks.docked_row = [&context, size_key = state.size_key](Side side,
                                                                     BandSpanAlong span) -> std::optional<double> {
        const auto band = dock_legend_blocks(context, side, span.start, span.start + span.length, size_key);
        if (!band) return std::nullopt;
        return band->depth;
    };
    state.hooks.secondary_top_label_height = [&context, secondary] {
        return secondary_top_axis_label_height(context, secondary);
    };
    state.hooks.direct_labels = [metrics](Side side) { return layout_direct_series_labels(metrics, side); };
    return state;
}

// Takes a side's claims out of the map; empty when it has none.
std::vector<SpaceClaim> take_claims(ClaimsMap& claims, Side side) {
    std::vector<SpaceClaim> out;
    if (auto it = claims.find(side); it != claims.end()) {
        out = std::move(it->second);
        claims.erase(it);
    }
    return out;
}

// A side's claims, copied; empty when it has none.
std::vector<SpaceClaim> side_claims(const ClaimsMap& claims, Side side) {
    const auto it = claims.find(side);
    return it == claims.end() ? std::vector<SpaceClaim>{} : it->second;
}

// Raises each claim of `into` to the one of `more` with its id, and adds
// those it lacks; whether any grew.
bool raise_claims(ClaimsMap& into, const ClaimsMap& more) {
    bool raised = false;
    for (const auto& [side, claims] : more) {
        std::vector<SpaceClaim>& held = into[side];
        for (const SpaceClaim& claim : claims) {
            const auto same = std::find_if(held.begin(), held.end(), [&](const SpaceClaim& c) { return c.id == claim.id; });
            if (same == held.end()) {
                held.push_back(claim);
                raised = true;
            } else if (claim.amount > same->amount) {
                same->amount = claim.amount;
                raised = true;
            }
        }
        if (held.empty()) into.erase(side);
    }
    return raised;
}

void put_applied(ClaimsMap& applied, Side side, std::vector<SpaceClaim> claims) {
    applied[side] = std::move(claims);
}

double chart_padding_start(const EdgeBand& band, std::string_view name) {
    return padding_entry(band, name).start;
}

// What the band stages share: the preparation of a pass.
struct EdgePreparation {
    const ChartContext& context;
    const text::TextMetrics& metrics;
    const PlotEdgeState& previous;
    const AxisScale& axis;  // laid out with the previous step
    PerSide<double> a0;     // level arrows against the previous bands
    PerSide<double> s0;     // level lines
    Edges e0;               // the previous plot
    BandState f0;           // the frame of the previous plot
    double width, height;   // the canvas

    // Level arrows against the given category-axis bands.
    PerSide<double> arrows(const EdgeBand& start_band, const EdgeBand& end_band) const {
        return level_arrow_edge_room(context, metrics, previous, axis, start_band, end_band);
    }
    BandState frame_at(const Edges& edges, const PerSide<double>& level_arrows) const {
        BandState state = frame(context, metrics, axis, previous.secondary_scale, edges, level_arrows, s0);
        state.value_labels_crowded_out = previous.value_labels_crowded_out;
        return state;
    }
    // The names' room beside the plot the frame holds: they fit their lines
    // to its category bands, as the drawing does to the settled plot's.
    std::function<double()> left_label_width(const BandState& frame) const {
        return [this, height = frame.vertical_span.length] { return left_category_label_width(metrics, height); };
    }
    std::function<double()> bottom_label_height(double length, const LabelFit& fit, std::vector<bool> shown = {},
                                                std::vector<double> budgets = {},
                                                std::size_t line_limit = SIZE_MAX) const {
        const std::size_t categories = context.model.category_count();
        const double per_category = categories > 0 ? length / static_cast<double>(categories) : length;
        const std::pair<double, double> value_range{axis.min, axis.max};
        return [this, per_category, fit, value_range, shown = std::move(shown), budgets = std::move(budgets),
                line_limit] {
            return category_label_height_at_angle(metrics, per_category, fit, value_range, shown, budgets, line_limit);
        };
    }
};

// The four bands of a pass, the category label fit they were built with, and
// a scatter chart's x axis when the stages laid it out.
struct StageBands {
    EdgeBand left, right, top, bottom;
    LabelFit fit;
    std::size_t name_lines = SIZE_MAX;  // the most lines of a wrapped name under the plot
    std::optional<AxisScale> x_scale;
};

// The top band without the room it claims over the plot for the texts at
// its top (totals, the highest value label): the passes measure that room
// anew over each plot, and it shrinks as the plot settles.
EdgeBand without_top_claim(const EdgeBand& top) {
    std::vector<BandPart> parts = top.parts;
    for (BandPart& part : parts)
        if (part.name == "topChartPadding") part.amount = 0;
    return edge_band_from_parts(parts);
}

// Whether the names under an upright plot, one line high, stand past the
// canvas foot: the bottom and top bands fitted into the canvas height leave
// them less than a line. Within a pass the top band is judged without the
// room it claims over the plot (without_top_claim), so that the names stand
// past the foot whatever the passes settle. The drawing sets a name
// from the plot foot down, into the canvas margin under it, but the texts
// under it (a footnote, a legend) keep their room. Half a pixel over is
// let pass.
bool bottom_names_off_canvas(const text::TextMetrics& metrics, EdgeBand top, EdgeBand bottom, double height) {
    fit_opposite_paddings(height, top, bottom);
    const BandSpan* span = band_span(bottom, "bottomLabel");
    if (!span || !(span->size > 0)) return false;
    const BandSpan* margin = band_span(bottom, "boundPadding");
    const double below = span->start - (margin && margin->start == 0 ? margin->end : 0.0);
    const AxisLabelOptions& labels = metrics.context->model.axes.sides[Side::Bottom].labels;
    const double line = text::text_line_height(bottom_category_name_px(labels), labels.family());
    return bottom.total - below + 0.5 < line;
}

// Whether the names under an upright plot, set by the drawing in the room
// the bands of this pass, fitted into the canvas, leave them, have no line
// of room: a one-line name, set from the plot foot down (or up from the
// canvas foot, as far as the plot foot), ends past the top of the footnote
// or legend under the names' room, or past the canvas foot. No name is
// shorter, and a staggered one stands lower, so the drawing leaves them all
// out. Names hung from a zero line over the plot foot are not judged.
bool bottom_names_crowded_out(const text::TextMetrics& metrics, const AxisScale& axis, EdgeBand top,
                              EdgeBand bottom, double height) {
    fit_opposite_paddings(height, top, bottom);
    const BandSpan* span = band_span(bottom, "bottomLabel");
    if (!span || !(span->size > 0)) return false;
    const AxisLabelOptions& labels = metrics.context->model.axes.sides[Side::Bottom].labels;
    const double plot_height = std::max(0.0, height - top.total - bottom.total);
    if (labels.position != "bottom" && axis.max > axis.min && axis.value_to_offset(0, plot_height) > 0) return false;
    const double line = text::text_line_height(bottom_category_name_px(labels), labels.family());
    const double foot = height - bottom.total;
    double y = height - span->end;
    if (y + line > height) y = std::max(foot, std::min(y, height - span->start - line));
    // The drawing's slack for a name a little past its room (half a point).
    constexpr double kEdgeSlack = 2.0 / 3.0;
    return y + line > height - bottom_band_blocks_reach(bottom) + kEdgeSlack;
}

// Whether a scatter chart's x labels, hung a gap under the plot in the room
// the bands, fitted into the canvas, keep them, end past the top of the
// footnote or legend under that room, or past the canvas foot (half a
// point over is let pass): the drawing leaves them all out, as it would
// run them onto those texts. Labels drawn over the plot are not judged.
bool scatter_x_labels_past_foot(const text::TextMetrics& metrics, EdgeBand top, EdgeBand bottom, double height) {
    fit_opposite_paddings(height, top, bottom);
    const BandSpan* span = band_span(bottom, "bottomLabel");
    if (!span || !(span->size > 0) || bottom_labels_on_top(*metrics.context)) return false;
    const AxisOptions& axis = metrics.context->model.axes.sides[Side::Bottom];
    const double y = height - bottom.total + bottom_label_distance(bottom, axis);
    constexpr double kEdgeSlack = 2.0 / 3.0;
    return y + scatter_bottom_label_run(axis).line_height > height - bottom_band_blocks_reach(bottom) + kEdgeSlack;
}

// Whether the labels under an upright plot, names or a scatter chart's x
// labels, have no line of room in the bands given, fitted into the canvas.
bool bottom_labels_left_out(const text::TextMetrics& metrics, const AxisScale& axis, const EdgeBand& top,
                            const EdgeBand& bottom, double height) {
    if (metrics.context->model.scatter_series) return scatter_x_labels_past_foot(metrics, top, bottom, height);
    return bottom_names_off_canvas(metrics, top, bottom, height) ||
           bottom_names_crowded_out(metrics, axis, top, bottom, height);
}

// Steps 2 to 4 of a vertical chart: the left and right bands from the
// requests, then from the label overhang (claims that join `all_claims`),
// the bottom and top bands, and the left and right ones once more when the
// plot height changed.
StageBands edges_for_vertical_chart(const EdgePreparation& p, ClaimsMap& requests, ClaimsMap& all_claims,
                                    ClaimsMap& applied) {
    const ChartModel& model = p.context.model;
    StageBands out;
    // 2. Left and right from the requests, then from the label overhang.
    BandState g = p.f0;
    g.level_arrow_edges = p.a0;  // the previous left and right bands, as in the preparation
    const std::vector<SpaceClaim> ql = take_claims(requests, Side::Left);
    const EdgeBand l1 = left_edge_band(g, ql, p.left_label_width(g));
    g.level_arrow_edges = p.arrows(l1, p.previous.bands.right);
    const std::vector<SpaceClaim> qr = take_claims(requests, Side::Right);
    const EdgeBand r1 = right_edge_band(g, qr);
    // The names shown and their fit are settled over the widest plot this
    // pass can give them: the one the requests leave, before the names'
    // own reach past the plot ends narrows it. The room they then need (past
    // the ends, below the plot) is measured from those names alone; the
    // next pass settles them again over its own plot, and the passes are
    // bounded. They wrap in the lines the previous pass left them under a
    // plot at its least height, as the drawing and the names' request do: a
    // name cut to fewer lines ends its last one with "..." at its room's
    // edge and is wider than the lines it would wrap into.
    const double plot_width = room_between_fitted_paddings(p.width, l1.total, r1.total);
    const std::size_t line_limit = p.previous.category_name_lines;
    CategoryNames names = category_names_shown(p.metrics, plot_width, line_limit);
    out.fit = names.fit;

    // A legend beside the names, over the previous pass's plot height, is
    // no room for them to hang over.
    const auto walls = [&p](const EdgeBand& left, const EdgeBand& right) {
        return legend_walls_for_names(p.context, left, right, p.previous.bands.top, p.previous.bands.bottom);
    };
    ClaimsMap extras;
    category_edge_label_paddings(p.metrics, l1, r1, out.fit, extras, names.shown, names.budgets, names.line_limit,
                                 walls(l1, r1));
    if (model.scatter_series) {
        // The x axis' end labels against the bands just built.
        out.x_scale = scatter_x_axis_scale(p.metrics, p.previous, scatter_x_labels_fit_previous(p.metrics, p.previous));
        continuous_edge_label_claims(p.metrics, *out.x_scale, p.previous, l1, r1, extras);
    }
    // The drawing sets the names over the plot the bands then leave, and
    // over a plot of another width other names may show (Mekko columns of
    // next to no width at the plot's end: a name crowded out over one width
    // stands alone at the end over another). The names shown there claim
    // their reach too, each claim kept at the largest asked, until the names
    // over the plot left have the room they reach; claims only grow, and
    // the rounds are bounded. A plot whose two widths each show the names
    // the other has room for is left the wider room.
    std::vector<SpaceClaim> xl;
    std::vector<SpaceClaim> xr;
    EdgeBand l2;
    EdgeBand r2;
    double drawn_width = plot_width;
    for (int round = 0;; ++round) {
        xl = side_claims(extras, Side::Left);
        xr = side_claims(extras, Side::Right);
        g.level_arrow_edges = p.arrows(l1, r1);
        l2 = left_edge_band(g, xl, p.left_label_width(g));
        g.level_arrow_edges = p.arrows(l2, r1);
        r2 = right_edge_band(g, xr);
        const double width_now = room_between_fitted_paddings(p.width, l2.total, r2.total);
        if (width_now == drawn_width) break;
        drawn_width = width_now;
        names = category_names_shown(p.metrics, drawn_width, line_limit);
        out.fit = names.fit;
        if (round == kEdgeNameRounds) break;
        ClaimsMap reach;
        category_edge_label_paddings(p.metrics, l2, r2, out.fit, reach, names.shown, names.budgets,
                                     names.line_limit, walls(l2, r2));
        if (!raise_claims(extras, reach)) break;
    }
    for (const auto& [side, claims] : extras) {
        std::vector<SpaceClaim>& into = all_claims[side];
        into.insert(into.end(), claims.begin(), claims.end());
    }

    // 3. Bottom and top. The names under the plot take the room they need
    // over the plot the bands now leave, the one the drawing sets them
    // under: the names' own reach past the plot ends narrowed it, and a
    // name wrapped at the wider plot's slot takes fewer lines than it is
    // drawn with. Bands wider than the canvas are fitted into it below,
    // leaving the plot its least width, as the drawing has it.
    const std::vector<SpaceClaim> qb = take_claims(requests, Side::Bottom);
    const std::vector<SpaceClaim> qt = take_claims(requests, Side::Top);
    BandState g2 = p.frame_at({.bottom = p.e0.bottom, .left = l2.total, .right = p.width - r2.total, .top = p.e0.top}, p.a0);
    g2.value_labels_out = value_labels_out(l2, r2);
    // Labels left out for the rest of the layout (a limit of no lines) take
    // no room: no name is shown, and a scatter chart's x labels none either.
    out.bottom = bottom_edge_band(g2, qb, p.bottom_label_height(drawn_width, out.fit, names.shown, names.budgets,
                                                                line_limit == 0 ? 0 : SIZE_MAX));
    out.top = top_edge_band(g2, qt);
    // Wrapped names too tall for the canvas under a plot kept at its least
    // height take the lines the room left them holds (their last one cut
    // with "..."): fitted into the canvas, the band would leave them
    // standing past its foot. The drawing sets them in the band's room.
    // Names that room cannot hold in one line are left out (a limit of no
    // lines), and stay out for the rest of the layout: the band without
    // them leaves a taller plot, over which the next pass would find them
    // room again and bring them back, and the passes would take turns.
    if (line_limit == 0) out.name_lines = 0;
    const BandSpan* label_span = band_span(out.bottom, "bottomLabel");
    if (out.name_lines != 0 && label_span && label_span->size > 0 && out.fit.kind != LabelFitKind::Rotate) {
        const double room = p.height - kMinimumPlotRoom - out.top.total;
        std::size_t lines = SIZE_MAX;
        if (out.fit.kind == LabelFitKind::Wrap && out.bottom.total > room)
            lines = bottom_name_line_limit(p.context, room - (out.bottom.total - label_span->size) + kSummingSlack);
        const EdgeBand settling_top = without_top_claim(out.top);
        if (bottom_labels_left_out(p.metrics, p.axis, settling_top, out.bottom, p.height)) lines = 0;
        if (out.fit.kind == LabelFitKind::Wrap && p.previous.category_name_lines_rose && line_limit < lines)
            lines = line_limit;
        if (lines != SIZE_MAX) {
            out.name_lines = lines;
            names = category_names_shown(p.metrics, drawn_width, out.name_lines);
            out.fit = names.fit;
            out.bottom = bottom_edge_band(
                g2, qb, p.bottom_label_height(drawn_width, out.fit, names.shown, names.budgets, names.line_limit));
            // The lines kept may still leave no line room once the bands
            // are fitted: then no name shows.
            if (lines != 0 && bottom_labels_left_out(p.metrics, p.axis, settling_top, out.bottom, p.height)) {
                out.name_lines = 0;
                names = category_names_shown(p.metrics, drawn_width, 0);
                out.fit = names.fit;
                out.bottom = bottom_edge_band(g2, qb, p.bottom_label_height(drawn_width, out.fit, names.shown,
                                                                              names.budgets, names.line_limit));
            }
        }
    }

    // 4. Left and right once more when the plot height changed.
    const double new_height = p.height - out.top.total - out.bottom.total;
    const double old_height = p.height - p.previous.bands.top.total - p.previous.bands.bottom.total;
    if (!(new_height == old_height)) {
        BandState g3 = p.frame_at(
            {.bottom = p.height - out.bottom.total, .left = l2.total, .right = p.width - r2.total, .top = out.top.total},
            p.arrows(l2, r2));
        out.left = left_edge_band(g3, xl, p.left_label_width(g3));
        g3.level_arrow_edges = p.arrows(out.left, r2);
        out.right = right_edge_band(g3, xr);
    } else {
        out.left = std::move(l2);
        out.right = std::move(r2);
    }
    put_applied(applied, Side::Left, xl);
    put_applied(applied, Side::Right, xr);
    put_applied(applied, Side::Bottom, qb);
    put_applied(applied, Side::Top, qt);
    return out;
}

// Step 5, a horizontal chart: the category axis is the left one, and
// nothing is laid out again for level arrows.
StageBands edges_for_horizontal_chart(const EdgePreparation& p, ClaimsMap& requests, ClaimsMap& applied) {
    StageBands out;
    // The names beside the plot are settled over the previous plot's height,
    // as the left band measures them.
    out.fit = category_names_shown(p.metrics, p.f0.vertical_span.length).fit;
    const std::vector<SpaceClaim> ql = take_claims(requests, Side::Left);
    out.left = left_edge_band(p.f0, ql, p.left_label_width(p.f0));
    const std::vector<SpaceClaim> qb = take_claims(requests, Side::Bottom);
    const std::vector<SpaceClaim> qt = take_claims(requests, Side::Top);
    const BandState g = p.frame_at({.bottom = p.e0.bottom, .left = out.left.total, .right = p.e0.right, .top = p.e0.top}, p.a0);
    out.bottom = bottom_edge_band(g, qb, p.bottom_label_height(0, out.fit));
    out.top = top_edge_band(g, qt);
    // The names take their room once more beside the plot the bottom and
    // top bands leave, the one the drawing sets them beside: the lines a
    // name wraps into follow its band's height, and a name set in more
    // lines over a taller plot is narrower than the one drawn.
    const double plot_height = p.height - out.top.total - out.bottom.total;
    if (!(plot_height == p.f0.vertical_span.length)) {
        const BandState g1 = p.frame_at(
            {.bottom = p.height - out.bottom.total, .left = out.left.total, .right = p.e0.right, .top = out.top.total},
            p.a0);
        out.fit = category_names_shown(p.metrics, g1.vertical_span.length).fit;
        out.left = left_edge_band(g1, ql, p.left_label_width(g1));
    }
    const std::vector<SpaceClaim> qr = take_claims(requests, Side::Right);
    const BandState g2 = p.frame_at(
        {.bottom = p.height - out.bottom.total, .left = out.left.total, .right = p.e0.right, .top = out.top.total}, p.a0);
    out.right = right_edge_band(g2, qr);
    put_applied(applied, Side::Left, ql);
    put_applied(applied, Side::Bottom, qb);
    put_applied(applied, Side::Top, qt);
    put_applied(applied, Side::Right, qr);
    return out;
}

}  // namespace

bool bottom_names_hidden_in_their_room(const text::TextMetrics& metrics, const PlotEdgeState& state,
                                       const AxisScale& axis) {
    const ChartModel& model = metrics.context->model;
    if (model.horizontal || state.category_name_lines == 0 || state.label_fit.kind == LabelFitKind::Rotate)
        return false;
    return bottom_labels_left_out(metrics, axis, state.bands.top, state.bands.bottom, model.canvas_height);
}

PlotEdgesResult compute_plot_edges(ChartContext& context, const text::TextMetrics& input_metrics,
                                   const StackTotals& totals, const PlotEdgeState& previous,
                                   const LayoutHints& hints) {
    text::TextMetrics metrics = input_metrics;
    metrics.context = &context;
    const ChartModel& model = context.model;
    const double width = model.canvas_width;
    const double height = model.canvas_height;

    // 1. Preparation.
    const AxisScale axis =
        layout_value_axis_with_breaks(model, previous.tick_step.has_value(), previous.tick_step.value_or(0));
    const bool vertical = !model.horizontal;
    EdgePreparation prep{context, metrics, previous, axis, {}, {}, {}, BandState{}, width, height};
    prep.a0 = vertical ? prep.arrows(previous.bands.left, previous.bands.right)
                       : prep.arrows(previous.bands.top, previous.bands.bottom);
    prep.s0 = level_line_edge_space(metrics, axis.min, axis.max, previous.secondary_scale);
    prep.e0 = Edges{.bottom = height - previous.bands.bottom.total, .left = previous.bands.left.total,
                    .right = width - previous.bands.right.total, .top = previous.bands.top.total};
    prep.f0 = prep.frame_at(prep.e0, prep.a0);
    ClaimsMap requests = apply_layout_space_requests({metrics, axis, totals, previous}, hints.include_arrow_requests);
    ClaimsMap all_claims = requests;
    ClaimsMap applied;

    StageBands stage = vertical ? edges_for_vertical_chart(prep, requests, all_claims, applied)
                                : edges_for_horizontal_chart(prep, requests, applied);
    EdgeBand& left = stage.left;
    EdgeBand& right = stage.right;
    EdgeBand& top = stage.top;
    EdgeBand& bottom = stage.bottom;
    const LabelFit fit = stage.fit;
    std::optional<AxisScale>& x_scale = stage.x_scale;  // a scatter chart's x axis from the previous pass

    // 6. Keep at least 12 px of plot in each direction.
    fit_opposite_paddings(height, top, bottom);
    fit_opposite_paddings(width, left, right);

    PlotEdgesResult result;
    PlotEdgeState& state = result.state;
    // Value labels beside the plot that the fitted bands leave too little
    // room for any of them, cut, keep none from the next pass on.
    state.value_labels_crowded_out = previous.value_labels_crowded_out;
    if (vertical) {
        const BandState fitted = prep.frame_at(
            {.bottom = height - bottom.total, .left = left.total, .right = width - right.total, .top = top.total},
            prep.a0);
        for (const Side side : {Side::Left, Side::Right}) {
            const AxisOptions& axis_options = model.axes.sides[side];
            const double room = (side == Side::Left ? left.total : right.total) -
                                axis_label_offset(axis_options.labels, axis_options.visible_tick_marks());
            if (value_labels_fit_no_room(fitted, side, room)) state.value_labels_crowded_out[side] = true;
        }
    }
    // 7. Value span.
    if (vertical) {
        state.value_axis_start_px = height - bottom.total;
        state.value_axis_end_px = top.total;
    } else {
        state.value_axis_start_px = 0;
        state.value_axis_end_px = width - left.total - right.total;
    }
    // 8. Tick step for the fitted plot.
    state.tick_step = previous.tick_step;
    state.refused_tick_step = previous.refused_tick_step;
    if (hints.choose_ticks_from_plot) {
        // The first pass builds its bands from the starting paddings, not
        // from a plot of its own: the step it widens is not refused.
        std::optional<double> refused = state.refused_tick_step;
        const PerSide<double> starts{.bottom = chart_padding_start(bottom, "bottomChartPadding"),
                                     .left = chart_padding_start(left, "leftChartPadding"),
                                     .right = chart_padding_start(right, "rightChartPadding"),
                                     .top = chart_padding_start(top, "topChartPadding")};
        const MeasureWidth measure = [&metrics](std::string_view text, double size_px, std::string_view family) {
            return metrics.measure_width(text, size_px, family);
        };
        const double plot_length = vertical ? state.value_axis_start_px - state.value_axis_end_px
                                            : state.value_axis_end_px - state.value_axis_start_px;
        state.tick_step = choose_final_tick_step(context.model, starts, measure, previous.tick_step,
                                                 context.layout_state.secondary_tick_step, plot_length, refused);
        if (previous.edges_known) state.refused_tick_step = refused;
    }
    // 9. The scatter x axis for the fitted plot width.
    if (model.scatter_series) {
        if (!x_scale) x_scale = scatter_x_axis_scale(metrics, previous, scatter_x_labels_fit_previous(metrics, previous));
        const double plot_width = std::max(0.0, width - left.total - right.total);
        state.scatter_scale =
            restep_scatter_x_scale(metrics, previous, left, right, *x_scale, scatter_x_labels_fit(metrics, plot_width));
    }
    // The secondary axis with the step this pass settled, for the details
    // below and the next pass.
    state.secondary_scale = secondary_axis_scale(context);
    state.label_fit = fit;
    state.category_name_lines = stage.name_lines;
    state.category_name_lines_rose = previous.category_name_lines_rose ||
                                     (previous.edges_known && stage.name_lines > previous.category_name_lines);
    state.bands.left = std::move(left);
    state.bands.right = std::move(right);
    state.bands.top = std::move(top);
    state.bands.bottom = std::move(bottom);
    state.applied_claims = std::move(applied);
    state.edges_known = true;
    // 10. The detail texts the difference and CAGR arrows avoid, on this plot.
    if (hints.detail_elements && has_arrow_annotations(model.annotations)) {
        const AxisScale final_axis =
            layout_value_axis_with_breaks(model, state.tick_step.has_value(), state.tick_step.value_or(0));
        state.rectangles = collect_detail_text_boxes(context, metrics, hints.features.arrow_geometry,
                                                     hints.detail_elements, state, final_axis, totals);
    }
    result.all_claims = std::move(all_claims);
    return result;
}

}  // namespace kg::chart
