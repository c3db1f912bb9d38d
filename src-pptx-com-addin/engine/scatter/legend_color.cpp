/*
 * Picks series colours from the legend or the palette, and steps through scatter points, letting a
 * point's own colour override its series' one.
 */
#include "src-pptx-com-addin/engine/scatter/legend_color.h"

#include "src-pptx-com-addin/engine/style/palette_color.h"

namespace kg::chart {

std::string legend_color_at(const LegendOptions& legend, std::size_t index) {
    const std::optional<std::string>& given = legend.color(index);
    if (given && !given->empty() && *given != "spreadsheet") return *given;
    return std::string(kSeriesPalette[index % kSeriesPalette.size()]);
}

std::optional<std::string> next_visible_point_color(const std::vector<ScatterPoint>& points, std::size_t& at,
                                                    const ScatterPointOptions& options, const LegendOptions& legend) {
    for (; at < points.size(); ++at) {
        const ScatterPoint& point = points[at];
        if (!options.category_shown(point.category)) continue;
        // Advanced before returning, so that the caller's next call resumes after this point;
        // hidden points are passed for good as well.
        ++at;
        const std::optional<std::string>& own = options.marker(point.index).color;
        // The override goes by the point's index, the fallback by its category's.
        return own ? *own : legend_color_at(legend, point.category_index);
    }
    return std::nullopt;
}

}  // namespace kg::chart
