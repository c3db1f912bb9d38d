#include "engine/level_lines/level_line_label_spread.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "base/numbers.h"
#include "base/rounding.h"

namespace kg::engine {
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

    std::map<LevelLabelGroup, std::vector<double>, LevelLabelGroupLess> placed;
    std::vector<double> shifts(items.size(), 0);
    for (std::size_t i : order) {
        const auto& [pixel, group] = items[i];
        std::vector<double>& taken = placed[group];
        double candidate = pixel;
        for (int move = 0; move < kMaxLabelMoves; ++move) {
            const auto near = std::find_if(taken.begin(), taken.end(), [&](double p) {
                return std::fabs(candidate - p) < minimum_gap;
            });
            if (near == taken.end()) break;
            candidate = *near + step;
        }
        taken.push_back(candidate);
        shifts[i] = candidate - pixel;
    }
    return shifts;
}

}  // namespace kg::engine
