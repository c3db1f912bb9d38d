#include "src-pptx-com-addin/engine/scatter_details/scatter_label_parts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {

std::string scatter_label_text(const ScatterPointOptions& options, const Json& number_format,
                               const ScatterPoint& point) {
    std::string parts;
    const std::pair<bool, double> values[] = {
        {options.label_x, point.x}, {options.label_y, point.y}, {options.label_size, point.size}};
    for (const auto& [wanted, value] : values) {
        if (!wanted || !std::isfinite(value)) continue;
        if (!parts.empty()) parts += ", ";
        parts += format_number(value, number_format);
    }
    // The name leads whenever the point has one: the content list picks the
    // number parts. The label is measured one line high, so it is one line.
    const std::string name = text::one_line_text(point.name);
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

}  // namespace kg::chart
