/*
 * Lays the columns of both Mekko kinds end to end along the axis as running fractions of a total.
 * A width row takes the bar-Mekko path, which first settles a display order; without one, a Mekko
 * chart sums its absolute values per category and keeps category order. In both paths a total that
 * is not positive yields no columns, before anything is divided by it.
 */
#include "src-pptx-com-addin/engine/category/mekko_columns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <string_view>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// The category indices in display order: a stable sort by the key under the
// IEEE totalOrder predicate, so that -0 sorts before +0 and equal keys keep
// category order.
std::vector<std::size_t> display_order(const std::vector<double>& keys, bool descending) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Descending swaps the operands instead of reversing the ascending result, which keeps ties in
    // category order: keys 2, 5, 2 give 1, 0, 2, where a reversal would give 1, 2, 0.
    if (descending)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return total_order_less(keys[b], keys[a]); });
    else
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return total_order_less(keys[a], keys[b]); });
    return order;
}

std::optional<std::vector<MekkoColumn>> bar_mekko_columns(const ChartModel& model,
                                                          const std::vector<double>& widths) {
    double total = 0;
    for (double w : widths)
        if (w > 0) total += w;
    if (widths.empty() || !(total > 0)) return std::nullopt;

    const std::size_t n = widths.size();
    const MekkoSort sort = model.mekko_sort;
    std::vector<std::size_t> order;
    if (sort == MekkoSort::WidthAsc || sort == MekkoSort::WidthDesc) {
        order = display_order(widths, sort == MekkoSort::WidthDesc);
    } else if (sort == MekkoSort::DataOrder) {
        order.resize(n);
        std::iota(order.begin(), order.end(), std::size_t{0});
    } else {
        // Height: the plain sum of every series at the category.
        std::vector<double> heights(n, 0.0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t s = 0; s < model.series_count(); ++s) heights[i] += model.value_at(s, i);
        order = display_order(heights, sort == MekkoSort::HeightDesc);
    }

    std::vector<MekkoColumn> columns(n);
    double running = 0;
    // Walks in display order but writes by category index. Widths 1, 3, -2 sorted descending have
    // total 4: column 1 spans 0 to 0.75, column 0 spans 0.75 to 1 and column 2 is empty at 1.
    for (std::size_t i : order) {
        MekkoColumn& column = columns[i];
        column.start = running;
        running += std::max(widths[i], 0.0) / total;
        column.end = running;
    }
    return columns;
}

// Absolute values give a negative segment room too: 5 and -3 make a sum of 8, while the height
// sort of bar-Mekko adds them to 2.
std::vector<double> mekko_category_abs_totals(const ChartModel& model) {
    const std::size_t n = model.category_count();
    std::vector<double> sums(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t s = 0; s < model.series_count(); ++s) sums[i] += std::fabs(model.value_at(s, i));
    return sums;
}

std::optional<std::vector<MekkoColumn>> mekko_columns(const ChartModel& model) {
    const std::size_t n = model.category_count();
    const std::vector<double> sums = mekko_category_abs_totals(model);
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) total += sums[i];
    // The test is written as a negation so that a NaN total is refused as well.
    if (n == 0 || !(total > 0)) return std::nullopt;
    std::vector<MekkoColumn> columns(n);
    double running = 0;
    for (std::size_t i = 0; i < n; ++i) {
        columns[i].start = running;
        running += sums[i] / total;
        columns[i].end = running;
    }
    return columns;
}

}  // namespace

std::optional<std::vector<MekkoColumn>> mekko_column_widths(const ChartModel& model) {
    if (model.mekko_widths) return bar_mekko_columns(model, *model.mekko_widths);
    if (model.is_mekko) return mekko_columns(model);
    return std::nullopt;
}

}  // namespace kg::chart
