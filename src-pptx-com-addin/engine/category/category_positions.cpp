/*
 * Places each category's centre as a fraction of the category axis, and derives from those
 * fractions the order in which categories follow each other. Callers scale the fractions to pixels
 * themselves.
 */
#include "src-pptx-com-addin/engine/category/category_positions.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {

bool category_alignment_center(const ChartModel& model) {
    return category_axis_options(model).category_alignment == "center";
}

std::vector<double> category_positions(const ChartModel& model) {
    const std::size_t n = model.category_count();
    std::vector<double> positions(n);
    // Column widths take precedence over the alignment: a column from 0.2 to 0.6 is centred at
    // 0.4.
    if (const auto columns = mekko_column_widths(model)) {
        for (std::size_t i = 0; i < n && i < columns->size(); ++i)
            positions[i] = ((*columns)[i].start + (*columns)[i].end) * 0.5;
        return positions;
    }
    if (model.line_or_area && !category_alignment_center(model)) {
        // Edge alignment puts the first and last category on the axis ends: five give 0, 0.25,
        // 0.5, 0.75, 1. A single category would divide 0 by 0, so it sits in the middle.
        for (std::size_t i = 0; i < n; ++i)
            positions[i] = n == 1 ? 0.5 : static_cast<double>(i) / static_cast<double>(n - 1);
        return positions;
    }
    for (std::size_t i = 0; i < n; ++i)
        positions[i] = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
    return positions;
}

std::vector<std::size_t> category_order_along_axis(const ChartModel& model) {
    const std::vector<double> positions = category_positions(model);
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The result holds category indices, not positions; the stable sort keeps categories at equal
    // positions in index order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return total_order_less(positions[a], positions[b]); });
    return order;
}

}  // namespace kg::chart
