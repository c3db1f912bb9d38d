#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"
#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/gridlines/axis_label_geometry.h"
#include "src-pptx-com-addin/engine/gridlines/value_axis_label_sets.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/model/category_label_options.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {

namespace {

BandPart part(std::string_view name, double size, bool present = true) {
    return BandPart{std::string(name), size, present ? std::uint8_t{1} : std::uint8_t{0}};
}

const AxisOptions& axis(const BandState& state, Side side) { return state.context->model.axes.sides[side]; }

// The title, subtitle or footnote block of the model.
const TextBlockOptions& text_block(const ChartModel& model, std::string_view block) {
    return block == "title" ? model.title : block == "subtitle" ? model.subtitle : model.footnote;
}

void push_direct_labels(const BandState& state, std::vector<BandPart>& parts, Side side) {
    if (!state.hooks.direct_labels) return;
    if (const auto labels = state.hooks.direct_labels(side)) {
        parts.push_back(part("directLabels", labels->first));
        parts.push_back(part("directLabelsGap", labels->second));
    }
}

void push_level_parts(const BandState& state, std::vector<BandPart>& parts, Side side, std::string_view arrow_name,
                      std::string_view line_name) {
    if (const double arrow = state.level_arrow_edges[side]; arrow > 0) parts.push_back(part(arrow_name, arrow));
    if (const double line = state.level_line_edges[side]; line > 0) parts.push_back(part(line_name, line));
}

double value_label_extent(const BandState& state, Side side) {
    const MeasureWidth measure = [&state](std::string_view text, double size_px, std::string_view family) {
        return state.metrics.measure_width(text, size_px, family);
    };
    return value_axis_label_extent(*state.context, state.context->model.axes.sides[side], state.value_scale(),
                                   state.secondary_scale, measure);
}

// Whether the labels of the value scale an axis id names are drawn: the
// primary scale's always, the secondary's only over a scale it labels (the
// label sets ask the same).
bool value_scale_labelled(const BandState& state, ValueAxisScale scale) {
    if (scale == ValueAxisScale::Secondary)
        return secondary_scale_labelled(state.secondary_scale ? &*state.secondary_scale : nullptr);
    return scale == ValueAxisScale::Primary;
}

// The lowest and highest value labels beside an upright plot on a side, as
// the label sets write them; none where the side shows no value labels.
struct EndValueLabels {
    double low = 0, high = 0, step = 0;
    Json format;
    double px = 0;
    std::string family;
    double height = 0;  // of the lowest label's box
};

std::optional<EndValueLabels> end_value_labels(const BandState& state, Side side) {
    const ChartModel& model = state.context->model;
    const bool left = side == Side::Left;
    const ValueAxisScale scale = left ? left_value_axis_scale(model) : right_value_axis_scale(model);
    const bool drawn = left ? left_axis_labels(model) == AxisLabelsDrawn::Values : right_value_axis_drawn(model);
    const AxisOptions& options = axis(state, side);
    if (!drawn || !options.labels_shown() || !value_scale_labelled(state, scale)) return std::nullopt;
    EndValueLabels out{state.value_min, state.value_max, state.value_step,
                       number_format_for_value(options.labels.number_format, state.value_step),
                       options.labels.drawn_px(), options.labels.family(), 0};
    if (scale == ValueAxisScale::Secondary) {
        out.low = state.secondary_scale->min;
        out.high = state.secondary_scale->max;
        out.step = state.secondary_scale->step;
        out.format = number_format_for_value(axis_number_format(model.axes.secondary_axis()->labels), out.step);
    }
    // The label at the foot is the axis' lowest tick; its recorded height,
    // when there is one, is its box.
    out.height = recorded_label_height(state.context->text_boxes, format_number(out.low, out.format), out.px)
                     .value_or(text::text_line_height(out.px, out.family));
    return out;
}

// The title's and subtitle's parts at the head of the top band; whether
// either is present.
bool push_title_parts(const BandState& state, std::vector<BandPart>& parts) {
    const ChartContext& context = *state.context;
    struct Block { std::string_view name, top, bottom; SpacingToken above, below; };
    static constexpr Block kBlocks[] = {
        {"title", "titleTopPadding", "titleBottomPadding", SpacingToken::TitleAbove, SpacingToken::TitleBelow},
        {"subtitle", "subtitleTopPadding", "subtitleBottomPadding", SpacingToken::SubtitleAbove,
         SpacingToken::SubtitleBelow},
    };
    bool any_title = false;
    for (const Block& block : kBlocks) {
        const TextBlockOptions& options = text_block(context.model, block.name);
        const bool present = options.shown();
        any_title = any_title || present;
        const double em_size = options.em_font_size();
        const std::optional<double> size = options.font_size;
        const double above = em_spacing(options.spacing_edge, em_size).value_or(spacing_for_key(block.above, size));
        const double below = em_spacing(options.spacing_inner, em_size).value_or(spacing_for_key(block.below, size));
        parts.push_back(part(block.top, above, present));
        parts.push_back(part(block.name, title_block_extent(state, block.name), present));
        parts.push_back(part(block.bottom, below, present));
    }
    return any_title;
}

// The gap under the footnote, at the canvas foot's bound padding.
double footnote_edge_gap(const TextBlockOptions& footnote) {
    return em_spacing(footnote.spacing_edge, footnote.em_font_size()).value_or(5.0);
}

// Whether the value labels beside an upright plot on a side all stand on
// the title blocks' text, which the drawing leaves them out for (they
// keep no room beside the plot then): a label stands beside its tick,
// within the canvas, so one taller than the room between the lowest line
// of the title and subtitle over the plot and the footnote's first line
// under it (the canvas top or foot where there is none) meets one of them
// wherever its tick lies, as long as those texts run across the canvas to
// where the labels end at the plot. `before` are the side's band parts
// before the labels' room, `claim` its chart padding.
bool value_labels_on_title_texts(const BandState& state, Side side, const std::vector<BandPart>& before,
                                 double claim) {
    const std::optional<EndValueLabels> labels = end_value_labels(state, side);
    if (!labels) return false;
    const ChartContext& context = *state.context;
    const ChartTextBoxes& regions = context.text_boxes;
    const double W = context.model.canvas_width;
    const double H = context.model.canvas_height;
    // Where the labels would stand without a room of their own: from the
    // plot side's edge out, as wide as the narrowest of them (the ends and
    // 0), no wider than the canvas leaves them.
    const double outer = edge_band_from_parts(before).total + claim;
    double narrowest = INFINITY;
    for (const double v : {labels->low, labels->high, 0.0})
        if (labels->low <= v && v <= labels->high)
            narrowest = std::fmin(narrowest, state.metrics.measure_width(format_number(v, labels->format),
                                                                           labels->px, labels->family));
    const double width = std::fmin(narrowest, outer);
    const double run_start = side == Side::Left ? outer - width : W - outer;
    const double run_end = run_start + width;
    const double left = title_block_left(state);
    constexpr double kTouch = 0.5;  // texts touching by less stand apart, as the drawing has it
    const auto across = [&](const std::optional<Rect>& box) {
        return box && left + kTouch < run_end && run_start + kTouch < left + box->width;
    };
    double top = 0;
    std::vector<BandPart> parts;
    push_title_parts(state, parts);
    const EdgeBand band = edge_band_from_parts(parts);
    for (std::string_view name : {"title", "subtitle"}) {
        if (!text_block(context.model, name).shown()) continue;
        if (!across(*regions.region(name))) return false;
        top = std::max(top, band_span(band, name)->end);
    }
    double foot = H;
    if (const TextBlockOptions& footnote = context.model.footnote; footnote.shown() && regions.footnote) {
        if (!across(regions.footnote)) return false;
        foot = H - (band_bound_padding(state) + footnote_edge_gap(footnote) + title_block_extent(state, "footnote"));
    }
    const double height = beside_value_label_run(labels->px, labels->family, labels->height).height;
    return height > foot - top + 2 * kTouch;
}

// How far the lowest value label beside an upright plot hangs below the plot
// foot on a side, in pixels; 0 where the side shows no value labels.
double side_value_label_drop(const BandState& state, Side side) {
    const std::optional<EndValueLabels> labels = end_value_labels(state, side);
    return labels ? beside_value_label_run(labels->px, labels->family, labels->height).bottom() : 0.0;
}

// Whether the lowest value label on a side is drawn beside a plot of this
// height: on one too short for its labels to stand apart, the end farther
// from 0 stays, or the other one when only it is whole (cut to the room
// beside the plot), as the label sets leave them.
bool lowest_value_label_drawn(const BandState& state, Side side, double plot_height) {
    const std::optional<EndValueLabels> labels = end_value_labels(state, side);
    if (!labels) return false;
    const double range = labels->high - labels->low;
    if (!(labels->step > 0) || !(range > labels->step / 2)) return true;
    if (plot_height * labels->step / range >= labels->height) return true;
    const AxisOptions& options = axis(state, side);
    const double d = axis_label_offset(options.labels, options.visible_tick_marks());
    const double room = side == Side::Left ? state.horizontal_span.start - d
                                           : state.context->model.canvas_width -
                                                 (state.horizontal_span.start + state.horizontal_span.length + d);
    const double max_width = std::fmin(side_value_label_max_width(state.context->model), std::fmax(room, 0.0));
    const auto cut = [&](double value) {
        return fitted_value_label(state.metrics, value, labels->step, labels->format, max_width, labels->px,
                                  labels->family)
            .cut;
    };
    const bool low_first = std::fabs(labels->low) > std::fabs(labels->high);
    const bool swapped = low_first ? cut(labels->low) && !cut(labels->high) : cut(labels->high) && !cut(labels->low);
    return low_first != swapped;
}

// The x range a block of the bottom band takes across the canvas, by its
// parts' names; none for a part of no block (the labels and gaps under the
// plot, which stand beside no value label). Blocks whose place along the
// side the band does not know (a shared row, direct labels, the size key)
// take the whole width.
std::optional<std::pair<double, double>> bottom_block_run(const BandState& state, std::string_view name) {
    const ChartContext& context = *state.context;
    const double width = context.model.canvas_width;
    const ChartTextBoxes& regions = context.text_boxes;
    if (name == "footnoteBottomPadding" || name == "footnote" || name == "footnoteTopPadding") {
        const double x = title_block_left(state);
        return std::pair{x, regions.footnote ? x + regions.footnote->width : width};
    }
    if (name == "legendEdgePadding" || name == "legend" || name == "legendPadding") {
        const std::optional<std::pair<double, double>> size =
            regions.legend_size ? regions.legend_size
                                : regions.legend ? std::optional{std::pair{regions.legend->width, regions.legend->height}}
                                                 : std::nullopt;
        if (!size || !state.docking_spans) return std::pair{0.0, width};
        const double x = top_or_bottom_legend_x(legend_visible(context), state.horizontal_span.start,
                                                state.horizontal_span.length, size->first, band_bound_padding(state),
                                                width);
        return std::pair{x, x + size->first};
    }
    if (name.starts_with("guides:") || name.starts_with("sizeKey") || name.starts_with("directLabels"))
        return std::pair{0.0, width};
    return std::nullopt;
}

// How far under the plot foot the value labels beside it on a side may
// hang: over the band's parts inside the outermost block that stands on
// their run across the canvas (a legend or footnote under them), or over
// the whole band, down to the canvas foot, when no block does.
double value_label_room_below(const BandState& state, const std::vector<BandPart>& parts, double total, Side side) {
    const double width = state.context->model.canvas_width;
    const double plot_start = state.horizontal_span.start;
    const double plot_end = plot_start + state.horizontal_span.length;
    const double run_start = !state.docking_spans || side == Side::Left ? 0.0 : plot_end;
    const double run_end = !state.docking_spans || side == Side::Right ? width : plot_start;
    double outer = 0;  // from the canvas foot, the end of the last block on the run
    double at = 0;
    for (const BandPart& p : parts) {
        if (p.counts) at += p.amount;
        const std::optional<std::pair<double, double>> run = bottom_block_run(state, p.name);
        if (run && run->first < run_end && run_start < run->second) outer = at;
    }
    return total - outer;
}

// Lines of a text at a width: 1 when it fits, else its wrapped line count.
double text_line_count(const BandState& state, std::string_view text, double width, double size_px,
                       std::string_view family) {
    const text::WidthCallback measure = text::text_width_callback(state.metrics, size_px, std::string(family));
    if (!(measure(text) > width)) return 1;
    const std::size_t lines = text::wrap_text_to_width(text, width, SIZE_MAX, measure).size();
    return static_cast<double>(std::max<std::size_t>(lines, 1));
}

std::optional<double> title_extent_from_recorded(const BandState& state, std::string_view block) {
    const auto recorded = state.context->text_boxes.multiline_sizes.find(std::string(block));
    if (recorded == state.context->text_boxes.multiline_sizes.end() || recorded->second.empty())
        return std::nullopt;
    const std::vector<std::pair<double, double>>& pairs = recorded->second;
    const double available = state.horizontal_span.length - band_bound_padding(state);
    for (const auto& [width, height] : pairs)
        if (std::fabs(width - available) <= 0.01) return height;

    const TextBlockOptions& options = text_block(state.context->model, block);
    if (!options.text) return std::nullopt;
    const std::optional<double> font_size = options.font_size;
    const double size_px = font_size ? *font_size * 4 / 3 : 44.0 / 3;
    const std::string family = markup_font_face(*options.text);
    const std::string plain = html_to_plain_text(*options.text);
    const std::pair<double, double>* nearest = &pairs.front();
    for (const auto& pair : pairs)
        if (std::fabs(pair.first - available) < std::fabs(nearest->first - available)) nearest = &pair;
    const double lines_there = text_line_count(state, plain, nearest->first, size_px, family);
    const double lines_here = text_line_count(state, plain, available, size_px, family);
    return nearest->second / lines_there * lines_here;
}

}  // namespace

