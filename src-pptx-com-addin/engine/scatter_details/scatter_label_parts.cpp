#include "engine/scatter_details/scatter_label_parts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/format/number_format.h"
#include "engine/json/json_read.h"
#include "engine/style/color.h"

namespace kg::engine {

const Json& scatter_label_override(const Json& document, std::size_t index) {
    const Json& overrides = json_path(document, {"scatter", "dataLabels", "overrides"});
    if (overrides.is_array()) return json_element(overrides, index);
    return json_member(overrides, std::to_string(index));
}

std::string scatter_label_text(const Json& document, const ScatterPoint& point) {
    const Json& content = json_path(document, {"scatter", "labelContent"});
    std::vector<std::string_view> keys;
    if (content.is_array()) {
        for (const Json& entry : content)
            if (const std::optional<std::string_view> key = json_text(entry)) keys.push_back(*key);
    } else {
        keys.emplace_back("name");
    }
    const auto wants = [&keys](std::string_view key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };

    const Json& format = json_path(document, {"annotations", "dataLabels", "numberFormat"});
    std::string parts;
    const std::pair<std::string_view, double> values[] = {{"x", point.x}, {"y", point.y}, {"size", point.size}};
    for (const auto& [key, value] : values) {
        if (!wants(key) || !std::isfinite(value)) continue;
        if (!parts.empty()) parts += ", ";
        parts += format_number(value, format);
    }
    // The name leads whenever the point has one: the content list picks the
    // number parts.
    const std::string& name = point.name;
    if (name.empty()) return parts;
    if (parts.empty()) return name;
    return name + " (" + parts + ")";
}

std::vector<double> scatter_label_distances(double width, double height, double r2) {
    const double d = std::ceil(std::fmax(width / 2, height / 2) + r2 + 8);
    std::vector<double> distances = {0, 24, 32, 40, 50, 62, 78, 96, 112, 128, 148, d, d + 10, d + 20, d + 36};
    // A NaN distance would break the sort's order; such a label keeps the fixed list.
    if (!std::isfinite(d)) distances.resize(11);
    std::sort(distances.begin(), distances.end());
    distances.erase(std::unique(distances.begin(), distances.end()), distances.end());
    return distances;
}

std::string readable_text_color_on(std::string_view color) {
    const std::optional<std::string> hex = normalize_color(color);
    if (!hex || hex->size() != 7) return "#000000";
    const auto channel = [&hex](std::size_t at) {
        unsigned value = 0;
        std::from_chars(hex->data() + at, hex->data() + at + 2, value, 16);
        return static_cast<double>(value);
    };
    const double light = 0.299 * channel(1) + 0.587 * channel(3) + 0.114 * channel(5);
    return light > 150 ? "#000000" : "#FFFFFF";
}

}  // namespace kg::engine
