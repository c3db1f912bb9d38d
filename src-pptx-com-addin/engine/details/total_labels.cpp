#include "src-pptx-com-addin/engine/details/total_labels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/details/legend_items.h"
#include "src-pptx-com-addin/engine/format/label_formats.h"
#include "src-pptx-com-addin/engine/gridlines/axis_label_geometry.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/label_overrides.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/layout/total_labels.h"
#include "src-pptx-com-addin/engine/style/text_style.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"

namespace kg::chart {
namespace {

struct TotalsFont {
    double px = 0;
    std::string family;
    double ascent = 0;       // pixels
    double line_height = 0;  // floor(1.1 px + 0.5)
};

TotalsFont totals_font(const DetailsBuild& build) {
    TotalsFont font;
    font.px = totals_font_px(build.context);
    font.family = totals_font_family(build.context);
    font.ascent = text::ascent_ratio(font.family) * font.px;
    font.line_height = std::floor(1.1 * font.px + 0.5);
    return font;
}

struct MeasuredText {
    std::string text;
    double width = 0;
    double height = 0;
};

// `oracle_height`: the height recorded with the text's reference width comes
// first (the bar-chart variants).
MeasuredText measure_total(const DetailsBuild& build, const TotalsFont& font, double value,
                           const PreparedNumberFormat& format,
                           bool oracle_height = false) {
    MeasuredText m;
    // A total runs to no more than a value axis label: longer numbers are
    // cut, as the room the layout keeps for them measures them.
    FittedText fitted = fit_text_to_width(build.metrics, format_number(value, format), value_label_max_width(build.model()),
                                          font.px, font.family);
    m.text = std::move(fitted.text);
    m.width = fitted.width;
    if (oracle_height && build.metrics.oracle) {
        const auto it = build.metrics.oracle->find(text::make_measurement_key(m.text, font.family, font.px));
        if (it != build.metrics.oracle->end() && it->second.height > 0) {
            m.height = it->second.height;
            return m;
        }
    }
    m.height = recorded_text_height(build, m.text, font.px).value_or(default_text_height(font.px));
    return m;
}

// A total label's placement request: its text with the totals' gap of room a
// side, flagged as a total label.
LabelRequest total_label_request(std::size_t category, const MeasuredText& m) {
    LabelRequest request;
    request.category = category;
    request.width = m.width + 2 * kTotalLabelGap;
    request.height = m.height;
    request.final_flag = 1;
    return request;
}

// The totals' font as read_font_style reads it, read once for every label
// without a font of its own (text and alignment set per label).
TextStyle shared_totals_style(const DetailsBuild& build) {
    return read_font_style({}, totals_options(build.context), {});
}

DrawElement total_element(const DetailsBuild& build, std::string id, const MeasuredText& m, std::string_view align,
                          std::size_t category, std::optional<std::size_t> series, const TextStyle& shared) {
    DrawElement element;
    element.id = std::move(id);
    element.kind = ElementKind::TotalLabel;
    // The totals' style is copied only for a label with a font of its own.
    if (total_label_font_patch(build.context, category, series)) {
        element.text = read_font_style(m.text, total_label_style(build.context, category, series), align);
    } else {
        TextStyle style = shared;
        style.text = m.text;
        style.align = std::string(align);
        element.text = std::move(style);
    }
    element.category = static_cast<std::uint32_t>(category);
    if (series) element.series = static_cast<std::uint32_t>(*series);
    return element;
}

// Where a total label of width w starting at x goes: a fixed label is drawn
// there, and a placed column total (clustered charts) starts its search
// there. A label centred over a bar at the plot's end keeps to the band
// totals stay in (the plot's columns on vertical charts): it moves inwards
// rather than run into the value axis labels beside the plot. A label wider
// than that band keeps to the canvas instead.
double total_label_x(const DetailsBuild& build, double x, double w) {
    const LabelBox bounds = build.total_label_bounds();
    if (w <= bounds.x1 - bounds.x0) return std::clamp(x, bounds.x0, bounds.x1 - w);
    const double canvas_width = build.model().canvas_width;
    if (w <= canvas_width) return std::clamp(x, 0.0, canvas_width - w);
    return x;
}

// A fixed label goes out at once, kept in place by total_label_x; its box,
// the totals' gap wider a side, is an obstacle.
void emit_fixed(DetailsBuild& build, DrawElement element, double x, double y, double w, double h) {
    x = total_label_x(build, x, w);
    set_box_px(element, x, y, w, h);
    build.fixed_obstacles.push_back({std::nullopt, {x - kTotalLabelGap, y, x + w + kTotalLabelGap, y + h}, 1});
    build.elements.push_back(std::move(element));
}

// A block's totals before they go out: fixed at (x, y, w, h), or free;
// `first` marks those that keep their place before the others.
struct PendingTotal {
    DetailFreeLabel label;
    double x = 0, y = 0, w = 0, h = 0;
    bool free = false;
    bool first = false;
};

// The box a fixed total is drawn in, where emit_fixed draws it.
LabelBox fixed_total_box(const DetailsBuild& build, const PendingTotal& total) {
    const double x = total_label_x(build, total.x, total.w);
    return {x, total.y, x + total.w, total.y + total.h};
}

// Sends a block's totals out in their order. A fixed total has one place;
// where it would collide with a total already kept (many categories, long
// numbers) or stand on what totals keep off (totals_keep_off: a total left
// of its bar pushed past a plot that kept no room for it, onto the category
// names and the legend beside them), it finds no room and goes out unshown, as a data label the
// placement finds no room for does: its element stays in the drawing with
// its visible flag off and blocks no other label. The totals marked `first`
// are kept before the others, then the rest in order. Free totals go to the
// placement pass as before.
void emit_totals(DetailsBuild& build, std::vector<PendingTotal> totals) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < totals.size(); ++i)
        if (!totals[i].free) order.push_back(i);
    std::stable_partition(order.begin(), order.end(), [&totals](std::size_t i) { return totals[i].first; });
    std::vector<bool> shown(totals.size(), true);
    std::vector<LabelBox> kept;
    const std::vector<LabelBox> keep_off = order.empty() ? std::vector<LabelBox>{} : totals_keep_off(build);
    for (const std::size_t i : order) {
        const LabelBox box = fixed_total_box(build, totals[i]);
        const auto meets = [&box](const LabelBox& other) { return box_overlap_area(box, other) > 0; };
        if (std::any_of(kept.begin(), kept.end(), [&box](const LabelBox& other) { return totals_crowd(box, other); }) ||
            std::any_of(keep_off.begin(), keep_off.end(), meets))
            shown[i] = false;
        else
            kept.push_back(box);
    }
    for (std::size_t i = 0; i < totals.size(); ++i) {
        PendingTotal& total = totals[i];
        DrawElement& element = total.label.element;
        if (total.free) {
            set_box_px(element, total.x, total.y, total.w, total.h);
            build.free_totals.push_back(std::move(total.label));
        } else if (shown[i]) {
            emit_fixed(build, std::move(element), total.x, total.y, total.w, total.h);
        } else {
            const LabelBox box = fixed_total_box(build, total);
            set_box_px(element, box.x0, box.y0, total.w, total.h);
            element.visible = 0;
            build.elements.push_back(std::move(element));
        }
    }
}