double band_bound_padding(const BandState& state) { return axis_label_edge_margin(*state.context); }

double title_block_left(const BandState& state) { return band_bound_padding(state); }

double bottom_band_blocks_reach(const EdgeBand& band) {
    static constexpr std::string_view kBlocks[] = {
        "footnote", "legend", "sizeKey", "guides:bottom:0", "directLabels", "levelArrowBottomEdge",
        "levelLineBottomEdge", "bottomTitle"};
    double reach = 0;
    for (const BandPart& part : band.parts) {
        if (part.name == "bottomLabel") break;
        if (!part.counts || !(part.amount > 0) || std::ranges::find(kBlocks, part.name) == std::end(kBlocks))
            continue;
        if (const BandSpan* span = band_span(band, part.name)) reach = std::max(reach, span->end);
    }
    return reach;
}

double bottom_label_distance(const EdgeBand& band, const AxisOptions& axis) {
    if (const BandSpan* span = band_span(band, "bottomLabel")) return band.total - span->end;
    return bottom_axis_label_offset(axis);
}

double top_or_bottom_legend_x(std::string_view position, double plot_x, double plot_width, double legend_width,
                              double bound_padding, double canvas_width) {
    const double x = position.ends_with("Left")     ? bound_padding
                     : position.ends_with("Center") ? plot_x + (plot_width - legend_width) / 2
                                                    : plot_x + plot_width - legend_width;
    // The far bound first: a legend wider than the room starts at the near one.
    return std::max(std::min(x, canvas_width - legend_width - bound_padding), bound_padding);
}

