#include "components/engine/cmd/support/data/outline_groups.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace kg::sheet {

std::vector<OutlineGroup> outline_groups(const LineMap& lines) {
    std::vector<OutlineGroup> out;
    std::array<std::optional<OutlineGroup>, 8> open;  // by level 1..7
    std::optional<std::uint32_t> previous;
    const auto close_above = [&](std::uint8_t level) {
        for (int l = 7; l > level; --l) {
            if (!open[l]) continue;
            open[l]->last = *previous;
            out.push_back(*open[l]);
            open[l].reset();
        }
    };
    for (const auto& [line, info] : lines) {
        const std::uint8_t level = std::min<std::uint8_t>(info.outline, 7);
        if (level == 0) continue;
        if (previous && line != *previous + 1) close_above(0);
        else if (previous) close_above(level);
        for (std::uint8_t l = 1; l <= level; ++l) {
            if (!open[l]) open[l] = OutlineGroup{line, line, l, true};
            open[l]->all_hidden = open[l]->all_hidden && info.hidden;
        }
        previous = line;
    }
    if (previous) close_above(0);
    return out;
}

std::uint8_t max_outline_level(const LineMap& lines) {
    std::uint8_t level = 0;
    for (const auto& [index, info] : lines) {
        (void)index;
        level = std::max(level, std::min<std::uint8_t>(info.outline, 7));
    }
    return level;
}

std::shared_ptr<const OutlineSummary> outline_summary(const LineMap& lines) {
    auto summary = std::make_shared<OutlineSummary>();
    summary->level = max_outline_level(lines);
    if (summary->level == 0) return summary;
    for (const OutlineGroup& g : outline_groups(lines)) {
        const std::uint32_t s = g.last == std::numeric_limits<std::uint32_t>::max() ? g.last : g.last + 1;
        const auto after = lines.find(s);
        const bool collapsed = g.all_hidden || (after != lines.end() && after->second.collapsed);
        summary->by_level[g.level].push_back(summary->groups.size());
        summary->groups.push_back({g.first, g.last, g.level, collapsed});
    }
    for (std::vector<std::size_t>& level : summary->by_level)
        std::sort(level.begin(), level.end(),
                  [&](std::size_t a, std::size_t b) { return summary->groups[a].first < summary->groups[b].first; });
    return summary;
}

std::vector<std::size_t> OutlineSummary::groups_touching(std::uint32_t first, std::uint32_t last) const {
    std::vector<std::size_t> out;
    if (first > last) return out;
    for (const std::vector<std::size_t>& level : by_level) {
        // The first group whose summary line is at `first` or after it;
        // from there on, those starting by `last`.
        auto it = std::partition_point(level.begin(), level.end(), [&](std::size_t i) {
            const std::uint32_t end = groups[i].last;
            return end != std::numeric_limits<std::uint32_t>::max() && end + 1 < first;
        });
        for (; it != level.end() && groups[*it].first <= last; ++it) out.push_back(*it);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace kg::sheet
