/*
 * Spreads the arrows of a chart outward so that labels do not collide with other labels or lines
 * on the same side. assign_arrow_lanes measures each arrow at distance 0, sorts them, and places
 * them one by one, pushing an unpinned arrow in rounds against those already placed.
 * lane_push_distance gives the step that one placed arrow calls for, and a CAGR arrow first tries
 * other label places on its line. A placed arrow does not move again, so the sort order shapes the
 * result. Where the lane band applies, the spacing rules are relaxed before an arrow may leave it.
 */
#include "src-pptx-com-addin/engine/level_lines/arrow_lanes.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <optional>

namespace kg::chart {
namespace {

// A retry with relaxed rules uses up a round too. An arrow that still collides after the last
// round stays where it got to.
constexpr int kMaxLaneRounds = 24;
constexpr double kLaneMargin = 4;
constexpr double kTightLaneMargin = 1;


// The part of a segment over the cross range (from, to) as its value range;
// none when it does not reach into the range. A segment standing across the
// categories counts as its point with the smaller value coordinate.
std::optional<std::pair<double, double>> segment_value_range(const ArrowSegment& s, double from, double to) {
    if (s.x0 == s.x1) {
        if (!(from < s.x0 && s.x0 < to)) return std::nullopt;
        const double y = arrow_min(s.y0, s.y1);
        return std::pair{y, y};
    }
    // Cutting the segment to the range first keeps the rest of a slanted line out of the result:
    // (0, 0) to (100, 50) over the range 40 to 60 gives 20 to 30.
    const double lo = arrow_max(arrow_min(s.x0, s.x1), from);
    const double hi = arrow_min(arrow_max(s.x0, s.x1), to);
    if (!(lo < hi)) return std::nullopt;
    const auto at = [&s](double x) { return s.y0 + (x - s.x0) / (s.x1 - s.x0) * (s.y1 - s.y0); };
    const double a = at(lo), b = at(hi);
    return std::pair{arrow_min(a, b), arrow_max(a, b)};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool boxes_overlap(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// `sloped` must agree with the type held in the variant, or std::get throws; the two item
// functions set them together.
const Rect& item_bounds(const ArrowLaneItem& item) {
    return item.sloped ? std::get<SlopedArrowGeometry>(item.geometry).bounds
                       : std::get<LaneArrowGeometry>(item.geometry).bounds;
}

double item_span(const ArrowLaneItem& item) {
    if (item.sloped) {
        const auto& g = std::get<SlopedArrowGeometry>(item.geometry);
        return std::fabs(g.end_x - g.start_x);
    }
    const auto& g = std::get<LaneArrowGeometry>(item.geometry);
    return std::fabs(g.end_x - g.start_x);
}

// The pointers refer to the caller's input vectors, which must outlive the entry. Exactly one of
// `lane` and `sloped` is set, and item() relies on that when it dereferences `sloped`.
struct LaneEntry {
    const std::string* id = nullptr;
    const LaneArrow* lane = nullptr;
    const SlopedArrowSpec* sloped = nullptr;
    bool fixed = false;
    double span = 0;
    std::uint8_t side = 0;

    std::optional<ArrowLaneItem> item(const ArrowAnchorMap& map, double distance) const {
        if (lane) return lane_arrow_item(map, *lane, distance, side == 0);
        // The requested label position holds at distance 0; any push puts the label back in the
        // middle.
        return sloped_arrow_item(map, *sloped, distance, distance != 0 ? 0.5 : sloped->label_position);
    }
};

// Pinned arrows first, difference arrows before CAGR arrows, unpinned ones
// by span (shortest first), then by id.
bool order_lane_arrows(const LaneEntry& a, const LaneEntry& b) {
    // Pinned arrows are not pushed, so they must be placed before the arrows that have to make way
    // for them.
    if (a.fixed != b.fixed) return a.fixed;
    const bool a_sloped = a.sloped != nullptr, b_sloped = b.sloped != nullptr;
    if (a_sloped != b_sloped) return !a_sloped;
    if (!a.fixed) {
        // Total order of doubles: NaN spans go last.
        const std::strong_ordering order = std::strong_order(a.span, b.span);
        if (order != 0) return order < 0;
    }
    return *a.id < *b.id;
}

struct LaneBand {
    std::optional<double> top;
    std::optional<double> bottom;

    // Just the outer edge is compared. A side without a limit has no outside, and neither do
    // mixed-sign arrows.
    bool outside(const ArrowLaneItem& item) const {
        const Rect& b = item_bounds(item);
        if (item.side == 1) return bottom && b.bottom() > *bottom;
        if (item.side == 0) return top && b.y < *top;
        return false;
    }
};

PlacedLaneArrow placed_of(const ArrowLaneItem& item) {
    return {item.segments, item.label, item.stroke_width, item.side};
}

double need_against(const ArrowLaneItem& item, const std::vector<PlacedLaneArrow>& placed, double margin,
                    bool labels_only) {
    // Takes the largest single need, not the sum. That push may land the arrow on another placed
    // one, which is why the caller asks again every round. Arrows on another side are skipped, so
    // a mixed-sign arrow holds back neither those above nor those below.
    double need = 0;
    for (const PlacedLaneArrow& p : placed) {
        if (p.side != item.side) continue;
        need = arrow_max(need, lane_push_distance(item, p, margin, labels_only).second);
    }
    return need;
}

// The CAGR arrow at this distance with its label at each usable fraction of
// its span, in the fractions' order.
std::vector<ArrowLaneItem> cagr_label_candidates(const ArrowAnchorMap& map, const SlopedArrowSpec& spec,
                                                 const ArrowLaneItem& current, double distance) {
    const auto& g = std::get<SlopedArrowGeometry>(current.geometry);
    std::vector<ArrowLaneItem> out;
    for (const double f : cagr_label_fractions(g.end_x - g.start_x, spec.label_width))
        if (std::optional<ArrowLaneItem> candidate = sloped_arrow_item(map, spec, distance, f))
            out.push_back(std::move(*candidate));
    return out;
}

// The candidates that need no push against any placed arrow on their side
// (a NaN push counts as one) and, with `limit`, stay inside the lane band;
// in their order.
std::vector<ArrowLaneItem> arrow_lane_candidates(std::vector<ArrowLaneItem> candidates,
                                                 const std::vector<PlacedLaneArrow>& placed, double margin,
                                                 bool labels_only, const LaneBand* limit) {
    // The survivors keep their order, on which the tie rule of best_lane_candidate depends.
    std::erase_if(candidates, [&](const ArrowLaneItem& candidate) {
        return need_against(candidate, placed, margin, labels_only) != 0 || (limit && limit->outside(candidate));
    });
    return candidates;
}

// A CAGR arrow whose label collides at this distance: the first best of its
// label places along the same line that are free of every placed arrow (and
// inside the lane band).
std::optional<ArrowLaneItem> free_cagr_label(const ArrowAnchorMap& map, const SlopedArrowSpec& spec,
                                             const ArrowLaneItem& current, double distance,
                                             const std::vector<PlacedLaneArrow>& placed, double margin,
                                             bool labels_only, const LaneBand& band) {
    std::vector<ArrowLaneItem> free = arrow_lane_candidates(cagr_label_candidates(map, spec, current, distance), placed,
                                                            margin, labels_only, map.lanes ? &band : nullptr);
    // An empty list must stop here, since best_lane_candidate returns 0 for it as well.
    if (free.empty()) return std::nullopt;
    return std::move(free[best_lane_candidate(free)]);
}

// The unpinned arrows at offset 0, in the arrows' order: what the lane band
// is measured from (pinned arrows never move, so they do not widen it).
std::vector<ArrowLaneItem> initial_arrow_geometries(const ArrowAnchorMap& map, const std::vector<LaneEntry>& entries) {
    std::vector<ArrowLaneItem> out;
    out.reserve(entries.size());
    for (const LaneEntry& e : entries) {
        if (e.fixed) continue;
        if (std::optional<ArrowLaneItem> item = e.item(map, 0)) out.push_back(std::move(*item));
    }
    return out;
}

}  // namespace

// The fractions run outward from the middle in pairs, and one is kept if the label ends at least 8
// px short of both arrow ends. For a span of 100 and a label of 40 the limit is 42: 0.34 gives 16
// + 20 = 36 and stays, 0.26 gives 24 + 20 = 44 and drops out.
std::vector<double> cagr_label_fractions(double span, double label_length) {
    std::vector<double> out;
    for (const double f : {0.42, 0.58, 0.34, 0.66, 0.26, 0.74})
        if (std::fabs((f - 0.5) * span) + label_length / 2 <= std::fabs(span) / 2 - 8) out.push_back(f);
    return out;
}

// Candidates can lie at different heights, because each label place may need its own lift over the
// bars. The outermost line wins, but must beat the best so far by more than 0.5 px, so near ties
// go to the earlier one: above, middles of 100, 99.6 and 98 select the third. Each candidate needs
// at least one segment.
std::size_t best_lane_candidate(const std::vector<ArrowLaneItem>& candidates) {
    const auto score = [](const ArrowLaneItem& item) {
        const ArrowSegment& s = item.segments.front();
        const double middle = 0.5 * (s.y0 + s.y1);
        return item.side == 0 ? middle : -middle;
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (score(candidates[i]) < score(candidates[best]) - 0.5) best = i;
    return best;
}

// Compares label with label and each line with the other's label; two lines may cross. The margin
// does not trigger a push but is added once there is an overlap: above, a label from 40 to 60 over
// a placed one from 50 to 70 with margin 4 needs 60 - 50 + 4 = 14, so its bottom lands at 46.
std::pair<std::uint8_t, double> lane_push_distance(const ArrowLaneItem& item, const PlacedLaneArrow& placed,
                                                   double margin, bool labels_only) {
    const bool above = item.side != 1;
    const Rect& mine = item.label;
    const Rect& theirs = placed.label;
    double need = 0;
    if (boxes_overlap(mine, theirs))
        need = arrow_max(need, above ? mine.bottom() - theirs.y + margin : theirs.bottom() - mine.y + margin);
    if (!labels_only) {
        // A line reaches half its stroke to either side, so a 2 px line centred 0.5 px off a label
        // still meets it.
        const double own_half = item.stroke_width / 2;
        for (const ArrowSegment& s : item.segments) {
            const auto range = segment_value_range(s, theirs.x, theirs.right());
            if (!range || !(range->first - own_half < theirs.bottom() && range->second + own_half > theirs.y)) continue;
            need = arrow_max(need, above ? range->second - theirs.y + own_half + margin
                                     : theirs.bottom() - range->first + own_half + margin);
        }
        const double their_half = placed.stroke_width / 2;
        // The reverse case, a placed line running through this label: above, the label must rise
        // past the line's highest point within the label's width.
        for (const ArrowSegment& s : placed.segments) {
            const auto range = segment_value_range(s, mine.x, mine.right());
            if (!range || !(range->first - their_half < mine.bottom() && range->second + their_half > mine.y))
                continue;
            need = arrow_max(need, above ? mine.bottom() - range->first + their_half + margin
                                     : range->second - mine.y + their_half + margin);
        }
    }
    if (need > 0) need = arrow_max(need, 1.0);
    return {item.side, need};
}

ArrowLaneResults assign_arrow_lanes(const ArrowAnchorMap& map, const std::vector<LaneArrowInput>& lane_arrows,
                                    const std::vector<SlopedArrowInput>& sloped_arrows) {
    std::vector<LaneEntry> entries;
    for (const LaneArrowInput& in : lane_arrows) {
        // The side is not known yet, but at distance 0 the `true` has no effect; the real side is
        // read from the item.
        std::optional<ArrowLaneItem> item = lane_arrow_item(map, in.arrow, 0, true);
        if (!item) continue;
        LaneEntry e;
        e.id = &in.id;
        e.lane = &in.arrow;
        // An offset of 0 does not pin the arrow.
        e.fixed = in.arrow.spec.has_lane_offset && in.arrow.spec.lane_offset != 0;
        e.span = item_span(*item);
        e.side = item->side;
        entries.push_back(e);
    }
    for (const SlopedArrowInput& in : sloped_arrows) {
        std::optional<ArrowLaneItem> item = sloped_arrow_item(map, in.arrow, 0, in.arrow.label_position);
        if (!item) continue;
        LaneEntry e;
        e.id = &in.id;
        e.sloped = &in.arrow;
        const auto set = [](const std::optional<double>& o) { return o && *o != 0; };
        // A mixed-sign arrow counts as pinned because a push does not change its geometry, so the
        // rounds could not move it.
        e.fixed = set(in.arrow.start_offset) || set(in.arrow.end_offset) || item->side == 2;
        e.span = item_span(*item);
        e.side = item->side;
        entries.push_back(e);
    }

    std::stable_sort(entries.begin(), entries.end(), order_lane_arrows);

    LaneBand band;
    if (map.lanes) {
        std::optional<double> top, bottom;
        for (const ArrowLaneItem& item : initial_arrow_geometries(map, entries)) {
            const Rect& b = item_bounds(item);
            if (item.side == 0) top = top ? arrow_min(*top, b.y) : b.y;
            if (item.side == 1) bottom = bottom ? arrow_max(*bottom, b.bottom()) : b.bottom();
        }
        // With unpinned arrows on both sides each gets half of `lane_band_far`; otherwise the one
        // side gets all of `lane_band_near`. An outermost top at 40 with a reach of 30 puts the
        // limit at 10.
        const double reach = top && bottom ? map.lane_band_far / 2 : map.lane_band_near;
        if (top) band.top = *top - reach;
        if (bottom) band.bottom = *bottom + reach;
    }

    ArrowLaneResults out;
    std::vector<PlacedLaneArrow> placed;
    for (const LaneEntry& e : entries) {
        std::optional<ArrowLaneItem> start = e.item(map, 0);
        if (!start) continue;
        ArrowLaneItem current = std::move(*start);
        double distance = 0;
        std::uint64_t pushes = 0;
        double margin = kLaneMargin;
        bool labels_only = false;
        if (!e.fixed) {
            for (int round = 0; round < kMaxLaneRounds && !placed.empty(); ++round) {
                const double need = need_against(current, placed, margin, labels_only);
                if (!(need > 0)) break;
                if (e.sloped) {
                    // Sliding the label comes before a push because the arrow can then keep its
                    // distance. Success ends the rounds and does not count as a push.
                    if (std::optional<ArrowLaneItem> moved =
                            free_cagr_label(map, *e.sloped, current, distance, placed, margin, labels_only, band)) {
                        current = std::move(*moved);
                        break;
                    }
                }
                // Distances are measured from the unpushed arrow, so the new need is added to what
                // was reached: 14, then 10 more, gives 24.
                std::optional<ArrowLaneItem> candidate = e.item(map, distance + need);
                if (!candidate) break;
                // A candidate that would leave the band is dropped, and the next round retries
                // from the same place, first with margin 1 instead of 4, then against labels
                // alone. After that the arrow may leave the band. The relaxed rules stay in force
                // for the rest of this arrow's rounds.
                if (map.lanes && band.outside(*candidate) && !band.outside(current) && !labels_only) {
                    if (margin > kTightLaneMargin) margin = kTightLaneMargin;
                    else labels_only = true;
                    continue;
                }
                current = std::move(*candidate);
                distance = current.push;
                ++pushes;
            }
        }
        // Checked just for arrows that fell back to labels alone: the full test, lines included,
        // tells whether something still collides.
        const bool overlap = labels_only && need_against(current, placed, margin, false) > 0;
        // Must come before `current` is moved into the result, and after the rounds, so that the
        // arrow is not tested against itself.
        placed.push_back(placed_of(current));
        // Results are appended in placing order, not input order; the id links each one to its
        // arrow.
        LaneResult result{*e.id, std::move(current), pushes, e.fixed, overlap};
        (e.sloped ? out.sloped : out.lane).push_back(std::move(result));
    }
    return out;
}

}  // namespace kg::chart