std::optional<double> axis_title_extent(const BandState& state, Side side) {
    // A pie or donut has no axes, so it has no axis titles either: neither
    // room beside the plot nor a title box, whatever the document switches on.
    if (state.context->model.pie_like) return std::nullopt;
    const TextBlockOptions& title = axis(state, side).title;
    if (!title.shown()) return std::nullopt;
    if (const std::optional<double> measured = state.context->text_boxes.axis_title_heights[side]) return *measured;
    return title.font_size.value_or(11.0) * state.options.axis_title_line_factor;
}

double title_block_extent(const BandState& state, std::string_view block) {
    if (state.docking_spans)
        if (const std::optional<double> extent = title_extent_from_recorded(state, block)) return *extent;
    const ChartTextBoxes& regions = state.context->text_boxes;
    const std::optional<double>& height = block == "title"      ? regions.title_height
                                          : block == "subtitle" ? regions.subtitle_height
                                                                : regions.footnote_height;
    if (height) return *height;
    if (const std::optional<Rect>* box = regions.region(block); box && *box)
        return std::max((*box)->height - state.options.title_block_padding, 0.0);
    return 0;
}

void push_axis_title_parts(const BandState& state, std::vector<BandPart>& parts, Side side, std::string_view outer,
                           std::string_view title, std::string_view inner) {
    const std::optional<double> extent = axis_title_extent(state, side);
    if (!extent) return;
    const TextBlockOptions& options = axis(state, side).title;
    const std::optional<double> font_size = options.font_size;
    const double em_size = options.em_font_size();
    parts.push_back(part(outer, em_spacing(options.spacing_edge, em_size)
                                    .value_or(spacing_for_key(SpacingToken::AxisTitleOuter, font_size))));
    parts.push_back(part(title, *extent));
    parts.push_back(part(inner, em_spacing(options.spacing_inner, em_size)
                                    .value_or(font_size ? 0.3 * *font_size * 4 / 3 : 4.8)));
}

