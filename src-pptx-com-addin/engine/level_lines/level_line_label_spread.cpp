#include "src-pptx-com-addin/engine/level_lines/level_line_label_spread.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

#include "base/numbers.h"
#include "base/rounding.h"

namespace kg::chart {
namespace {

constexpr int kMaxLabelMoves = 10;

// Groups as map keys: by kind, then by slot pixel in the total order of
// doubles, so that even an undefined pixel has one group.
struct LevelLabelGroupLess {
    bool operator()(const LevelLabelGroup& a, const LevelLabelGroup& b) const {
        if (a.kind != b.kind) return a.kind < b.kind;
        return total_order_less(a.slot_pixel, b.slot_pixel);
    }
};

// Placed positions (total order) with the placement number of the first
// label placed on each.
using PlacedPositions = std::map<double, std::size_t, TotalOrderLess>;

// The position of the earliest placed label with |candidate - p| < gap.
std::optional<double> first_placed_within(const PlacedPositions& taken, double candidate, double gap) {
    if (!std::isfinite(candidate) || !(gap > 0)) return std::nullopt;
    // A window twice as wide as needed; the exact test decides.
    auto it = taken.lower_bound(candidate - 2 * gap);
    const auto end = taken.upper_bound(candidate + 2 * gap);
    std::optional<std::pair<double, std::size_t>> best;
    for (; it != end; ++it) {
        if (!(std::fabs(candidate - it->first) < gap)) continue;
        if (!best || it->second < best->second) best = *it;
    }
    if (!best) return std::nullopt;
    return best->first;
}

}  // namespace

LevelLabelSpacing level_label_spacing(bool horizontal) {
    return horizontal ? LevelLabelSpacing{36, 34} : LevelLabelSpacing{22, 20};
}

std::pair<double, LevelLabelGroup> level_line_label_group(const PlacedLevelLine& line,
                                                          const VerticalLinePositions& slots) {
    if (line.slot.is_edge())
        return {line.pixel, {line.slot.at_end ? LevelLabelGroup::Kind::EndEdge : LevelLabelGroup::Kind::StartEdge, 0}};
    const double position = line.slot.index < slots.size() ? slots[line.slot.index] : 0;
    return {line.pixel, {LevelLabelGroup::Kind::Slot, round_half_up(position)}};
}

std::vector<double> spread_level_line_labels(std::span<const std::pair<double, LevelLabelGroup>> items, double step,
                                             double minimum_gap) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return total_order_less(items[a].first, items[b].first);
    });

    // Per group, each distinct placed position with the first label placed
    // there: the scan looks for the earliest placed label that is too close,
    // and a later label on the same position can never be that one. Labels
    // that are not forced stand at least the gap apart, so a window of two
    // gaps holds few positions even for thousands of lines.
    std::map<LevelLabelGroup, PlacedPositions, LevelLabelGroupLess> placed;
    std::vector<double> shifts(items.size(), 0);
    std::size_t placed_count = 0;
    for (std::size_t i : order) {
        const auto& [pixel, group] = items[i];
        PlacedPositions& taken = placed[group];
        double candidate = pixel;
        for (int move = 0; move < kMaxLabelMoves; ++move) {
            const std::optional<double> near = first_placed_within(taken, candidate, minimum_gap);
            if (!near) break;
            candidate = *near + step;
        }
        taken.emplace(candidate, placed_count++);
        shifts[i] = candidate - pixel;
    }
    return shifts;
}

}  // namespace kg::chart
