#include "engine/scatter/legend_color.h"

#include <optional>
#include <string_view>

#include "engine/json/json_read.h"
#include "engine/style/palette_color.h"

namespace kg::engine {

namespace {

std::string legend_color_or_palette(std::optional<std::string_view> given, std::size_t index) {
    if (given && !given->empty() && *given != "spreadsheet") return std::string(*given);
    return std::string(kSeriesPalette[index % kSeriesPalette.size()]);
}

}  // namespace

std::string legend_color_at(const LegendOptions& legend, std::size_t index) {
    const std::optional<std::string>& given = legend.color(index);
    return legend_color_or_palette(given ? std::optional<std::string_view>(*given) : std::nullopt, index);
}

std::string legend_color_at(const Json& document, std::size_t index) {
    // One entry only: the bubble size key asks once per point.
    return legend_color_or_palette(json_text(json_element(json_path(document, {"legend", "colors"}), index)), index);
}

}  // namespace kg::engine