bool value_labels_fit_no_room(const BandState& state, Side side, double room) {
    const std::optional<EndValueLabels> labels = end_value_labels(state, side);
    if (!labels || !(labels->step > 0) || !(labels->high >= labels->low)) return false;
    const double max_width = std::fmin(side_value_label_max_width(state.context->model), std::fmax(room, 0.0));
    // The ticks from the lowest up (a bounded count: an axis of more labels
    // than that is left to the drawing).
    constexpr int kMostTicks = 1000;
    for (int k = 0; k <= kMostTicks; ++k) {
        const double value = labels->low + k * labels->step;
        if (value > labels->high + labels->step * 1e-9) return true;
        const FittedText fitted = fitted_value_label(state.metrics, value, labels->step, labels->format, max_width,
                                                     labels->px, labels->family);
        if (!(fitted.width > max_width)) return false;
    }
    return false;
}

PerSide<bool> value_labels_out(const EdgeBand& left, const EdgeBand& right) {
    const auto out = [](const EdgeBand& band, std::string_view name) {
        return band_span(band, name) && !counted_band_span(band, name);
    };
    PerSide<bool> sides;
    sides.left = out(left, "leftLabel");
    sides.right = out(right, "rightLabel");
    return sides;
}

EdgeBand left_edge_band(const BandState& state, SpaceClaims claims, const LabelExtent& category_label_width) {
    const AxisOptions& left = axis(state, Side::Left);
    std::vector<BandPart> parts{part("boundPadding", band_bound_padding(state))};
    push_docked_block_parts(state, parts, Side::Left);
    push_direct_labels(state, parts, Side::Left);
    push_level_parts(state, parts, Side::Left, "levelArrowLeftEdge", "levelLineLeftEdge");
    push_axis_title_parts(state, parts, Side::Left, "leftTitleLeftOffset", "leftTitle", "leftTitleRightOffset");
    // A sideways bar-Mekko draws its names beside a hidden left axis: they
    // take their room and their gap from the plot all the same.
    const bool names = left_category_names_shown(state.context->model);
    // Value labels the drawing leaves out, for standing on the title
    // blocks' lines or crowded out of the canvas, keep no room, their part
    // not present, and their gap from the axis line goes with them: the line
    // keeps its tick marks' length.
    bool labels_out = false;
    if (left.labels_shown() || names) {
        // The room is measured from the labels drawn there.
        double width = 0;
        switch (left_axis_labels(state.context->model)) {
        case AxisLabelsDrawn::Categories: width = category_label_width ? category_label_width() : 0.0; break;
        case AxisLabelsDrawn::Values:
            if (value_scale_labelled(state, left_value_axis_scale(state.context->model))) {
                labels_out = state.value_labels_crowded_out.left ||
                             value_labels_on_title_texts(state, Side::Left, parts, largest_claim(claims));
                if (!labels_out) width = value_label_extent(state, Side::Left);
            }
            break;
        case AxisLabelsDrawn::None: break;
        }
        parts.push_back(part("leftLabel", width, !labels_out));
    }
    if (left.shown() || names)
        parts.push_back(part("axisDistance", labels_out ? tick_mark_length(left.visible_tick_marks())
                                                        : axis_label_offset(left.labels, left.visible_tick_marks())));
    parts.push_back(part("leftChartPadding", largest_claim(claims)));
    return edge_band_from_parts(parts);
}

