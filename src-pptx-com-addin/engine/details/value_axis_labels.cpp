#include "src-pptx-com-addin/engine/details/value_axis_labels.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/details/label_outlines.h"
#include "src-pptx-com-addin/engine/details/legend_items.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/gridlines/axis_label_geometry.h"
#include "src-pptx-com-addin/engine/gridlines/gridlines.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {
namespace {

enum class ValueLabelFamily { Beside, Below, Above };

struct ValueLabelRun {
    Side side = Side::Left;
    ValueLabelFamily family = ValueLabelFamily::Beside;
    const Json* number_format = nullptr;
    double step = 0;  // the tick step, which settles the decimal a tick stands for
};

void add_value_labels(DetailsBuild& build, std::span<const TickPixel> ticks, const ValueLabelRun& run) {
    const Side side = run.side;
    const AxisOptions& axis = build.model().axes.sides[side];
    if (!axis.labels_shown()) return;
    // The label style and its per-label text overrides stay in the document.
    const Json& labels = axis_label_style(build.context, side);
    const double px = axis.labels.drawn_px();
    const std::string family = axis.labels.family();
    const double d = axis_label_offset(axis.labels, axis.visible_tick_marks());
    const bool by_value = run.family == ValueLabelFamily::Beside;
    const Rect& plot = build.plot;
    // A label runs to no more than a value label's widest, nor past the
    // canvas edge: the bands beside the plot keep room for the labels, but
    // on a canvas too narrow for its bands they shrink, and a label beside
    // the plot is cut to the canvas left to it.
    const std::size_t first = build.elements.size();
    std::vector<double> values;  // of the labels appended, in order
    std::vector<bool> cut_flags;  // of the same, whether cut with "..." 
    // A label beside the plot stands beside its tick: one taller than the
    // room between the title blocks over the plot and the footnote under it
    // (a large font on a short plot) goes out rather than stand on them.
    const std::vector<Rect> title_texts = by_value ? title_text_rects(build) : std::vector<Rect>{};
    const auto on_title_text = [&title_texts](double x, double y, double w, double h) {
        constexpr double kTouch = 0.5;  // boxes touching by less stand apart
        return std::any_of(title_texts.begin(), title_texts.end(), [&](const Rect& t) {
            return x + kTouch < t.right() && t.x + kTouch < x + w && y + kTouch < t.bottom() && t.y + kTouch < y + h;
        });
    };
    double max_width = by_value ? side_value_label_max_width(build.model()) : value_label_max_width(build.model());
    if (by_value) {
        const double room = side == Side::Left ? plot.x - d : build.model().canvas_width - (plot.x + plot.width + d);
        max_width = std::fmin(max_width, std::fmax(room, 0.0));
    }

    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const TickPixel& tick = ticks[i];
        // Only the labels beside the plot are looked up by value.
        const std::string key = by_value ? tick_override_key(tick.value, run.step, axis.labels.value_keys) : "";
        if (axis.labels.tick_hidden(by_value, i, key)) continue;
        const auto [text, w, cut] =
            fitted_value_label(build.metrics, tick.value, run.step, *run.number_format, max_width, px, family);
        // Beside the plot, a label whose ellipsis does not fit its room
        // goes out unshown.
        const bool fits = !by_value || !(w > max_width);
        std::optional<double> recorded;
        if (by_value) recorded = recorded_text_height(build, text, px);
        const double h = recorded ? *recorded : ratio_line_height(px, family);

        double x = 0, y = 0;
        bool on_canvas = true;
        std::string_view align = "center";
        switch (run.family) {
        case ValueLabelFamily::Beside:
            y = tick.pixel + beside_value_label_run(px, family, h).top;
            // A label at a plot end that a short canvas leaves no room to
            // hang past it moves back onto the canvas, as long as it still
            // stands beside its tick; else it goes out unshown.
            if (const double foot = build.model().canvas_height; y < 0 || y + h > foot) {
                y = std::max(0.0, std::min(y, foot - h));
                if (!(y <= tick.pixel && tick.pixel <= y + h && y + h <= foot)) on_canvas = false;
            }
            if (run.side == Side::Left) {
                x = plot.x - d - w;
                align = "right";
            } else {
                x = plot.x + plot.width + d;
                align = "left";
            }
            if (on_title_text(x, y, w, h)) on_canvas = false;
            break;
        case ValueLabelFamily::Below:
            x = tick.pixel - w / 2;
            y = plot.y + plot.height + d;
            break;
        case ValueLabelFamily::Above:
            x = tick.pixel - w / 2;
            y = plot.y - d - h + 0.0375 * px;
            break;
        }

        DrawElement label;
        label.id = "axisLabel-" + std::string(side_name(side)) + "-" + std::to_string(i);
        label.kind = ElementKind::AxisLabel;
        label.side = run.side;
        label.text = read_font_style_with_overrides(text, labels, by_value, i, key, align);
        set_box_px(label, x, y, w, h);
        if (!fits || !on_canvas) label.visible = 0;
        build.elements.push_back(std::move(label));
        values.push_back(tick.value);
        cut_flags.push_back(cut);
    }
    // Where even the widest step leaves labels meeting, the end farther from
    // 0 stays, or the other one when only it is whole.
    hide_meeting_value_labels(std::span(build.elements).subspan(first), values, !by_value, 0, cut_flags);
}

}  // namespace

