#include "src-pptx-com-addin/engine/axis/category_value_point.h"

namespace kg::chart {

std::optional<LinePoint> CategoryValuePoint::operator()(std::size_t category,
                                                        std::optional<double> value) const {
    if (!value || category >= coordinates_.size()) return std::nullopt;
    const double along = scale_.to_pixel(*value);
    const double across = coordinates_[category];
    if (horizontal_) return LinePoint{category, along, across, *value};
    return LinePoint{category, across, along, *value};
}

}  // namespace kg::chart
