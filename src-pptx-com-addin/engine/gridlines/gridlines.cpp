/*
 * Turns an axis' ticks into gridline elements. For each tick, build_gridlines looks up a patch by
 * the tick's key, settles visibility, color, width and dash from the patch first, then the axis,
 * then a default, and converts pixels to points. The width is settled before the dash, because
 * dash_pattern divides by it.
 */
#include "src-pptx-com-addin/engine/gridlines/gridlines.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {

std::optional<std::vector<double>> dash_pattern(const std::optional<std::string>& text, std::optional<double> given) {
    const double width = given && *given > 0 ? *given : 0.5;
    if (!text) return std::nullopt;
    std::vector<double> dashes = parse_dash_text(*text);
    // A text that yields no numbers ends here too, so the caller draws a solid line.
    if (std::none_of(dashes.begin(), dashes.end(), [](double d) { return d > 0; })) return std::nullopt;
    for (double& d : dashes) d /= width;
    return dashes;
}

std::vector<DrawElement> build_gridlines(const GridlineOptions& options, std::span<const TickPixel> ticks,
                                         Side side, double span_start, double span_length, double step) {
    // Static, so that the reference `patch` can bind to it for ticks without an override.
    static const GridlineStyle kNoPatch;
    std::vector<DrawElement> lines;
    const GridlineStyle& base = options.axis;
    for (std::size_t n = 0; n < ticks.size(); ++n) {
        const TickPixel& tick = ticks[n];
        const auto found = options.overrides.find(tick_override_key(tick.value, step, options.overrides));
        const GridlineStyle& patch = found == options.overrides.end() ? kNoPatch : found->second;

        // A patch can hide a line the axis shows as well as show one it hides.
        if (!(patch.visible ? *patch.visible : base.visible.value_or(false))) continue;

        std::string color = "#aaaaaa";
        if (patch.color && !patch.color->empty()) color = *patch.color;
        else if (base.color) color = *base.color;

        double width = 0.5;
        // A patch width of 0 falls through to the axis width, whereas an axis width of 0 is taken
        // as it is.
        if (patch.width && *patch.width != 0) width = *patch.width;
        else if (base.width) width = *base.width;

        // The flag decides, not the text: a patch given without a text makes this line solid even
        // on a dashed axis.
        const std::optional<std::string>& dash = patch.dash_given ? patch.dash_array : base.dash_array;

        DrawElement line;
        line.id = "gridline-" + std::string(side_name(side)) + "-" + index_key(n);
        // Negative zero equals 0 in comparisons, so only its sign bit tells it apart and gives it
        // a key of its own.
        line.key = tick.value == 0 && std::signbit(tick.value) ? "-0" : gridline_value_key(tick.value);
        line.kind = ElementKind::Gridline;
        line.side = side;
        line.stroke = match_palette_color(color);
        line.stroke_width = width * 0.75;
        line.dash = dash_pattern(dash, width);
        line.x = tick.pixel * 0.75;
        line.y = span_start * 0.75;
        line.width = 0;
        line.height = span_length * 0.75;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace kg::chart
