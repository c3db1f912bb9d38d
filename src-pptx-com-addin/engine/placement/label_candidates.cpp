#include "src-pptx-com-addin/engine/placement/label_candidates.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/placement/overlap_measures.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {

namespace {

// A direction angle's cosine and sine, computed once per angle.
struct AngleDirection {
    double cos = 0, sin = 0;
};

// The directions of an angle list. Angles repeat from label to label (the
// stage's angles, turned by a few fixed steps), so each thread keeps the
// direction of every angle it has turned into one, up to a bound.
const std::vector<AngleDirection>& angle_directions(std::span<const double> angles) {
    constexpr std::size_t kKeptAngles = 4096;
    thread_local std::unordered_map<std::uint64_t, AngleDirection> kept;
    thread_local std::vector<AngleDirection> out;
    out.clear();
    for (double a : angles) {
        const auto bits = std::bit_cast<std::uint64_t>(a);
        if (const auto it = kept.find(bits); it != kept.end()) {
            out.push_back(it->second);
            continue;
        }
        const double radians = a * std::numbers::pi / 180;
        const AngleDirection direction{js_cos(radians), js_sin(radians)};
        if (kept.size() >= kKeptAngles) kept.clear();
        kept.emplace(bits, direction);
        out.push_back(direction);
    }
    return out;
}

// Degrees of atan2, normalised.
double atan2_degrees(double y, double x) { return normalise_label_angle(-std::atan2(y, x) * 180 / std::numbers::pi); }

std::int64_t half_pixel_key(double v) {
    const double t = 2 * v + 0.5;
    // Below 2^52 the floor fits and truncation corrects to it exactly.
    if (std::fabs(t) < 4503599627370496.0) {
        auto whole = static_cast<std::int64_t>(t);
        if (static_cast<double>(whole) > t) --whole;
        return whole;
    }
    return saturating_cast<std::int64_t>(std::floor(t));
}

// A candidate's duplicate key: its position to half a pixel and its slot.
struct CandidateKey {
    std::int64_t x = 0, y = 0;
    bool free = false;
    std::uint32_t index = 0;  // generation order, first kept
};

// For each candidate, whether it is the first of its key (slot Empty never):
// an open-addressing table of the keys seen, walked in generation order.
const std::vector<std::uint8_t>& first_of_each_key(const std::vector<LabelCandidate>& candidates) {
    thread_local std::vector<CandidateKey> table;
    thread_local std::vector<std::uint8_t> used;
    thread_local std::vector<std::uint8_t> first;
    std::size_t size = 64;
    while (size < 2 * candidates.size()) size *= 2;
    table.resize(size);
    used.assign(size, 0);
    first.assign(candidates.size(), 0);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const LabelCandidate& c = candidates[i];
        if (c.slot == CandidateSlot::Empty) continue;
        const CandidateKey key{half_pixel_key(c.position.x), half_pixel_key(c.position.y),
                               c.slot == CandidateSlot::Free, static_cast<std::uint32_t>(i)};
        std::uint64_t h = static_cast<std::uint64_t>(key.x) * 0x9E3779B97F4A7C15ULL ^
                          (static_cast<std::uint64_t>(key.y) + (key.free ? 0x632BE59BD9B4E019ULL : 0)) *
                              0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 29;
        std::size_t slot = static_cast<std::size_t>(h) & (size - 1);
        bool seen = false;
        while (used[slot]) {
            const CandidateKey& other = table[slot];
            if (other.x == key.x && other.y == key.y && other.free == key.free) {
                seen = true;
                break;
            }
            slot = (slot + 1) & (size - 1);
        }
        if (seen) continue;
        used[slot] = 1;
        table[slot] = key;
        first[i] = 1;
    }
    return first;
}

struct CandidateEvaluation {
    const LabelCandidate* candidate = nullptr;  // in the generated list
    double cost = 0;
    OverlapSummary obstacles;
};

