// The pixel point of a line value: the category's coordinate along the
// category axis and the value's pixel along the value axis.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"

namespace kg::chart {

struct LinePoint {
    std::size_t category = 0;
    double x = 0;
    double y = 0;
    double value = 0;

    friend bool operator==(const LinePoint&, const LinePoint&) = default;
};

// Captures the orientation, the plot frame, the value scale and the pixel
// coordinate of each category.
class CategoryValuePoint {
public:
    CategoryValuePoint(AxisScale scale, Rect plot, bool horizontal,
                       std::vector<double> category_coordinates)
        : scale_(ValueScale::on_plot(scale, plot, horizontal)),
          horizontal_(horizontal),
          coordinates_(std::move(category_coordinates)) {}

    // None for an absent value, and for a category without a coordinate.
    std::optional<LinePoint> operator()(std::size_t category, std::optional<double> value) const;

private:
    ValueScale scale_;
    bool horizontal_;
    std::vector<double> coordinates_;
};

}  // namespace kg::chart
