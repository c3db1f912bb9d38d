// The pixel band of each category along the category axis, between the axis
// start a and end b (L = b - a):
//
//   chart             band i
//   Mekko columns     (a + L x start_i, L x (end_i - start_i))
//   line, area        a slot L / n centred on the position (edge alignment:
//                     the outer bands reach half a slot past the axis ends)
//   bar family        slot s = L / n, band (1 - p) x s wide centred in slot i,
//                     p = `bar.padding`: 400 px, 4 categories, p 0.3 give
//                     bands 70 px wide at 15, 115, 215, 315
#pragma once

#include <cstddef>
#include <vector>

#include "src-pptx-com-addin/engine/category/category_boundaries.h"

namespace kg::chart {

struct ChartModel;

// The padded bar band of category i of n on an axis from a, L long, with the
// bar padding p: slot s = L / max(2 (p / 2) + (n - p), 1); the band starts at
// a + (L - (n - p) s) / 2 + i s and is (1 - p) s wide.
double bar_slot_width(double length, std::size_t n, double padding);
CategoryBand bar_category_band(double a, double length, std::size_t n, double padding, std::size_t i);

// One band per category (Mekko columns, line/area slots or padded bar bands).
std::vector<CategoryBand> category_bands_px(const ChartModel& model, double a, double b);
// The n bands of equal width along `length` pixels from `a` (bar charts
// without mekko widths): bar_category_band of each category.
std::vector<CategoryBand> equal_width_bands(double a, double length, std::size_t n, double padding);

// The bands of area charts: 0.8 x L / c wide around each position, with
// c = n under "center" alignment, else max(n - 1, 1).
std::vector<CategoryBand> area_category_bands(const ChartModel& model, double a, double b);

}  // namespace kg::chart
