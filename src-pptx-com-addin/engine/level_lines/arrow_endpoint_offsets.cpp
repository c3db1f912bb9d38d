/*
 * Spreads out arrow ends that would meet at the same column, or at the same series of a column in
 * clustered charts. Both ends of every entry are first grouped by a text key for their place.
 * Groups of two or more are sorted by where their arrows lead and given evenly spaced steps around
 * the centre. A last pass rebuilds the same keys to collect the steps for each entry, so the
 * result runs parallel to the input.
 */
#include "src-pptx-com-addin/engine/level_lines/arrow_endpoint_offsets.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/annotations/arrow_endpoint_order.h"

namespace kg::chart {
namespace {

constexpr double kSharedEndStep = 8;     // px between meeting ends
// Limits the distance from the first to the last end of a group, so a crowded group does not spill
// over the bars it stands on.
constexpr double kSharedEndShare = 0.8;  // of the group width, at most
constexpr double kSharedLaneStep = 25;   // px between lanes

struct SharedEndMember {
    std::size_t entry = 0;
    bool is_start = false;
};

// Column 3 gives "3", or "3:1" with series 1. The colon keeps column 1 series 12 apart from column
// 11 series 2.
std::string shared_end_key(const ArrowEntry& entry, bool is_start, bool clustered) {
    const std::uint64_t column = is_start ? entry.start : entry.end;
    if (!clustered) return std::to_string(column);
    const std::uint64_t series =
        entry.entry ? arrow_series_number(is_start ? entry.entry->start_series : entry.entry->end_series) : 0;
    return std::to_string(column) + ":" + std::to_string(series);
}

}  // namespace

std::vector<ArrowEndpointOffsets> shared_endpoint_offsets(const std::vector<ArrowEntry>& entries,
                                                          double group_width, bool clustered) {
    // Kept parallel to entries, because the group members index both with the same number.
    std::vector<ArrowItem> items;
    items.reserve(entries.size());
    for (const ArrowEntry& e : entries) items.push_back({std::string(e.key), e.start, e.end, e.entry});

    std::map<std::string, std::vector<SharedEndMember>> groups;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        groups[shared_end_key(entries[i], true, clustered)].push_back({i, true});
        groups[shared_end_key(entries[i], false, clustered)].push_back({i, false});
    }

    // (entry, place key) -> (dx, dy)
    std::map<std::pair<std::size_t, std::string>, std::pair<double, double>> remembered;
    for (auto& [key, members] : groups) {
        // An end alone at its place gets no record, and its offsets stay at their defaults.
        if (members.size() < 2) continue;
        // Members order by their arrow's other end: a start member's other
        // end is the arrow's end.
        std::stable_sort(members.begin(), members.end(), [&](const SharedEndMember& a, const SharedEndMember& b) {
            return arrow_endpoint_less(items, {a.entry, a.is_start}, {b.entry, b.is_start});
        });
        const double n = static_cast<double>(members.size());
        const double room = kSharedEndShare * group_width;
        // With a group width of 40 the room is 32; six ends at 8 px would need 40, so the step
        // shrinks to 32 / 5 = 6.4. A width of 0 or less sets no limit.
        const double step =
            group_width > 0 && room < kSharedEndStep * (n - 1) ? room / (n - 1) : kSharedEndStep;
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Places are centred on 0: three members get -1, 0 and 1, which means -8, 0 and 8 px
            // sideways and lanes at -25, 0 and 25. Two members get -0.5 and 0.5.
            const double place = static_cast<double>(i) - (n - 1) / 2;
            remembered[{members[i].entry, key}] = {step * place, kSharedLaneStep * place};
        }
    }

    std::vector<ArrowEndpointOffsets> out(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto s = remembered.find({i, shared_end_key(entries[i], true, clustered)});
        const auto e = remembered.find({i, shared_end_key(entries[i], false, clustered)});
        ArrowEndpointOffsets& o = out[i];
        if (s != remembered.end()) o.start_dx = s->second.first;
        if (e != remembered.end()) o.end_dx = e->second.first;
        const std::optional<double> own = entries[i].entry ? entries[i].entry->horizontal_y_offset : std::nullopt;
        // A non-zero offset of the arrow's own suppresses the automatic lane shift. The sideways
        // shifts were assigned above and still apply.
        if (own && *own != 0) continue;
        // An arrow has a single lane, so the group at its start decides; the group at its end
        // counts when the start is not shared.
        if (s != remembered.end()) o.lane_dy = s->second.second;
        else if (e != remembered.end()) o.lane_dy = e->second.second;
    }
    return out;
}

}  // namespace kg::chart
