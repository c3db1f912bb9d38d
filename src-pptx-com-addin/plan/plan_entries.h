// Pruning lists by name: every entry whose name matches goes (not only the
// first), the others keep their order, and an empty list is left as it is.
// Names compare as exact byte strings, except where the data-label cap's
// hidden-id test is named (it ignores look suffixes).
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/plan/render_plan.h"

namespace kg::addin::plan {

// Plan entries whose id is in the set.
void remove_plan_entries_in_hash_set(RenderPlan& plan, const std::unordered_set<std::string>& ids);
// Plan entries the data-label cap hides (`id_hidden_by_cap`).
void remove_plan_entries_in_set(RenderPlan& plan, const std::unordered_set<std::string>& hidden);
// Texts equal to `text`.
void remove_equal_strings(std::vector<std::string>& texts, std::string_view text);
// Pairs whose two texts both equal the given ones.
void remove_string_pair(std::vector<std::pair<std::string, std::string>>& pairs, std::string_view first,
                        std::string_view second);

}  // namespace kg::addin::plan
