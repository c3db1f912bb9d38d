/*
 * Maps a level to its pixel on the value axis and works out the slot positions along the category
 * axis. Placement needs a layout whose scales and bands are already set, as it clamps to the
 * scale's range and then tests the pixel against the bands. The slot positions belong to the whole
 * chart, so one result serves all its lines.
 */
#include "src-pptx-com-addin/engine/level_lines/level_line_placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_entries.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

}  // namespace

double level_value_pixel(const ChartLayout& layout, double value) { return layout.value_scale.to_pixel(value); }

std::optional<PlacedLevelLine> place_level_line(const ChartLayout& layout, const LevelLineOptions& line) {
    const ChartContext& context = layout.context;
    const ChartModel& model = context.model;
    const ChartPaddings& bands = layout.paddings;
    double value = 0;
    double pixel = 0;
    const ValueScale* secondary = settled_secondary_scale_for_line(layout, line);
    // A horizontal chart places every line on the primary scale, even one bound to the secondary
    // axis.
    if (secondary && !model.horizontal) {
        value = clamped_level_line_value(line, secondary->min, secondary->max);
        pixel = secondary->to_pixel(value);
    } else {
        // A level beyond the range is moved to the range's limit, so by itself that does not drop
        // the line.
        value = clamped_level_line_value(line, layout.value_scale.min, layout.value_scale.max);
        pixel = level_value_pixel(layout, value);
    }
    const double band_start = model.horizontal ? bands.bands.left.total : bands.bands.top.total;
    const double band_end =
        model.horizontal ? model.canvas_width - bands.bands.right.total : model.canvas_height - bands.bands.bottom.total;
    // Both ends belong to the band: with bands of 60 and 40 on an 800 px wide canvas, pixels 60 to
    // 760 pass. A NaN pixel fails the test and drops the line.
    if (!(band_start <= pixel && pixel <= band_end)) return std::nullopt;
    // The result points to the given line, which must outlive it.
    return PlacedLevelLine{level_line_label_slot(context, line), &line, pixel, value};
}

VerticalLinePositions level_line_span(const ChartLayout& layout) {
    const ChartModel& model = layout.context.model;
    const std::size_t n = model.category_count();
    // Without categories the result is empty, which label placement handles with its own insets,
    // and band 0 is never asked for below.
    if (n == 0) return {};
    const Rect plot = layout.plot_frame();
    const double start = model.horizontal ? plot.y : plot.x;
    const double length = model.horizontal ? plot.height : plot.width;
    const EdgeBand& start_band = model.horizontal ? layout.paddings.bands.top : layout.paddings.bands.left;
    const EdgeBand& end_band = model.horizontal ? layout.paddings.bands.bottom : layout.paddings.bands.right;

    // The chart kinds are tried in turn: the first helper that yields positions decides, and bar
    // positions serve when neither does.
    if (auto mekko = mekko_line_positions(layout.context, start, start + length, start_band, end_band))
        return std::move(*mekko);
    if (auto line = line_chart_line_positions(layout.context, start, start + length, start_band, end_band))
        return std::move(*line);
    std::vector<double> bar_starts;
    bar_starts.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        bar_starts.push_back(bar_category_band(start, length, n, model.bar_padding, i).start);
    // The width of the first band is passed on for all categories; only the starts are given one
    // by one.
    const double bar_width = bar_category_band(start, length, n, model.bar_padding, 0).width;
    return vertical_bar_line_positions(layout.context, start, start + length, start_band, end_band, bar_starts,
                                       bar_width);
}

}  // namespace kg::chart
