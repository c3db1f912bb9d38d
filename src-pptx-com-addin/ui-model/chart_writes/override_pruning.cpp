/*
 * Prunes a JSON map of per-element overrides in place, by repeated value, by emptiness, by a
 * missing `visible` or by property name. The functions share no state and do nothing when the map
 * is not an object.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/override_pruning.h"

#include <algorithm>

#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"

namespace kg::addin {

// Two empty optionals compare equal, so an empty target removes the values that have no canonical
// form. An entry may end up empty here and stays in the map until drop_empty_override_entries
// runs.
void drop_matching_font_overrides(Json& overrides, std::string_view property,
                                  const std::optional<std::string>& target) {
    if (!overrides.is_object()) return;
    const std::string name(property);
    for (auto& [_, entry] : overrides.items()) {
        if (!entry.is_object()) continue;
        const auto it = entry.find(name);
        if (it == entry.end()) continue;
        if (canonical_font_value(property, &*it, "") == target) entry.erase(it);
    }
}

void drop_empty_override_entries(Json& overrides) {
    if (!overrides.is_object()) return;
    for (auto it = overrides.begin(); it != overrides.end();)
        it = it->is_object() && it->empty() ? overrides.erase(it) : std::next(it);
}

void drop_overrides_without_visible(Json& overrides, const std::vector<std::string>& keep) {
    if (!overrides.is_object()) return;
    for (auto it = overrides.begin(); it != overrides.end();) {
        // Presence counts, not the value: an entry with `visible` set to false stays.
        const bool stale = it->is_object() && std::find(keep.begin(), keep.end(), it.key()) == keep.end() &&
                           !it->contains("visible");
        it = stale ? overrides.erase(it) : std::next(it);
    }
}

void remove_member_from_overrides(Json& overrides, std::string_view property) {
    if (!overrides.is_object()) return;
    const std::string name(property);
    for (auto it = overrides.begin(); it != overrides.end();) {
        if (it->is_object()) {
            it->erase(name);
            if (it->empty()) {
                // The erase already yields the next member, so the step at the loop's end must be
                // skipped.
                it = overrides.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace kg::addin
