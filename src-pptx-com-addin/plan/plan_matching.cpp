#include "src-pptx-com-addin/plan/plan_matching.h"

#include <cmath>

namespace kg::addin::plan {

namespace {

// The total order of floats: -0 before +0, NaN after every number.
bool plan_matching_total_less(double a, double b) {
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
    for (std::size_t i = 0; i < plan.size(); ++i) index.emplace(plan[i].id, i);
    return index;
}

std::vector<PlanIdMatch> match_by_id(const RenderPlan& new_records, const PlanIdIndex& old_index,
                                     const RenderPlan& old_records) {
    std::vector<PlanIdMatch> out;
    out.reserve(new_records.size());
    for (const ShapeSpec& record : new_records) {
        const auto it = old_index.find(record.id);
        if (it == old_index.end()) {
            out.push_back({});
            continue;
        }
        out.push_back({old_records[it->second].kind == record.kind, it->second, true});
    }
    return out;
}

bool candidate_qualifies(std::size_t c, const CandidateState& s) {
    if (c >= s.records.size() || s.used[c] || (s.excluded && c == *s.excluded)) return false;
    if (!s.compatible(s.records[c], s.reference)) return false;
    if (const std::optional<std::size_t> partner = s.matches[c])
        return s.excluded && s.compatible(s.records[*s.excluded], s.partners[*partner]);
    return !s.excluded;
}

std::size_t nearest_candidate(const std::vector<std::size_t>& candidates, std::size_t start,
                              const CandidateState& state) {
    std::size_t best = start;
    for (const std::size_t c : candidates) {
        if (!candidate_qualifies(c, state)) continue;
        if (plan_matching_total_less(plan_matching_distance(state.records[c], state.reference),
                                     plan_matching_distance(state.records[best], state.reference)))
            best = c;
    }
    return best;
}

std::vector<std::ptrdiff_t> positions_in(const std::vector<std::size_t>& new_order,
                                         const std::vector<std::size_t>& old_keys) {
    std::unordered_map<std::size_t, std::ptrdiff_t> at;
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
