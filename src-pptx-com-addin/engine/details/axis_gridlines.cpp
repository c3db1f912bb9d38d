/*
 * Works out where a chart's gridlines run and appends the finished lines to the build's elements.
 * The category, Mekko column and percentage cases first test the chart's orientation and kind and
 * add nothing when it is not theirs, so a caller may try them in turn. Each case turns its
 * positions into pairs of value and pixel and hands them to build_gridlines with the options of
 * one axis side. Lines across the plot width take a detour through horizontal_gridlines, which
 * swaps their axes.
 */
#include "src-pptx-com-addin/engine/details/axis_gridlines.h"

#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/gridlines/gridlines.h"

namespace kg::chart {
namespace {

const GridlineOptions& gridline_options(const DetailsBuild& build, Side side) {
    return build.model().axes.sides[side].gridlines;
}

void append_lines(DetailsBuild& build, std::vector<DrawElement> lines) {
    for (DrawElement& line : lines) build.elements.push_back(std::move(line));
}

// The bottom side carries the categories when its axis id is "domain"; the position alone does not
// tell.
bool bottom_is_category_axis(const DetailsBuild& build) { return build.model().axes.sides[Side::Bottom].id == "domain"; }

}  // namespace

bool is_mekko_chart(const ChartModel& model) { return model.is_mekko || model.mekko_widths.has_value(); }

// build_gridlines treats tick pixels as x and the span as y. Swapping both pairs mirrors the
// result: a line at x = 120 starting at y = 40 ends up at y = 120 starting at x = 40.
std::vector<DrawElement> horizontal_gridlines(const GridlineOptions& options, std::span<const TickPixel> ticks,
                                              Side side, double x, double width, double step) {
    std::vector<DrawElement> lines = build_gridlines(options, ticks, side, x, width, step);
    for (DrawElement& line : lines) {
        std::swap(line.x, line.y);
        std::swap(line.width, line.height);
    }
    return lines;
}

std::vector<TickPixel> percent_tick_pixels(double step, double offset, double length) {
    // Written as a negation so that NaN is refused too.
    if (!(step > 0)) return {};
    // The small excess over 100 keeps the last tick when a rounded step overshoots slightly:
    // 33.33333333334 still gives n = 3, where a plain 100 would give 2.
    const double n = std::floor(100.00000001 / step);
    // Also stops an infinite n from a tiny step, which must not reach the integer cast below.
    if (!(n <= kMaxTickIntervals)) return {};
    std::vector<TickPixel> ticks;
    for (std::uint64_t i = 0; i <= static_cast<std::uint64_t>(n); ++i) {
        // Multiplying afresh keeps rounding errors from adding up. With step 30, offset 50 and
        // length 200 the ticks are 0, 30, 60 and 90 at pixels 50, 110, 170 and 230.
        const double value = static_cast<double>(i) * step;
        ticks.push_back({value, offset + value / 100 * length});
    }
    return ticks;
}

std::vector<TickPixel> band_centres(std::span<const CategoryBand> bands) {
    std::vector<TickPixel> centres;
    centres.reserve(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i)
        centres.push_back({static_cast<double>(i), bands[i].start + bands[i].width * 0.5});
    return centres;
}

std::vector<TickPixel> bottom_value_ticks(const DetailsBuild& build) {
    return ValueScale::on_plot(build.layout.value_scale, build.plot, true).ticks();
}

void add_value_axis_gridlines(DetailsBuild& build, const ValueAxisLabelSet& set) {
    const Side side = set.side;
    // The options come from the side that the name maps back to, while the lines keep the label
    // set's own side. The dereference relies on side_from_name knowing each name that side_name
    // gives here.
    const Side axis_side = *side_from_name(side_name(side));
    const AxisOptions& axis = build.model().axes.sides[axis_side];
    // The left side draws without asking whether its axis is enabled; the others need it switched
    // on.
    if (side != Side::Left && axis.enabled != true) return;
    append_lines(build, horizontal_gridlines(axis.gridlines, set.ticks, side, build.plot.x, build.plot.width, set.step));
}

void add_category_gridlines(DetailsBuild& build) {
    if (build.horizontal || !bottom_is_category_axis(build) || is_mekko_chart(build.model())) return;
    const std::vector<CategoryBand> bands =
        category_bands_px(build.model(), build.plot.x, build.plot.x + build.plot.width);
    const std::vector<TickPixel> centres = band_centres(bands);
    append_lines(build, build_gridlines(gridline_options(build, Side::Bottom), centres, Side::Bottom, build.plot.y,
                                        build.plot.height));
}

void add_mekko_column_gridlines(DetailsBuild& build) {
    if (build.horizontal || !is_mekko_chart(build.model())) return;
    const std::optional<std::vector<MekkoColumn>> columns = mekko_column_widths(build.model());
    if (!columns) return;
    std::vector<TickPixel> centres;
    for (const MekkoColumn& column : *columns) {
        const double m = (column.start + column.end) * 0.5;
        centres.push_back({m * 100, build.plot.x + m * build.plot.width});
    }
    append_lines(build, build_gridlines(gridline_options(build, Side::Bottom), centres, Side::Bottom, build.plot.y,
                                        build.plot.height));
}

void add_percent_gridlines(DetailsBuild& build) {
    if (!build.horizontal || !is_mekko_chart(build.model())) return;
    const AxisLabelOptions& labels = build.model().axes.sides[Side::Left].labels;
    // A custom interval wins over the preferred one; with neither there is no step to draw by, and
    // no lines are added.
    std::optional<double> step = labels.custom_tick_interval;
    if (!step) step = labels.preferred_tick_interval;
    if (!step) return;
    const std::vector<TickPixel> ticks = percent_tick_pixels(*step, build.plot.y, build.plot.height);
    append_lines(build, horizontal_gridlines(gridline_options(build, Side::Left), ticks, Side::Left, build.plot.x,
                                             build.plot.width, *step));
}

// Unlike the cases above, this one tests nothing: the caller must make sure that the bottom axis
// shows values, and pass ticks in canvas x.
void add_bottom_value_gridlines(DetailsBuild& build, std::span<const TickPixel> ticks) {
    append_lines(build, build_gridlines(gridline_options(build, Side::Bottom), ticks, Side::Bottom, build.plot.y,
                                        build.plot.height, build.layout.value_scale.step));
}

}  // namespace kg::chart