namespace {

// A box this close to a canvas edge is on the canvas (rounding of the
// pixel-to-point scale).
constexpr double kCanvasEdgeSlack = 1e-6;

}  // namespace

void keep_value_labels_off_category_names(DetailsBuild& build) {
    // Value labels stand beside an upright plot (left, right) or along a
    // plot on its side (bottom, top); the names under the one, left of the
    // other.
    const auto is_value_side = [&build](Side side) {
        return build.horizontal ? side == Side::Bottom || side == Side::Top : side == Side::Left || side == Side::Right;
    };
    const Side name_side = build.horizontal ? Side::Left : Side::Bottom;
    const auto shown_label = [](const DrawElement& e) {
        return e.kind == ElementKind::AxisLabel && e.visible && e.side;
    };
    std::vector<LabelOutline> names;
    for (const DrawElement& e : build.elements)
        if (shown_label(e) && *e.side == name_side) names.push_back(label_outline(e));
    if (names.empty()) return;

    for (DrawElement& label : build.elements) {
        if (!shown_label(label) || !is_value_side(*label.side)) continue;
        LabelOutline outline = label_outline(label);
        // Along the value axis, away from the first name it meets.
        const auto met = std::find_if(names.begin(), names.end(),
                                     [&](const LabelOutline& n) { return outlines_overlap(outline, n); });
        if (met == names.end()) continue;
        const double own_centre = build.horizontal ? label.x + label.width / 2 : label.y + label.height / 2;
        double name_lo = INFINITY, name_hi = -INFINITY;
        for (const auto& [x, y] : *met) {
            name_lo = std::min(name_lo, build.horizontal ? x : y);
            name_hi = std::max(name_hi, build.horizontal ? x : y);
        }
        const double sign = own_centre < (name_lo + name_hi) / 2 ? -1 : 1;
        const double mx = build.horizontal ? sign : 0, my = build.horizontal ? 0 : sign;
        const double limit = (build.horizontal ? label.width : label.height) / 2;
        // Clear of every name: a move off one may land on the next.
        double moved = 0;
        for (int round = 0; round < 4 && moved <= limit; ++round) {
            double step = 0;
            for (const LabelOutline& n : names) step = std::max(step, clearing_distance(outline, n, mx, my));
            if (step == 0) break;
            moved += step;
            outline = moved_outline(outline, mx * step, my * step);
        }
        bool clear = moved <= limit;
        // Nor past the canvas edge: a label moved off the names at the
        // canvas's top or foot would stand cut there.
        const auto on_canvas = [&build](double x, double y, const DrawElement& box) {
            const double width = build.model().canvas_width * kPointsPerPixel;
            const double height = build.model().canvas_height * kPointsPerPixel;
            return x >= -kCanvasEdgeSlack && y >= -kCanvasEdgeSlack && x + box.width <= width + kCanvasEdgeSlack &&
                   y + box.height <= height + kCanvasEdgeSlack;
        };
        if (on_canvas(label.x, label.y, label) && !on_canvas(label.x + mx * moved, label.y + my * moved, label))
            clear = false;
        for (const LabelOutline& n : names) clear = clear && !outlines_overlap(outline, n);
        for (const DrawElement& other : build.elements)
            if (clear && &other != &label && shown_label(other) && *other.side != name_side)
                clear = !outlines_overlap(outline, label_outline(other));
        if (!clear) {
            label.visible = 0;
            continue;
        }
        label.x += mx * moved;
        label.y += my * moved;
    }
}

void add_value_axis_labels(DetailsBuild& build, const ValueAxisLabelSet& set) {
    add_value_labels(build, set.ticks, {set.side, ValueLabelFamily::Beside, &set.number_format, set.step});
}

void add_bottom_value_labels(DetailsBuild& build, std::span<const TickPixel> ticks) {
    const Json format = number_format_for_value(build.model().axes.sides[Side::Bottom].labels.number_format,
                                                build.layout.value_scale.step);
    add_value_labels(build, ticks, {Side::Bottom, ValueLabelFamily::Below, &format, build.layout.value_scale.step});
}

void add_top_secondary_labels(DetailsBuild& build) {
    const std::optional<ValueAxisLabelSet> set =
        top_secondary_axis_label_set(
            {&build.context, build.layout.value_scale, build.plot, build.layout.secondary_axis()});
    if (!set) return;
    add_value_labels(build, set->ticks, {Side::Top, ValueLabelFamily::Above, &set->number_format, set->step});
}

}  // namespace kg::chart
