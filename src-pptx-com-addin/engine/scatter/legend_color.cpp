#include "engine/scatter/legend_color.h"

#include <optional>
#include <string_view>

#include "engine/json/json_read.h"
#include "engine/style/palette_color.h"

namespace kg::engine {

std::string legend_color_at(const Json& document, std::size_t index) {
    const std::optional<std::string_view> given =
        json_text(json_element(json_path(document, {"legend", "colors"}), index));
    if (given && !given->empty() && *given != "spreadsheet") return std::string(*given);
    return std::string(kSeriesPalette[index % kSeriesPalette.size()]);
}

}  // namespace kg::engine
