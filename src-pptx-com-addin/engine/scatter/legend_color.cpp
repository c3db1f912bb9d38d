#include "engine/scatter/legend_color.h"

#include <optional>

#include "engine/style/palette_color.h"

namespace kg::engine {

std::string legend_color_at(const LegendOptions& legend, std::size_t index) {
    const std::optional<std::string>& given = legend.color(index);
    if (given && !given->empty() && *given != "spreadsheet") return *given;
    return std::string(kSeriesPalette[index % kSeriesPalette.size()]);
}

std::string legend_color_at(const Json& document, std::size_t index) {
    return legend_color_at(read_legend_options(document), index);
}

}  // namespace kg::engine
