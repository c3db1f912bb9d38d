/*
 * Supplies the matching steps the plan diff is built from. An index of old ids feeds match_by_id,
 * which pairs records; rematch_candidate_ok and nearest_candidate then choose an old record for a
 * label that needs another one. The remaining helpers work on plain positions or rebuild a plan by
 * position. The functions hold no state: the caller owns the flags and matches and updates them
 * between calls.
 */
#include "src-pptx-com-addin/plan/plan_matching.h"

#include <cmath>

namespace kg::addin::plan {

namespace {

// The total order of floats: -0 before +0, NaN after every number.
bool plan_matching_total_less(double a, double b) {
    // A NaN distance loses to any number and two NaNs tie, so a record with a broken anchor is
    // never preferred over a measurable one.
    if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
    if (a == b) return std::signbit(a) && !std::signbit(b);
    return a < b;
}

double plan_matching_distance(const ShapeSpec& a, const ShapeSpec& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

}  // namespace

PlanIdIndex plan_id_index(const RenderPlan& plan) {
    PlanIdIndex index;
    // emplace leaves an existing key alone, which is what keeps the first position. The keys are
    // views, so the plan must stay alive and unchanged while the index is used.
    for (std::size_t i = 0; i < plan.size(); ++i) index.emplace(base_element_id(plan[i].id), i);
    return index;
}

bool editable_in_place(const ShapeSpec& o, const ShapeSpec& n) {
    if (o.kind != n.kind) return false;
    // Only the signs count, with 0 as non-negative: (30, -10) can become (50, -5) but not (50, 5).
    if (n.kind == ShapeKind::Line) return (o.w < 0) == (n.w < 0) && (o.h < 0) == (n.h < 0);
    if (n.kind != ShapeKind::Freeform) return true;
    // A freeform read back from a slide carries no outline: its frame tells.
    if (o.path && n.path && *o.path != *n.path) return false;
    const auto near = [](double a, double b) { return a == b || std::fabs(a - b) <= 0.001; };
    return near(o.x, n.x) && near(o.y, n.y) && near(o.w, n.w) && near(o.h, n.h);
}

std::vector<PlanIdMatch> match_by_id(const RenderPlan& new_records, const PlanIdIndex& old_index,
                                     const RenderPlan& old_records) {
    std::vector<PlanIdMatch> out;
    out.reserve(new_records.size());
    std::unordered_set<std::string_view> claimed;
    for (const ShapeSpec& record : new_records) {
        const std::string_view id = base_element_id(record.id);
        const auto it = old_index.find(id);
        // An id is claimed even when its old record turns out not to be editable, so a later
        // duplicate is still not found.
        if (it == old_index.end() || !claimed.insert(id).second) {
            out.push_back({});
            continue;
        }
        out.push_back({editable_in_place(old_records[it->second], record), it->second, true});
    }
    return out;
}

bool rematch_candidate_ok(std::size_t c, const CandidateState& s) {
    if (c >= s.records.size() || s.used[c] || (s.excluded && c == *s.excluded)) return false;
    if (!s.compatible(s.records[c], s.reference)) return false;
    // Taking a matched record is a trade: its partner must be able to use the record given up in
    // return.
    if (const std::optional<std::size_t> partner = s.matches[c])
        return s.excluded && s.compatible(s.records[*s.excluded], s.partners[*partner]);
    // A reference that already holds a record may not take an unmatched one, as its own would be
    // left without a partner.
    return !s.excluded;
}

std::size_t nearest_candidate(const std::vector<std::size_t>& candidates, std::size_t start,
                              const CandidateState& state) {
    std::size_t best = start;
    for (const std::size_t c : candidates) {
        if (!rematch_candidate_ok(c, state)) continue;
        if (plan_matching_total_less(plan_matching_distance(state.records[c], state.reference),
                                     plan_matching_distance(state.records[best], state.reference)))
            best = c;
    }
    return best;
}

std::vector<std::size_t> free_positions(const std::vector<bool>& flags, std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < to && i < flags.size(); ++i)
        if (!flags[i]) out.push_back(i);
    return out;
}

std::vector<std::size_t> indices_below(const std::vector<std::size_t>& indices, std::size_t n) {
    std::vector<std::size_t> out;
    // With n = 5, {0, 5, 2, 6} becomes {0, 2}.
    for (const std::size_t i : indices)
        if (i < n) out.push_back(i);
    return out;
}

std::vector<std::ptrdiff_t> positions_in(const std::vector<std::size_t>& new_order,
                                         const std::vector<std::size_t>& old_keys) {
    std::unordered_map<std::size_t, std::ptrdiff_t> at;
    // A key that repeats keeps its first position. For the order {4, 2, 7}, the keys {2, 9} give
    // {1, -1}.
    for (std::size_t i = 0; i < new_order.size(); ++i) at.emplace(new_order[i], static_cast<std::ptrdiff_t>(i));
    std::vector<std::ptrdiff_t> out;
    out.reserve(old_keys.size());
    for (const std::size_t key : old_keys) {
        const auto it = at.find(key);
        out.push_back(it == at.end() ? -1 : it->second);
    }
    return out;
}

RenderPlan replace_by_index(RenderPlan records, const std::unordered_set<std::size_t>& excluded,
                            std::unordered_map<std::size_t, ShapeSpec> replacements) {
    RenderPlan out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Exclusion wins over a replacement at the same position. Positions count in the input
        // list: of four records, excluding 1 and replacing 2 leaves record 0, the replacement and
        // record 3.
        if (excluded.contains(i)) continue;
        if (auto it = replacements.find(i); it != replacements.end()) {
            out.push_back(std::move(it->second));
            replacements.erase(it);
        } else {
            out.push_back(std::move(records[i]));
        }
    }
    return out;
}

}  // namespace kg::addin::plan