EdgeBand right_edge_band(const BandState& state, SpaceClaims claims) {
    const AxisOptions& right = axis(state, Side::Right);
    std::vector<BandPart> parts{part("boundPadding", band_bound_padding(state))};
    push_docked_block_parts(state, parts, Side::Right);
    push_direct_labels(state, parts, Side::Right);
    push_level_parts(state, parts, Side::Right, "levelArrowRightEdge", "levelLineRightEdge");
    push_axis_title_parts(state, parts, Side::Right, "rightTitleRightOffset", "rightTitle", "rightTitleLeftOffset");
    // The room beside the plot follows the value axis drawn there: none on a
    // horizontal chart, whose value labels stand under (or over) the plot,
    // none for an id that draws no axis, and none over a secondary scale too
    // narrow to label, which draws neither labels nor line there; the label
    // gap goes with the line.
    const ChartModel& model = state.context->model;
    if (right_value_axis_drawn(model) && value_scale_labelled(state, right_value_axis_scale(model))) {
        bool labels_out = false;  // as at the left
        if (right.labels_shown()) {
            labels_out = state.value_labels_crowded_out.right ||
                         value_labels_on_title_texts(state, Side::Right, parts, largest_claim(claims));
            parts.push_back(part("rightLabel", labels_out ? 0.0 : value_label_extent(state, Side::Right), !labels_out));
        }
        if (right.shown())
            parts.push_back(part("rightAxisDistance", labels_out ? tick_mark_length(right.visible_tick_marks())
                                                                 : axis_label_offset(right.labels,
                                                                                     right.visible_tick_marks())));
    }
    parts.push_back(part("rightChartPadding", largest_claim(claims)));
    return edge_band_from_parts(parts);
}