// A key whose unsigned order is the order of costs, lower first: -0 and +0
// are equal and every NaN comes after every number.
std::uint64_t cost_order_key(double cost) {
    if (std::isnan(cost)) return ~std::uint64_t{0};
    if (cost == 0) cost = 0.0;
    const auto bits = std::bit_cast<std::uint64_t>(cost);
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

bool near_anchor_euclidean(const LabelCandidate& c, LabelPoint anchor) {
    const double dx = c.position.x - anchor.x, dy = c.position.y - anchor.y;
    // The distance is at least either leg: most candidates end here.
    if (std::fabs(dx) > 0.5 || std::fabs(dy) > 0.5) return false;
    return std::hypot(dx, dy) <= 0.5;
}

// One candidate per half pixel and slot, priced in generation order: its
// obstacle overlaps and cost. Empty candidates are never priced.
void measure_candidates(const PlacementContext& context, std::size_t label, const std::vector<LabelCandidate>& generated,
                        std::vector<CandidateEvaluation>& evaluations) {
    evaluations.clear();
    const std::vector<std::uint8_t>& first = first_of_each_key(generated);
    // The obstacles the candidates can meet, gathered once for all of them
    // over the box that holds every finite candidate box.
    thread_local ObstacleRun run;
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        LabelBox reach{inf, inf, -inf, -inf};
        for (std::size_t i = 0; i < generated.size(); ++i) {
            const LabelBox& r = generated[i].rect;
            if (!first[i] || !(std::isfinite(r.x0) && std::isfinite(r.x1) && std::isfinite(r.y0) && std::isfinite(r.y1)))
                continue;
            reach = {std::min(reach.x0, r.x0), std::min(reach.y0, r.y0), std::max(reach.x1, r.x1),
                     std::max(reach.y1, r.y1)};
        }
        gather_obstacle_run(context, label, reach, run);
    }
    for (std::size_t i = 0; i < generated.size(); ++i) {
        if (!first[i]) continue;
        const LabelCandidate& c = generated[i];
        const auto [obstacles, area] = free_label_obstacle_measures(context, label, c, run);
        evaluations.push_back({&c, free_label_candidate_cost(context, label, c, area, obstacles.weighted_area), obstacles});
    }
}

// A priced candidate's place in cost order: (cost key, position). The key
// orders costs lower first, -0 with +0 and every NaN after every number.
struct RankedCandidate {
    std::uint64_t key = 0;
    std::uint32_t index = 0;
};

bool ranked_before(const RankedCandidate& a, const RankedCandidate& b) {
    return a.key != b.key ? a.key < b.key : a.index < b.index;
}

// The home-like candidates (slot Default, or within 0.5 px of the anchor)
// in cost order into `home`; the others, unordered, into `others`.
void near_candidates_in_order(const std::vector<CandidateEvaluation>& evaluations, LabelPoint anchor,
                              std::vector<RankedCandidate>& home, std::vector<RankedCandidate>& others) {
    home.clear();
    others.clear();
    for (std::uint32_t i = 0; i < evaluations.size(); ++i) {
        const CandidateEvaluation& e = evaluations[i];
        const RankedCandidate r{cost_order_key(e.cost), i};
        (e.candidate->slot == CandidateSlot::Default || near_anchor_euclidean(*e.candidate, anchor) ? home : others)
            .push_back(r);
    }
    std::sort(home.begin(), home.end(), ranked_before);
}

// The finalists: every home-like candidate, then the cheapest others up to
// `limit` in all, each part in cost order (equal costs in generation order).
void shortlist_candidates(const std::vector<RankedCandidate>& home, std::vector<RankedCandidate>& others,
                          std::uint64_t limit, const std::vector<CandidateEvaluation>& evaluations,
                          std::vector<const CandidateEvaluation*>& finalists) {
    finalists.clear();
    for (const RankedCandidate& r : home) finalists.push_back(&evaluations[r.index]);
    if (finalists.size() >= limit) return;
    const auto take = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(limit - finalists.size(), others.size()));
    if (take < static_cast<std::ptrdiff_t>(others.size()))
        std::nth_element(others.begin(), others.begin() + take, others.end(), ranked_before);
    std::sort(others.begin(), others.begin() + take, ranked_before);
    for (std::ptrdiff_t k = 0; k < take; ++k) finalists.push_back(&evaluations[others[static_cast<std::size_t>(k)].index]);
}

}  // namespace

void drop_candidates_below_anchor(std::vector<LabelCandidate>& candidates, double anchor_y) {
    const auto below = [anchor_y](const LabelCandidate& c) {
        return !(c.slot == CandidateSlot::Default || (c.slot == CandidateSlot::Free && c.position.y - anchor_y <= 0.5));
    };
    // Kept in their order, in place.
    if (!std::all_of(candidates.begin(), candidates.end(), below)) std::erase_if(candidates, below);
}

