// Spreads labels along one axis so that they keep a minimum distance and
// stay as near their desired positions as they can: the weighted isotonic
// fit of the targets (desired - offset) by pooling adjacent violators.
//
//   items by desired position (ties by input index)
//   offset[0] = 0, offset[k] = offset[k-1] + (size[k-1] + size[k]) / 2 + gap
//   target[k] = desired[k] - offset[k], weight 1e9 when pinned, else 1
//   blocks of pooled targets, each at its weighted mean, kept within
//   [low + size[0] / 2, high - size[last] / 2 - offset[last]]
//   position[k] = offset[k] + value of k's block
//
// When the range is too short the whole stack is centred on it and
// overflows both ends equally. A NaN mean sits at the low end.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kg::chart {

struct SpreadItem {
    double desired = 0;  // centre along the axis
    double size = 0;     // extent along the axis
    bool pinned = false; // a user's position: it all but keeps it
};

// The items taken in the given order of their indexes.
std::vector<SpreadItem> slots_in_order(std::span<const std::size_t> order, std::span<const SpreadItem> items);

// One centre per item, in the items' order; empty for no items.
std::vector<double> spread_label_positions(std::span<const SpreadItem> items, double low, double high, double gap);

}  // namespace kg::chart