LabelBox ordered_box(double x0, double y0, double x1, double y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

}  // namespace

std::vector<LabelBox> texts_kept_off(const DetailsBuild& build, std::span<const LabelBox> legend_items) {
    std::vector<LabelBox> boxes(legend_items.begin(), legend_items.end());
    for (const DrawElement& e : build.elements)
        if (e.kind == ElementKind::AxisLabel && e.visible)
            boxes.push_back({e.x / kPointsPerPixel, e.y / kPointsPerPixel, (e.x + e.width) / kPointsPerPixel,
                             (e.y + e.height) / kPointsPerPixel});
    for (const Rect& title : title_text_rects(build)) boxes.push_back(box_of(title));
    return boxes;
}

std::vector<LabelBox> totals_keep_off(DetailsBuild& build, std::span<const LabelBox> legend_items) {
    std::vector<LabelBox> boxes = texts_kept_off(build, legend_items);
    if (build.mode == StackingMode::Clustered && !build.model().is_area)
        for (const auto& [key, bar] : build.bar_rects()) boxes.push_back(box_of(bar));
    // Totals crowded up past the plot on a small canvas would stand on the
    // legend's entries in the band beside it.
    if (const std::optional<Rect> legend = legend_item_room(build)) boxes.push_back(box_of(*legend));
    return boxes;
}

bool totals_crowd(const LabelBox& text, const LabelBox& other) {
    return text.x0 < other.x1 + kTotalLabelGap && other.x0 - kTotalLabelGap < text.x1 && text.y0 < other.y1 &&
           other.y0 < text.y1;
}

