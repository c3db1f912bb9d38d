/*
 * Divides a stretch of the category axis into one pixel band per category. Mekko columns take
 * their own widths, line and area charts get slots around the category positions, and the rest
 * share equal padded bands built from bar_slot_width. Area stacks use area_category_bands instead,
 * with a width of its own.
 */
#include "src-pptx-com-addin/engine/category/category_bands.h"

#include <algorithm>
#include <optional>

#include "src-pptx-com-addin/engine/category/category_positions.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {

double bar_slot_width(double length, std::size_t n, double padding) {
    const double count = static_cast<double>(n);
    // The padding cancels out, leaving length / n; the floor of 1 keeps an empty chart from
    // dividing by zero.
    return length / std::max(2 * (padding * 0.5) + (count - padding), 1.0);
}

CategoryBand bar_category_band(double a, double length, std::size_t n, double padding, std::size_t i) {
    const double count = static_cast<double>(n);
    const double slot = bar_slot_width(length, n, padding);
    // The centring term leaves half a gap at each end: 400 px, 4 categories and padding 0.3 give
    // 15 px outside and 30 px between bands.
    return {a + (length - (count - padding) * slot) * 0.5 + static_cast<double>(i) * slot, (1 - padding) * slot};
}

std::vector<CategoryBand> category_bands_px(const ChartModel& model, double a, double b) {
    const std::size_t n = model.category_count();
    const double length = b - a;
    std::vector<CategoryBand> bands(n);
    // Tested first, so column widths win over the line and area rule. Starts and ends are
    // fractions of the length: 0.25 to 0.5 of 400 px is a 100 px band at a + 100.
    if (const auto columns = mekko_column_widths(model)) {
        for (std::size_t i = 0; i < n && i < columns->size(); ++i) {
            const MekkoColumn& column = (*columns)[i];
            bands[i] = {a + length * column.start, length * (column.end - column.start)};
        }
        return bands;
    }
    if (model.line_or_area) {
        const std::vector<double> positions = category_positions(model);
        const double slot = length / static_cast<double>(std::max<std::size_t>(n, 1));
        for (std::size_t i = 0; i < n; ++i) bands[i] = {a + positions[i] * length - slot / 2, slot};
        return bands;
    }
    return equal_width_bands(a, length, n, model.bar_padding);
}

std::vector<CategoryBand> equal_width_bands(double a, double length, std::size_t n, double padding) {
    std::vector<CategoryBand> bands(n);
    for (std::size_t i = 0; i < n; ++i) bands[i] = bar_category_band(a, length, n, padding, i);
    return bands;
}

std::vector<CategoryBand> area_category_bands(const ChartModel& model, double a, double b) {
    const std::size_t n = model.category_count();
    const double length = b - a;
    // Taking the maximum before subtracting keeps the unsigned count from wrapping at n = 0 and
    // gives at least 1. Five edge-aligned categories on 400 px get 80 px bands, centred ones 64
    // px.
    const double count =
        category_alignment_center(model) ? static_cast<double>(n) : static_cast<double>(std::max<std::size_t>(n, 2) - 1);
    const double width = 0.8 * length / count;
    const std::vector<double> positions = category_positions(model);
    std::vector<CategoryBand> bands(n);
    for (std::size_t i = 0; i < n; ++i) bands[i] = {a + positions[i] * length - width / 2, width};
    return bands;
}

}  // namespace kg::chart
