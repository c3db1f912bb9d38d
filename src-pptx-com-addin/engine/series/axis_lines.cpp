/*
 * Turns the settled layout into line elements for the axes and their ticks. Each builder reads the
 * options of its side, finds the line's position from the plot rectangle or the value scale, and
 * appends the line before its ticks. Value ticks come from the scale or from the value-axis label
 * sets, category ticks from the category geometry. The right axis has its own entry point because
 * it is drawn after the series. Nothing is stored between calls, so the output depends on the
 * layout alone.
 */
#include "src-pptx-com-addin/engine/series/axis_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/category/category_positions.h"
#include "src-pptx-com-addin/engine/category/chart_boundaries.h"
#include "src-pptx-com-addin/engine/drawing/draw_layer.h"
#include "src-pptx-com-addin/engine/drawing/element_ids.h"
#include "src-pptx-com-addin/engine/gridlines/value_axis_label_sets.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// Fallback for a tick length that is absent, zero or negative.
constexpr double kDefaultTickLength = 6;

// Shared by lines and ticks, so both take their colour and width from the same side options.
DrawElement furniture_element(std::string id, std::string key, Side side, const AxisLineOptions& o, double x1,
                         double y1, double x2, double y2) {
    DrawElement e = make_line_element(std::move(id), x1, y1, x2, y2, o.color, o.width);
    e.key = std::move(key);
    e.side = side;
    return e;
}

DrawElement furniture_axis_line(Side side, const AxisLineOptions& o, double x1, double y1, double x2, double y2) {
    return furniture_element(element_id::axis_line(side), "axisLine", side, o, x1, y1, x2, y2);
}

// The id carries side and index, the key just the index: tick 2 on the left and tick 2 at the
// bottom share a key and are told apart by their side.
DrawElement furniture_tick_mark(Side side, std::size_t i, const AxisLineOptions& o, double x1, double y1, double x2,
                      double y2) {
    return furniture_element(element_id::tick_mark(side, i), element_id::tick_mark_key(i), side, o, x1, y1, x2, y2);
}

// v clamped into the range between a and b, whichever way round they lie (a
// plot with paddings larger than its canvas has a negative extent).
double furniture_clamp_between(double v, double a, double b) { return std::clamp(v, std::fmin(a, b), std::fmax(a, b)); }

AxisLineOptions furniture_side_options(const ChartLayout& layout, Side side) {
    return read_axis_line_options(layout.context.model.axes.sides[side]);
}

// Tick pixels of the first value-axis label set on a side.
std::optional<std::vector<double>> furniture_side_tick_pixels(const ChartLayout& layout, Side side) {
    // Uses the sets that value_axes_layout produces for the labels, so tick marks land on the
    // pixels of the labels' ticks.
    const ValueAxisFrame frame{&layout.context, layout.value_scale, layout.plot_frame(), layout.secondary_axis()};
    for (const ValueAxisLabelSet& set : value_axes_layout(frame)) {
        if (set.side != side) continue;
        std::vector<double> ticks;
        for (const TickPixel& t : set.ticks) ticks.push_back(t.pixel);
        return ticks;
    }
    // No value axis on this side. This differs from an empty vector, which means an axis that has
    // no ticks.
    return std::nullopt;
}

// Does nothing unless the chart is horizontal, its primary axis is on top and that side is shown,
// so build_axis_lines can call it for every chart. It does not suppress the bottom line, which
// follows its own options.
void add_top_axis(const ChartLayout& layout, std::vector<DrawElement>& out) {
    const ChartModel& model = layout.context.model;
    if (!model.horizontal || model.axes.primary != Side::Top) return;
    const AxisLineOptions o = furniture_side_options(layout, Side::Top);
    if (!o.shown) return;
    const Rect p = layout.plot_frame();
    out.push_back(furniture_axis_line(Side::Top, o, p.x, p.y, p.x + p.width, p.y));
    if (!o.ticks_shown) return;
    // The final argument selects the horizontal direction, so the tick pixels are x positions.
    const std::vector<TickPixel> ticks = ValueScale::on_plot(layout.value_scale, p, true).ticks();
    for (std::size_t i = 0; i < ticks.size(); ++i)
        out.push_back(furniture_tick_mark(Side::Top, i, o, ticks[i].pixel, p.y - o.tick_length, ticks[i].pixel, p.y));
}

