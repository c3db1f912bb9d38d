// Pruning a render plan by id: every entry whose id is in the set goes, the
// others keep their order. Ids compare as exact byte strings.
#pragma once

#include <string>
#include <unordered_set>

#include "src-pptx-com-addin/plan/render_plan.h"

namespace kg::addin::plan {

void remove_plan_entries_in_hash_set(RenderPlan& plan, const std::unordered_set<std::string>& ids);

}  // namespace kg::addin::plan
