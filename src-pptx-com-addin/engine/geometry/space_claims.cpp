/*
 * Collects the room asked for beside the plot as one list per side, reduces a list to its maximum
 * when a size is needed, and tells whether two maps ask for the same on one side. Lists keep their
 * order of adding; the comparison sorts copies, so it changes neither map.
 */
#include "src-pptx-com-addin/engine/geometry/space_claims.h"

#include <algorithm>
#include <cmath>

namespace kg::chart {

void push_space_claim(ClaimsMap& claims, Side side, double amount, std::string_view id) {
    // The negated test also drops NaN; an infinite amount would otherwise win every maximum.
    if (!(amount > 0) || !std::isfinite(amount)) return;
    auto it = claims.find(side);
    if (it == claims.end()) it = claims.emplace(side, std::vector<SpaceClaim>{}).first;
    it->second.push_back(SpaceClaim{id, amount});
}

double largest_claim(std::span<const SpaceClaim> claims) {
    double largest = 0;
    for (const SpaceClaim& c : claims) largest = std::max(largest, c.amount);
    return largest;
}

double largest_claim(const ClaimsMap& claims, Side side) {
    const auto it = claims.find(side);
    return it == claims.end() ? 0 : largest_claim(it->second);
}

namespace {

std::vector<SpaceClaim> sorted_by_id(const ClaimsMap& claims, Side side) {
    std::vector<SpaceClaim> out;
    if (auto it = claims.find(side); it != claims.end()) out = it->second;
    // Claims sharing an id stay in their order of adding, so they are paired first with first.
    std::stable_sort(out.begin(), out.end(), [](const SpaceClaim& a, const SpaceClaim& b) { return a.id < b.id; });
    return out;
}

}  // namespace

bool same_side_claims(const ClaimsMap& a, const ClaimsMap& b, Side side) {
    const std::vector<SpaceClaim> x = sorted_by_id(a, side);
    const std::vector<SpaceClaim> y = sorted_by_id(b, side);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].id != y[i].id || !(std::fabs(x[i].amount - y[i].amount) < kSameClaimPx)) return false;
    return true;
}

}  // namespace kg::chart
