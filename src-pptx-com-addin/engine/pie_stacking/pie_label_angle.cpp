#include "engine/pie_stacking/pie_label_angle.h"

#include <algorithm>
#include <optional>

#include "engine/json/json_read.h"

namespace kg::engine {

const Json& pie_slice_override(const Json& overrides, std::uint32_t index) {
    return json_member(overrides, index_key(index));
}

double series_label_angle(const Json& document, std::uint32_t slice_index, double low, double high) {
    const Json& entry = pie_slice_override(json_path(document, {"seriesLabels", "overrides"}), slice_index);
    if (const std::optional<double> angle = json_number(json_member(entry, "angle")))
        return std::min(std::max(*angle, low), high);
    return (low + high) / 2;
}

}  // namespace kg::engine