void region_candidates(const PlacementContext& context, std::size_t label, std::span<const LabelPoint> targets,
                       std::vector<LabelCandidate>& out) {
    const LabelPoint anchor = context.states[label].anchor;
    for (const LabelPoint& t : targets)
        out.push_back(clamp_free_label(context, label, true, t.x - anchor.x, t.y - anchor.y));
}

double normalise_label_angle(double degrees) {
    // Below one turn either way the inner remainder is the angle itself and
    // the sum lies in [0, 720], where subtracting whole turns is exact: the
    // same value as the two remainders, without the library calls.
    if (std::fabs(degrees) < 360.0) {
        double t = degrees + 360.0;
        while (t >= 360.0) t -= 360.0;
        return t;
    }
    return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
}

std::vector<double> unique_label_angles(std::span<const double> angles) {
    std::vector<double> out;
    out.reserve(angles.size());
    // The keys of the angles kept: on the stack for the short lists every
    // label asks with (ten angles), in a list of their own beyond.
    constexpr std::size_t kStackKeys = 16;
    std::array<std::int64_t, kStackKeys> stack_keys{};
    std::vector<std::int64_t> heap_keys;
    if (angles.size() > kStackKeys) heap_keys.resize(angles.size());
    std::int64_t* const keys = angles.size() > kStackKeys ? heap_keys.data() : stack_keys.data();
    std::size_t kept = 0;
    for (double a : angles) {
        const double n = normalise_label_angle(a);
        const std::int64_t key = saturating_cast<std::int64_t>(std::floor(n * 10 + 0.5));
        if (std::find(keys, keys + kept, key) != keys + kept) continue;
        keys[kept++] = key;
        out.push_back(n);
    }
    return out;
}