void add_stacked_total_labels(DetailsBuild& build) {
    if (!build.scale_usable()) return;
    const ChartModel& model = build.model();
    const StackTotals& totals = build.layout.paddings.stack_totals;
    const TotalsFont font = totals_font(build);
    // Read once for every label.
    const PreparedNumberFormat format =
        prepare_number_format(resolve_label_number_format(build.model().number_formats, "totalLabels"));
    const TextStyle shared = shared_totals_style(build);
    const bool hundred = build.mode == StackingMode::HundredPercent;
    const bool area = model.is_area;
    const Rect& plot = build.plot;
    const std::vector<CategoryBand> bands =
        build.horizontal ? category_bands_px(model, plot.y, plot.y + plot.height)
                         : category_bands_px(model, plot.x, plot.x + plot.width);
    const std::size_t count = std::min({model.category_count(), bands.size(), totals.positive.size(),
                                        totals.negative.size()});

    std::vector<PendingTotal> pending;
    for (std::size_t c = 0; c < count; ++c) {
        const double pos = totals.positive[c];
        const double neg = totals.negative[c];
        if (!build.context.total_label_enabled(c) || (pos == 0 && neg == 0)) continue;
        // A Mekko column of no width draws no bar (its segments are hidden):
        // a total there would stand over nothing, on its neighbour's edge.
        if (!(bands[c].width > 0)) continue;
        double shown = pos + neg;
        if (hundred) {
            shown = 0;
            for (std::size_t s = 0; s < model.series_count(); ++s) shown += std::fabs(model.value_at(s, c));
        }
        const bool up = pos + neg >= 0 || hundred;
        const double end_value = hundred ? 100 : up ? pos : neg;
        const MeasuredText m = measure_total(build, font, shown, format, build.horizontal);
        const double w = m.width, h = m.height;
        const CategoryBand& band = bands[c];
        const double centre = band.start + band.width * 0.5;
        const bool free = area || total_has_manual_placement(build.context, c);

        LabelRequest request = total_label_request(c, m);
        double x = 0, y = 0;
        std::string_view align;
        if (!build.horizontal) {
            align = "center";
            if (hundred) y = area ? build.value_px(100) - 6 - font.ascent
                                  : build.value_px(100) - 3.5 - font.line_height + (font.line_height - h) * 0.5;
            else y = up ? build.value_px(pos) - 3.5 - font.ascent : build.value_px(neg) + 3.5;
            double label_centre = centre;
            if (area) {
                const double lo = plot.x + w * 0.5 + 5, hi = plot.x + plot.width - (w * 0.5 + 5);
                label_centre = lo > hi ? (lo + hi) / 2 : std::clamp(centre, lo, hi);
            }
            x = label_centre - w * 0.5;
            const double baseline = y + font.ascent;
            if (area) {
                const double yd = hundred ? baseline + 6 : up ? baseline + 3.5 : y - 3.5;
                request.anchor_box = LabelBox{centre, yd, centre, yd};
            } else {
                request.anchor_box = ordered_box(band.start, build.value_px(0), band.start + band.width,
                                                 build.value_px(end_value));
            }
            double anchor_y = up ? baseline : y;
            if (hundred) anchor_y = area ? baseline : build.value_px(100) - 3.5;
            request.anchor = {label_centre, anchor_y};
            request.baseline_offset = (y + 0.5 * h) - anchor_y;
        } else {
            align = "left";
            y = centre - h * 0.5;
            x = up ? build.value_px(end_value) + 3.5 : build.value_px(neg) - 3.5 - w;
            const double near = up ? x : x + w;
            request.anchor = {near, centre};
            if (area) {
                const double lo = plot.y + 3, hi = plot.y + plot.height - h - 3;
                y = lo > hi ? (lo + hi) / 2 : std::clamp(y, lo, hi);
                const double point_x = up ? x - 3.5 : x + w + 3.5;
                request.anchor_box = LabelBox{point_x, centre, point_x, centre};
                request.anchor = {near, y + 0.5 * h};
            } else {
                request.anchor_box = ordered_box(build.value_px(0), band.start, build.value_px(end_value),
                                                 band.start + band.width);
                // Beside a bar at the plot's end, thinner than the label on
                // a short plot, the label keeps to the canvas: it moves in
                // rather than hang past its edge (the room under the plot
                // may be a pixel; the total a neighbour then meets goes out).
                const double foot = model.canvas_height;
                if (h <= foot) y = std::clamp(y, 0.0, foot - h);
                request.anchor = {near, y + 0.5 * h};
            }
            request.side_offset = (up ? 0.5 : -0.5) * w;
        }

        DrawElement element = total_element(build, "totalLabel-" + std::to_string(c), m, align, c, std::nullopt, shared);
        pending.push_back({{request, std::move(element)}, x, y, w, h, free});
    }
    emit_totals(build, std::move(pending));
}

