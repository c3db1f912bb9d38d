/*
 * Builds one complete label placement for a given attempt number and returns it with its score. A
 * single placement object runs through the steps: labels are committed to it one at a time in a
 * computed order, then moved in repeated passes, and finally priced. A side table of measured
 * choices travels with it and is updated at every commit, so later steps can skip the obstacle
 * measures for a label that still stands where it was chosen. The context is only read, and the
 * order depends on nothing but the context and the attempt number.
 */
#include "src-pptx-com-addin/engine/placement/placement_attempt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "src-pptx-com-addin/engine/placement/label_candidates.h"
#include "src-pptx-com-addin/engine/placement/overlap_measures.h"

namespace kg::chart {

namespace {

// NaN sorts as the least bad value.
double badness_key(double v) { return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v; }

// Compares field by field, and the first difference decides: a label with 2 counted overlaps is
// worse than one with 1, whatever their areas. The weighted cost matters only when the four other
// values tie.
bool worse(const LabelBadness& a, const LabelBadness& b) {
    const double ka[] = {a.counted_count, a.counted_area, a.count, a.area, a.weighted};
    const double kb[] = {b.counted_count, b.counted_area, b.count, b.area, b.weighted};
    for (int i = 0; i < 5; ++i) {
        // A raw NaN would differ from everything, itself included, and break the strict ordering
        // that the sort relies on, so both sides go through the key first.
        const double x = badness_key(ka[i]), y = badness_key(kb[i]);
        if (x != y) return x > y;
    }
    return false;
}

const LabelCandidate& current_or_home(const PlacementContext& context, const LabelPlacement& placement,
                                      std::size_t label, LabelCandidate& home) {
    // The result refers either into the placement or to the caller's `home`, so `home` must live
    // as long as the reference is used.
    const LabelCandidate& current = placement.candidates[label];
    if (current.slot != CandidateSlot::Empty) return current;
    home = home_candidate(context, label);
    return home;
}

const ChosenCandidate* known_for(const KnownCandidates* known, std::size_t label, const LabelCandidate& c) {
    if (!known || label >= known->size()) return nullptr;
    const ChosenCandidate& k = (*known)[label];
    // The stored measures count only for the very candidate they were taken at; after any other
    // change of position the caller has to measure again.
    return k.measured && k.candidate == c ? &k : nullptr;
}

void place_chosen(const PlacementContext& context, LabelPlacement& placement, std::size_t label,
                  ChosenCandidate chosen, KnownCandidates* known) {
    // The commit reads `chosen.candidate`, so it must come before the move in the next statement.
    // Updating both here keeps the table in step with the placement.
    commit_label_candidate(context, placement, label, chosen.candidate);
    if (known && label < known->size()) (*known)[label] = std::move(chosen);
}

}  // namespace

std::vector<std::size_t> free_label_order(const PlacementContext& context, std::uint64_t attempt) {
    const std::size_t count = context.states.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double pa = context.stage_of(a).priority, pb = context.stage_of(b).priority;
        // A NaN priority on either side falls through to crowding instead of deciding the order.
        if (pa != pb && !(std::isnan(pa) || std::isnan(pb))) return pa > pb;
        const double ca = context.neighbourhoods[a].crowding, cb = context.neighbourhoods[b].crowding;
        if (std::fabs(ca - cb) > 0.01) return ca > cb;
        const Size& sa = context.states[a].size;
        const Size& sb = context.states[b].size;
        return sa.width * sa.height > sb.width * sb.height;
    });
    std::size_t start = 0;
    while (start < count) {
        // Starting one past `start` makes each run at least one label long. That keeps the loop
        // moving even for a NaN priority, which is not equal to itself, and keeps the modulo below
        // from dividing by zero.
        std::size_t end = start + 1;
        const double p = context.stage_of(order[start]).priority;
        while (end < count && context.stage_of(order[end]).priority == p) ++end;
        const std::size_t g = end - start;
        // For a run a, b, c: attempt 0 leaves it alone, attempt 1 gives c, b, a, attempt 2 rotates
        // by 2 to c, a, b, and attempt 4 rotates by 4 % 3 = 1 to b, c, a. Labels never leave their
        // priority run.
        if (attempt % 2 == 1 && g > 1) {
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(end));
        } else if (attempt % 2 == 0 && attempt >= 2) {
            std::rotate(order.begin() + static_cast<std::ptrdiff_t>(start),
                        order.begin() + static_cast<std::ptrdiff_t>(start + attempt % g),
                        order.begin() + static_cast<std::ptrdiff_t>(end));
        }
        start = end;
    }
    return order;
}

