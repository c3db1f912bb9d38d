/*
 * Filters lists in place with std::erase_if, which keeps the order of what remains. The two plan
 * filters differ in how they read an id: one compares it whole, the other leaves the test to
 * id_hidden_by_cap.
 */
#include "src-pptx-com-addin/plan/plan_entries.h"

#include <algorithm>

#include "src-pptx-com-addin/plan/label_cap.h"

namespace kg::addin::plan {

void remove_plan_entries_in_hash_set(RenderPlan& plan, const std::unordered_set<std::string>& ids) {
    if (plan.empty() || ids.empty()) return;
    std::erase_if(plan, [&](const ShapeSpec& s) { return ids.contains(s.id); });
}

void remove_plan_entries_in_set(RenderPlan& plan, const std::unordered_set<std::string>& hidden) {
    if (plan.empty() || hidden.empty()) return;
    // A hidden "dataLabel-2-5" therefore also removes an entry named "dataLabel-2-5#x", which the
    // whole-id filter would leave.
    std::erase_if(plan, [&](const ShapeSpec& s) { return id_hidden_by_cap(hidden, s.id); });
}

void remove_equal_strings(std::vector<std::string>& texts, std::string_view text) {
    std::erase_if(texts, [&](const std::string& t) { return t == text; });
}

void remove_string_pair(std::vector<std::pair<std::string, std::string>>& pairs, std::string_view first,
                        std::string_view second) {
    std::erase_if(pairs, [&](const auto& p) { return p.first == first && p.second == second; });
}

}  // namespace kg::addin::plan
