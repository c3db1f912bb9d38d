#include "src-pptx-com-addin/engine/scatter/legend_color.h"

#include "src-pptx-com-addin/engine/style/palette_color.h"

namespace kg::chart {

std::string legend_color_at(const LegendOptions& legend, std::size_t index) {
    const std::optional<std::string>& given = legend.color(index);
    if (given && !given->empty() && *given != "spreadsheet") return *given;
    return std::string(kSeriesPalette[index % kSeriesPalette.size()]);
}

}  // namespace kg::chart