LabelPlacement initial_label_placement(const PlacementContext& context, std::uint64_t attempt,
                                       KnownCandidates* known) {
    // Starts with no label placed; each choice below is committed before the next is made, which
    // is why the order shapes the result.
    LabelPlacement placement = new_label_placement(context.states.size(), context.bounds);
    for (std::size_t label : free_label_order(context, attempt))
        place_chosen(context, placement, label,
                     choose_label_candidate(context, label, placement, attempt, std::nullopt), known);
    return placement;
}

LabelBadness label_conflict_summary(const PlacementContext& context, const LabelPlacement& placement,
                                    std::size_t label, const KnownCandidates* known) {
    LabelCandidate home;
    const LabelCandidate& c = current_or_home(context, placement, label, home);
    OverlapSummary o;
    double cost = 0;
    if (const ChosenCandidate* k = known_for(known, label, c)) {
        o = k->obstacles;
        cost = k->cost;
    } else {
        const auto [overlaps, area] = free_label_obstacle_measures(context, label, c);
        o = overlaps;
        cost = free_label_candidate_cost(context, label, c, area, o.weighted_area);
    }
    // Label overlaps are measured afresh every time, because they change whenever another label
    // moves; the table holds obstacle measures only.
    const OverlapSummary l = label_overlaps_at(context, label, c, placement);
    // `cost` was already given the weighted obstacle area, so only the labels' weighted area is
    // added to it here.
    return {l.counted_count + o.counted_count, l.counted_area + o.counted_area, l.count + o.count, l.area + o.area,
            l.weighted_area + cost};
}

void resolve_label_overlaps(const PlacementContext& context, LabelPlacement& placement, std::uint64_t attempt,
                            KnownCandidates* known) {
    const std::size_t count = context.states.size();
    std::uint64_t passes = 0;
    // The largest request applies to all: if one stage asks for 1 pass and another for 3, labels
    // of both are re-placed in 3 passes unless fixed.
    for (std::size_t i = 0; i < count; ++i) passes = std::max(passes, context.stage_of(i).resolve_passes);
    std::vector<LabelBadness> badness(count);
    std::vector<std::size_t> order(count);
    for (std::uint64_t pass = 0; pass < passes; ++pass) {
        // Badness is taken for all labels before any of them moves, so the order stays set for the
        // whole pass even though the placement changes under it.
        for (std::size_t i = 0; i < count; ++i) badness[i] = label_conflict_summary(context, placement, i, known);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return worse(badness[a], badness[b]); });
        for (std::size_t label : order) {
            if (context.stage_of(label).fixed) continue;
            const LabelCandidate current = placement.candidates[label];
            // The number passed on differs from the initial placement's and grows with each pass:
            // attempt 2 uses 3 in its first pass and 4 in its second.
            place_chosen(context, placement, label,
                         choose_label_candidate(context, label, placement, attempt + 1 + pass, current), known);
        }
    }
}

double score_label_placement(std::span<const std::size_t> order, const LabelPlacement& placement,
                             const PlacementContext& context, const KnownCandidates* known) {
    double score = 0;
    for (std::size_t label : order) {
        const LabelCandidate& c = placement.candidates[label];
        // A label without a candidate adds nothing to the score.
        if (c.slot == CandidateSlot::Empty) continue;
        double cost = 0;
        if (const ChosenCandidate* k = known_for(known, label, c)) {
            cost = k->cost;
        } else {
            const auto [o, area] = free_label_obstacle_measures(context, label, c);
            cost = free_label_candidate_cost(context, label, c, area, o.weighted_area);
        }
        score += cost + label_overlaps_at(context, label, c, placement).weighted_area;
    }
    return score;
}

Result<AttemptResult> placement_attempt(const PlacementContext& context, std::uint64_t attempt) {
    KG_VERIFY(context.profile != nullptr, "a placement attempt without a profile");
    // The ordering indexes neighbourhoods by label number without a bounds check, so the sizes
    // must agree before it runs.
    KG_VERIFY(context.neighbourhoods.size() == context.states.size(), "one neighbourhood per free label");
    AttemptResult result;
    KnownCandidates known(context.states.size());
    result.placement = initial_label_placement(context, attempt, &known);
    resolve_label_overlaps(context, result.placement, attempt, &known);
    // Computing the order again gives the same sequence as the initial placement. Floating-point
    // sums depend on the order of their terms, so a fixed order keeps the score repeatable.
    result.score = score_label_placement(free_label_order(context, attempt), result.placement, context, &known);
    return result;
}

}  // namespace kg::chart