EdgeBand bottom_edge_band(const BandState& state, SpaceClaims claims, const LabelExtent& label_height) {
    const ChartContext& context = *state.context;
    const AxisOptions& bottom = axis(state, Side::Bottom);
    std::vector<BandPart> parts{part("boundPadding", band_bound_padding(state))};
    const TextBlockOptions& footnote = context.model.footnote;
    if (footnote.shown()) {
        const double em_size = footnote.em_font_size();
        parts.push_back(part("footnoteBottomPadding", footnote_edge_gap(footnote)));
        parts.push_back(part("footnote", title_block_extent(state, "footnote")));
        parts.push_back(part("footnoteTopPadding", em_spacing(footnote.spacing_inner, em_size)
                                                       .value_or(spacing_for_key(SpacingToken::FootnoteAbove,
                                                                                 footnote.font_size))));
    }
    push_docked_block_parts(state, parts, Side::Bottom);
    push_direct_labels(state, parts, Side::Bottom);
    push_level_parts(state, parts, Side::Bottom, "levelArrowBottomEdge", "levelLineBottomEdge");
    push_axis_title_parts(state, parts, Side::Bottom, "bottomTitleBottomOffset", "bottomTitle", "bottomTitleTopOffset");
    double labels = 0;
    if (bottom.labels_shown() && !bottom_labels_on_top(context) && label_height) labels = label_height();
    const std::size_t label_part = parts.size();
    parts.push_back(part("bottomLabel", labels, labels > 0));
    if (bottom.shown()) parts.push_back(part("axisDistance", bottom_axis_label_offset(bottom)));
    const std::size_t padding_part = parts.size();
    parts.push_back(part("bottomChartPadding", largest_claim(claims)));
    EdgeBand band = edge_band_from_parts(parts);
    // The lowest value label beside an upright plot stands on the plot foot
    // and hangs below it by a little more than half its height, which can
    // reach past a band that holds no bottom labels: the part past the
    // canvas foot is taken into the chart padding under the plot.
    // Over a legend or footnote under the labels the room ends at that
    // block, which the labels would stand on.
    if (!context.model.horizontal) {
        double overhang = 0;
        for (const Side side : {Side::Left, Side::Right}) {
            if (state.value_labels_out[side]) continue;
            const double drop = side_value_label_drop(state, side);
            double need = drop - value_label_room_below(state, parts, band.total, side);
            // A label the plot this room leaves crowds out takes none.
            if (need > drop - band.total &&
                !lowest_value_label_drawn(state, side, state.vertical_span.length - need))
                need = drop - band.total;
            overhang = std::fmax(overhang, need);
        }
        if (overhang > 0) {
            parts[padding_part].amount += overhang;
            band = edge_band_from_parts(parts);
        }
    }
    // A scatter chart hangs its x axis labels a gap and a line under the
    // plot, which can reach further than the band measured for them. Only
    // the part past the canvas foot is added to the labels' room, so a chart
    // whose labels stay on the canvas keeps its band.
    if (context.model.scatter_series && labels > 0) {
        const double overhang = scatter_bottom_label_run(bottom).depth() - band.total;
        if (overhang > 0) {
            parts[label_part].amount += overhang;
            band = edge_band_from_parts(parts);
        }
    }
    return band;
}

