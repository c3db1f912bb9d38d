#include "src-pptx-com-addin/plan/plan_entries.h"

#include <algorithm>

namespace kg::addin::plan {

void remove_plan_entries_in_hash_set(RenderPlan& plan, const std::unordered_set<std::string>& ids) {
    if (plan.empty() || ids.empty()) return;
    std::erase_if(plan, [&](const ShapeSpec& s) { return ids.contains(s.id); });
}

}  // namespace kg::addin::plan