std::vector<double> unique_distances(std::span<const double> distances) {
    std::vector<double> out;
    for (double d : distances)
        if (d >= 0 && std::isfinite(d) && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
    return out;
}

std::vector<double> label_direction_angles(const LabelBox& bounds, LabelPoint anchor, LabelPoint push) {
    const double w = bounds.x1 - bounds.x0;
    const double h = bounds.y1 - bounds.y0;
    double d = 0;
    if (push.x != 0 || push.y != 0) {
        d = atan2_degrees(push.y, push.x);
    } else {
        const LabelPoint centre = bounds.centre();
        d = atan2_degrees(centre.y - anchor.y, anchor.x - centre.x);
    }
    double e = d;
    if (anchor.x < bounds.x0 + 0.22 * w) e = 0;
    else if (anchor.x > bounds.x0 + 0.78 * w) e = 180;
    else if (anchor.y < bounds.y0 + 0.22 * h) e = 270;
    else if (anchor.y > bounds.y0 + 0.78 * h) e = 90;
    const double all[] = {d, e, 0, 45, 90, 135, 180, 225, 270, 315};
    return unique_label_angles(all);
}

void add_polar_candidates(const PlacementContext& context, std::size_t label, std::vector<LabelCandidate>& out,
                          std::span<const double> distances, std::span<const double> angles) {
    if (distances.empty() || angles.empty()) return;
    const std::vector<AngleDirection>& dirs = angle_directions(angles);
    for (double r : distances)
        for (const AngleDirection& dir : dirs) out.push_back(clamp_free_label(context, label, true, r * dir.cos, -r * dir.sin));
}

void add_polar_candidates_around(const PlacementContext& context, std::size_t label, LabelPoint point,
                                 std::vector<LabelCandidate>& out, std::span<const double> distances,
                                 std::span<const double> angles) {
    if (distances.empty() || angles.empty()) return;
    const LabelPoint anchor = context.states[label].anchor;
    const std::vector<AngleDirection>& dirs = angle_directions(angles);
    for (double r : distances)
        for (const AngleDirection& dir : dirs)
            out.push_back(clamp_free_label(context, label, true, point.x + r * dir.cos - anchor.x,
                                           point.y - r * dir.sin - anchor.y));
}

std::vector<LabelCandidate> base_candidates(const PlacementContext& context, std::size_t label) {
    return {home_candidate(context, label), clamp_free_label(context, label, false, 0, 0),
            clamp_free_label(context, label, true, 0, 0)};
}

ChosenCandidate choose_label_candidate(const PlacementContext& context, std::size_t label,
                                       const LabelPlacement& placement, std::uint64_t attempt,
                                       const std::optional<LabelCandidate>& hint) {
    const PlacementStage& stage = context.stage_of(label);
    const LabelPoint anchor = context.states[label].anchor;
    std::vector<LabelCandidate> generated = generate_label_candidates(context, label, attempt, hint);

    // The anchor itself is always a choice.
    const bool has_anchor = std::any_of(generated.begin(), generated.end(), [&](const LabelCandidate& c) {
        return c.slot == CandidateSlot::Free && std::fabs(c.position.x - anchor.x) <= 0.5 &&
               std::fabs(c.position.y - anchor.y) <= 0.5;
    });
    if (!has_anchor) generated.insert(generated.begin(), clamp_free_label(context, label, true, 0, 0));

    // Stacked labels never go below their anchor, unless nothing else is left.
    if (stage.strategy == 3) drop_candidates_below_anchor(generated, anchor.y);

    // Scratch lists of this thread, reused from call to call.
    thread_local std::vector<CandidateEvaluation> evaluations;
    thread_local std::vector<const CandidateEvaluation*> finalists;
    measure_candidates(context, label, generated, evaluations);
    thread_local std::vector<RankedCandidate> home, others;
    near_candidates_in_order(evaluations, anchor, home, others);
    shortlist_candidates(home, others, stage.max_finalists, evaluations, finalists);

    // With no negative overlap weight a finalist's total is at least its
    // cost and its counted collisions at least its obstacles' ones, so a
    // finalist that cannot win on those is passed over without measuring
    // its overlaps with the placed labels.
    bool weights_not_negative = stage.overlap_weight >= 0;
    for (const KindPairWeight& pair : context.profile->kind_pairs)
        if (!pair.ignore && !(pair.weight >= 0)) weights_not_negative = false;

    // The fewest counted collisions, then the lowest total, then the least
    // counted area; once a finalist without collisions is met, only such
    // finalists can follow it.
    std::size_t best = 0;
    double best_counted = 0, best_total = 0, best_area = 0;
    bool zero_seen = false;
    // The placed labels the finalists can meet, gathered once over the box
    // that holds every finite occupied box of theirs.
    thread_local PlacedRun placed;
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        LabelBox reach{inf, inf, -inf, -inf};
        for (const CandidateEvaluation* f : finalists) {
            const LabelBox r = occupied_box_of(stage, f->candidate->rect);
            if (!(std::isfinite(r.x0) && std::isfinite(r.x1) && std::isfinite(r.y0) && std::isfinite(r.y1))) continue;
            reach = {std::min(reach.x0, r.x0), std::min(reach.y0, r.y0), std::max(reach.x1, r.x1),
                     std::max(reach.y1, r.y1)};
        }
        gather_placed_run(context, label, reach, placement, placed);
    }
    for (std::size_t k = 0; k < finalists.size(); ++k) {
        const CandidateEvaluation& f = *finalists[k];
        if (k > 0 && weights_not_negative) {
            const double least = f.obstacles.counted_count;
            if (zero_seen ? least > 0 || f.cost > best_total
                          : least > best_counted || (least == best_counted && f.cost > best_total))
                continue;
        }
        const OverlapSummary labels = label_overlaps_at(context, label, *f.candidate, placement, placed);
        const double counted = f.obstacles.counted_count + labels.counted_count;
        const double counted_area = f.obstacles.counted_area + labels.counted_area;
        const double total = f.cost + labels.weighted_area;
        bool take = false;
        if (zero_seen) {
            if (counted > 0) continue;
        } else if (counted == 0) {
            zero_seen = true;
            take = true;
        }
        if (!take) {
            take = k == 0 || counted < best_counted || (counted == best_counted && total < best_total) ||
                   (counted == best_counted && total == best_total && counted_area < best_area);
        }
        if (take) {
            best = k;
            best_counted = counted;
            best_total = total;
            best_area = counted_area;
        }
    }
    // The anchor candidate guarantees at least one evaluation.
    if (finalists.empty()) return {clamp_free_label(context, label, true, 0, 0), {}, 0, false};
    const CandidateEvaluation& chosen = *finalists[best];
    return {*chosen.candidate, chosen.obstacles, chosen.cost, true};
}

}  // namespace kg::chart