EdgeBand top_edge_band(const BandState& state, SpaceClaims claims) {
    const ChartContext& context = *state.context;
    std::vector<BandPart> parts;
    const bool any_title = push_title_parts(state, parts);
    if (!any_title) {
        const double f = largest_axis_label_font_size(context);
        parts.push_back(part("topOffsetIfNoTitle", spacing_for_key(SpacingToken::TopEdgeWithoutTitle, f)));
    }
    push_docked_block_parts(state, parts, Side::Top);
    push_direct_labels(state, parts, Side::Top);
    push_level_parts(state, parts, Side::Top, "levelArrowTopEdge", "levelLineTopEdge");
    const AxisOptions& top = axis(state, Side::Top);
    // Only a horizontal chart draws its secondary value labels over the plot,
    // and only over a secondary scale wide enough to label.
    if (top_secondary_axis_drawn(context.model) && value_scale_labelled(state, ValueAxisScale::Secondary)) {
        if (top.labels_shown())
            parts.push_back(part("topLabel", state.hooks.secondary_top_label_height
                                                 ? state.hooks.secondary_top_label_height()
                                                 : 0.0));
        parts.push_back(part("topAxisDistance", axis_label_offset(top.labels, top.visible_tick_marks())));
    }
    const double claim = largest_claim(claims);
    parts.push_back(part("topChartPadding", claim > 0 ? std::ceil(claim) : claim));
    return edge_band_from_parts(parts);
}

}  // namespace kg::chart
