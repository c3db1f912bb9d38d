// What the overlay knows of a laid-out pie: its slices with their angles,
// its centre and radii, the radius its scale factor stands for and the
// divisors of its label offsets. Chart pixels; angles in radians,
// clockwise from twelve o'clock.
#pragma once

#include <cstdint>
#include <vector>

namespace kg::addin::overlay {

struct PieSliceSpan {
    std::uint64_t slice_index = 0;  // "slice-<index>", `pie.explode[index]`
    double start_angle = 0, end_angle = 0;
    double label_angle = 0;  // the engine's angle of the slice's label
    friend bool operator==(const PieSliceSpan&, const PieSliceSpan&) = default;
};

struct PieGeometry {
    std::vector<PieSliceSpan> slices;  // in the pie layout's order
    double center_x = 0, center_y = 0;
    double outer_radius = 0, inner_radius = 0;
    // Half the smaller side of the area inside the chart paddings: the
    // radius a `pie.scaleFactor` of 1 stands for.
    double max_radius = 0;
    // The divisors of the label offset ratios (the engine's own).
    double area_width = 0, area_height = 0;
};

}  // namespace kg::addin::overlay