void add_clustered_total_labels(DetailsBuild& build) {
    if (!build.scale_usable()) return;
    const ChartModel& model = build.model();
    const TotalsFont font = totals_font(build);
    // Read once for every label.
    const PreparedNumberFormat format =
        prepare_number_format(resolve_label_number_format(build.model().number_formats, "totalLabels"));
    const TextStyle shared = shared_totals_style(build);
    const BarRectMap& bars = build.bar_rects();
    build.free_totals.reserve(build.free_totals.size() + bars.size());
    for (const auto& [key, bar] : bars) {
        const auto [c, s] = key;
        if (s == TOTAL_BAR_SERIES) continue;
        const double v = model.value_at(s, c);
        if (std::isnan(v) || !build.context.total_label_shown(c, s) || model.missing_at(s, c)) continue;
        const MeasuredText m = measure_total(build, font, v, format, build.horizontal);
        const bool positive = v >= 0;

        LabelRequest request = total_label_request(c, m);
        request.anchor_box = box_of(bar);
        std::string_view align = "center";
        if (build.horizontal) {
            align = positive ? "left" : "right";
            request.anchor = {positive ? bar.right() + 3.5 : bar.x - 3.5, bar.y + bar.height * 0.5};
            request.side_offset = (positive ? 0.5 : -0.5) * m.width;
        } else {
            // The label's box keeps to the plot's columns as a fixed total
            // does: over a bar at the plot's end a long number's box shifts
            // inwards beside its anchor (off the value axis labels), while
            // the anchor stays over the bar for the search and the leadline.
            const double centre = bar.x + bar.width * 0.5;
            request.anchor = {centre, positive ? bar.y - 3.5 : bar.bottom() + 3.5};
            request.side_offset = total_label_x(build, centre - m.width * 0.5, m.width) + m.width * 0.5 - centre;
            request.baseline_offset = m.height * 0.5 + (positive ? -font.ascent : 0.0);
        }
        // Made in the label it belongs to: the element moves once, into the list.
        build.free_totals.push_back(
            {request, total_element(build, "totalLabel-" + std::to_string(c) + "-" + std::to_string(s), m, align, c,
                                    s, shared)});
    }
}

void add_waterfall_total_labels(DetailsBuild& build) {
    const ChartModel& model = build.model();
    build.waterfall_columns = compute_waterfall_columns(model);
    if (!build.scale_usable()) return;
    const TotalsFont font = totals_font(build);
    const double below_ascent = (text::ascent_ratio(font.family) == 0.969 ? 0.1938 : 0.181) * font.px;
    // Read once for every label.
    const PreparedNumberFormat format =
        prepare_number_format(resolve_label_number_format(build.model().number_formats, "totalLabels"));
    const TextStyle shared = shared_totals_style(build);
    const Rect& plot = build.plot;
    const double s0 = build.horizontal ? plot.y : plot.x;
    const double length = build.horizontal ? plot.height : plot.width;
    const std::size_t n = build.waterfall_columns.size();

    std::vector<PendingTotal> pending;
    for (std::size_t i = 0; i < n; ++i) {
        if (!build.context.total_label_enabled(i)) continue;
        const WaterfallColumn& column = build.waterfall_columns[i];
        const double shown = waterfall_label_value(column, i);
        const double e = build.value_px(waterfall_label_anchor(column, i));
        const bool up = shown >= 0;
        const MeasuredText m = measure_total(build, font, shown, format);
        const double w = m.width, h = m.height;
        const CategoryBand bar = bar_category_band(s0, length, n, model.bar_padding, i);

        LabelRequest request = total_label_request(i, m);
        double x = 0, y = 0;
        std::string_view align;
        if (!build.horizontal) {
            align = "center";
            x = bar.start + 0.5 * bar.width - 0.5 * w;
            y = up ? e - 5 - font.ascent : e + 5 - below_ascent;
            request.anchor_box = LabelBox{bar.start, e, bar.start + bar.width, e};
            request.anchor = {x + 0.5 * w, up ? e - 5 : e + 5};
            request.baseline_offset = (y + 0.5 * h) - request.anchor.y;
        } else {
            align = up ? "left" : "right";
            x = up ? e + 3.5 : e - 3.5 - w;
            y = bar.start + 0.5 * bar.width - 0.5 * h;
            request.anchor_box = LabelBox{e, bar.start, e, bar.start + bar.width};
            request.anchor = {up ? x : x + w, y + 0.5 * h};
            request.side_offset = (up ? 0.5 : -0.5) * w;
        }
        DrawElement element = total_element(build, "totalLabel-" + std::to_string(i), m, align, i, std::nullopt, shared);
        // A total column's label is kept before the changes beside it.
        pending.push_back({{request, std::move(element)}, x, y, w, h, total_has_manual_placement(build.context, i),
                           column.is_total && i > 0});
    }
    emit_totals(build, std::move(pending));
}

}  // namespace kg::chart
