/*
 * Finds centres for labels along one axis without overlap. Subtracting the offsets of a tightly
 * packed stack turns the minimum distances into a simple rule, that the remaining values must not
 * fall; pooling enforces it, and adding the offsets back gives the positions. Work runs in sorted
 * order and is written back through the order list.
 */
#include "src-pptx-com-addin/engine/direct_labels/label_spreading.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstddef>
#include <numeric>

namespace kg::chart {

namespace {

// Large enough that a free neighbour hardly moves a pinned label: pooling targets 100 (pinned) and
// 90 shifts the pinned one by about 0.00000001 px.
constexpr double kPinnedWeight = 1000000000;

struct PooledBlock {
    double sum = 0;     // weighted sum of targets
    double weight = 0;
    std::size_t count = 0;
    double mean() const { return sum / weight; }
};

}  // namespace

std::vector<SpreadItem> slots_in_order(std::span<const std::size_t> order, std::span<const SpreadItem> items) {
    std::vector<SpreadItem> out;
    out.reserve(order.size());
    for (const std::size_t i : order) out.push_back(items[i]);
    return out;
}

std::vector<double> spread_label_positions(std::span<const SpreadItem> items, double low, double high, double gap) {
    const std::size_t n = items.size();
    std::vector<double> positions(n);
    if (n == 0) return positions;

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // strong_order also ranks NaN, which a plain less-than would not do consistently, as the sort
    // requires.
    std::stable_sort(order.begin(), order.end(), [&items](std::size_t a, std::size_t b) {
        return std::strong_order(items[a].desired, items[b].desired) < 0;
    });
    const std::vector<SpreadItem> sorted = slots_in_order(order, items);

    std::vector<double> offset(n, 0);
    for (std::size_t k = 1; k < n; ++k)
        offset[k] = offset[k - 1] + (sorted[k - 1].size + sorted[k].size) / 2 + gap;

    // Example: two labels of size 16 wanted at 100 and 105 with gap 4 have offsets 0 and 20 and
    // targets 100 and 85; they pool at 92.5 and land at 92.5 and 112.5.
    std::vector<PooledBlock> blocks;
    for (std::size_t k = 0; k < n; ++k) {
        const SpreadItem& item = sorted[k];
        const double weight = item.pinned ? kPinnedWeight : 1;
        blocks.push_back({(item.desired - offset[k]) * weight, weight, 1});
        // Merging repeats backwards, as a lowered mean can fall below the block before it. A NaN
        // mean merges as well, so one NaN position pulls the whole stack into a single block.
        while (blocks.size() >= 2) {
            const double last = blocks.back().mean();
            const double before = blocks[blocks.size() - 2].mean();
            if (!(last < before) && !std::isnan(last) && !std::isnan(before)) break;
            const PooledBlock merged = blocks.back();
            blocks.pop_back();
            blocks.back().sum += merged.sum;
            blocks.back().weight += merged.weight;
            blocks.back().count += merged.count;
        }
    }

    const double lowest = low + sorted.front().size / 2;
    const double highest = high - sorted.back().size / 2 - offset.back();
    // Range 0 to 30 with two labels of size 16 and gap 4: lowest 8, highest 2, middle 5, centres 5
    // and 25, so 3 px stick out at each end.
    if (lowest > highest) {
        const double middle = (lowest + highest) / 2;
        for (std::size_t k = 0; k < n; ++k) positions[order[k]] = offset[k] + middle;
        return positions;
    }
    std::size_t k = 0;
    for (const PooledBlock& block : blocks) {
        double value = block.mean();
        if (std::isnan(value)) value = lowest;
        // Block values rise and share the same limits, so clamping keeps their order and with it
        // the distances.
        value = std::min(std::max(value, lowest), highest);
        for (std::size_t i = 0; i < block.count; ++i, ++k) positions[order[k]] = offset[k] + value;
    }
    return positions;
}

}  // namespace kg::chart