// Appends the left line, the bottom line, the category ticks, the left ticks and then any
// continuous-axis ticks. The zero position is computed before the bottom line because the category
// ticks hang from it too.
void add_vertical_axes(const ChartLayout& layout, std::vector<DrawElement>& out) {
    const ChartContext& context = layout.context;
    const Rect p = layout.plot_frame();
    const AxisLineOptions left = furniture_side_options(layout, Side::Left);
    const AxisLineOptions bottom = furniture_side_options(layout, Side::Bottom);
    if (left.shown) out.push_back(furniture_axis_line(Side::Left, left, p.x, p.y, p.x, p.y + p.height));

    const AxisScale& scale = layout.value_scale;
    // The plot bottom stands in when the range is empty or reversed, where the scale is not asked
    // for the pixel of 0.
    double zero = p.y + p.height;
    // Clamping keeps the line in the plot when 0 is out of range: with values 10 to 50 it rests on
    // the bottom edge, with -50 to -10 on the top edge.
    if (scale.max > scale.min)
        zero = furniture_clamp_between(ValueScale::on_plot(scale, p, false).to_pixel(0), p.y, p.y + p.height);
    if (bottom.shown) out.push_back(furniture_axis_line(Side::Bottom, bottom, p.x, zero, p.x + p.width, zero));

    // A scatter scale means the bottom axis is continuous; it rules out the category ticks here
    // and guards the dereference further down.
    const bool continuous = layout.paddings.scatter_scale.has_value();
    if (bottom.shown && bottom.ticks_shown && !continuous) {
        std::vector<double> xs;
        if (context.model.line_or_area) {
            // Positions are fractions of the plot width: 0.25 in a plot at x 50 and 400 wide gives
            // a tick at 150.
            for (double position : category_positions(context.model)) xs.push_back(p.x + p.width * position);
        } else {
            // Bars get ticks at the category boundaries, between the groups and not under them.
            xs = category_boundaries_px(context, p.x, p.x + p.width);
        }
        for (std::size_t i = 0; i < xs.size(); ++i)
            out.push_back(furniture_tick_mark(Side::Bottom, i, bottom, xs[i], zero, xs[i], zero + bottom.tick_length));
    }
    if (left.shown && left.ticks_shown) {
        // The left line needs just its options, but its ticks also need a value axis on that side;
        // without one the line stays bare.
        if (const auto ys = furniture_side_tick_pixels(layout, Side::Left)) {
            for (std::size_t i = 0; i < ys->size(); ++i)
                out.push_back(
                    furniture_tick_mark(Side::Left, i, left, p.x - left.tick_length, (*ys)[i], p.x, (*ys)[i]));
        }
    }
    if (bottom.shown && bottom.ticks_shown && continuous) {
        // The continuous axis has its own scale, separate from the value scale that positions the
        // left ticks.
        const std::vector<TickPixel> ticks = ValueScale::on_plot(*layout.paddings.scatter_scale, p, true).ticks();
        const double base = p.y + p.height;
        for (std::size_t i = 0; i < ticks.size(); ++i)
            out.push_back(furniture_tick_mark(Side::Bottom, i, bottom, ticks[i].pixel, base, ticks[i].pixel,
                                    base + bottom.tick_length));
    }
}

