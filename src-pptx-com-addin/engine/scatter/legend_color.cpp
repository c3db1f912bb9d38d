#include "engine/scatter/legend_color.h"

#include "engine/style/palette_color.h"

namespace kg::engine {

std::string legend_color_at(const LegendOptions& legend, std::size_t index) {
    const std::optional<std::string>& given = legend.color(index);
    if (given && !given->empty() && *given != "spreadsheet") return *given;
    return std::string(kSeriesPalette[index % kSeriesPalette.size()]);
}

}  // namespace kg::engine