// The roles are swapped against the vertical case: the left line is the category axis and stands
// at the pixel of 0, while the bottom line carries the value ticks.
void add_horizontal_axes(const ChartLayout& layout, std::vector<DrawElement>& out) {
    const Rect p = layout.plot_frame();
    const AxisLineOptions left = furniture_side_options(layout, Side::Left);
    const AxisLineOptions bottom = furniture_side_options(layout, Side::Bottom);
    if (left.shown) {
        const double zero =
            furniture_clamp_between(ValueScale::on_plot(layout.value_scale, p, true).to_pixel(0), p.x, p.x + p.width);
        out.push_back(furniture_axis_line(Side::Left, left, zero, p.y, zero, p.y + p.height));
        // Nested under the line's own check, so hiding the side also hides its ticks. They start
        // at the zero line and move with it into the plot when the range holds negative values.
        if (left.ticks_shown) {
            const std::vector<double> ys = category_boundaries_px(layout.context, p.y, p.y + p.height);
            for (std::size_t i = 0; i < ys.size(); ++i)
                out.push_back(furniture_tick_mark(Side::Left, i, left, zero - left.tick_length, ys[i], zero, ys[i]));
        }
    }
    // The value line stays on the plot's bottom edge, independent of where 0 lies.
    if (bottom.shown) {
        const double base = p.y + p.height;
        out.push_back(furniture_axis_line(Side::Bottom, bottom, p.x, base, p.x + p.width, base));
        if (bottom.ticks_shown) {
            const std::vector<TickPixel> ticks = ValueScale::on_plot(layout.value_scale, p, true).ticks();
            for (std::size_t i = 0; i < ticks.size(); ++i)
                out.push_back(furniture_tick_mark(Side::Bottom, i, bottom, ticks[i].pixel, base, ticks[i].pixel,
                                        base + bottom.tick_length));
        }
    }
}

}  // namespace

// A returned result holds at least one tick, because a scale that yields none is turned away
// first. Range and step are copied from the same scale as the ticks, so they agree with each
// other.
std::optional<ValueAxisTicks> value_axis_ticks(const ChartLayout& layout) {
    const ValueScale& scale = layout.value_scale;
    if (layout.context.model.pie_like || tick_count(scale) == 0) return std::nullopt;
    ValueAxisTicks out;
    out.ticks = scale.ticks();
    out.min = scale.min;
    out.max = scale.max;
    out.step = scale.step;
    return out;
}

AxisLineOptions read_axis_line_options(const AxisOptions& axis) {
    AxisLineOptions o;
    o.shown = axis.shown();
    o.ticks_shown = axis.tick_marks.visible;
    const std::optional<double> length = axis.tick_marks.length;
    // Tests for a value above 0 and not just for presence, so a length of 0 gives 6 px ticks;
    // ticks are hidden through their visibility flag instead.
    o.tick_length = length && *length > 0 ? *length : kDefaultTickLength;
    o.color = axis.axis_color;
    o.width = axis.axis_width;
    return o;
}

// The top axis comes first and adds nothing on vertical charts; after it exactly one of the two
// orientation builders runs.
std::vector<DrawElement> build_axis_lines(const ChartLayout& layout) {
    std::vector<DrawElement> out;
    add_top_axis(layout, out);
    if (layout.context.model.horizontal) add_horizontal_axes(layout, out);
    else add_vertical_axes(layout, out);
    return out;
}

// Being shown is not enough here: unlike the left line, the right one also needs a value-axis
// label set on its side. Horizontal charts return before any layout work.
std::vector<DrawElement> build_right_axis_line(const ChartLayout& layout) {
    std::vector<DrawElement> out;
    if (layout.context.model.horizontal) return out;
    const auto ys = furniture_side_tick_pixels(layout, Side::Right);
    if (!ys) return out;
    const AxisLineOptions right = furniture_side_options(layout, Side::Right);
    if (!right.shown) return out;
    const Rect p = layout.plot_frame();
    const double x = p.x + p.width;
    // Ticks start at the plot's right edge and point outward, so they stay clear of the series
    // area.
    out.push_back(furniture_axis_line(Side::Right, right, x, p.y, x, p.y + p.height));
    if (right.ticks_shown)
        for (std::size_t i = 0; i < ys->size(); ++i)
            out.push_back(furniture_tick_mark(Side::Right, i, right, x, (*ys)[i], x + right.tick_length, (*ys)[i]));
    return out;
}

}  // namespace kg::chart
