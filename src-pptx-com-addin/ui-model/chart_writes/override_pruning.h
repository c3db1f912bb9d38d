// Tidying of an override map (members keyed by element key, each normally
// an object of property overrides) after a style went to the whole axis:
// overrides that now repeat the axis value, entries left empty, stale
// entries, a property dropped everywhere. Members that are not objects are
// never touched; each operation walks the map in key order, in place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::addin {

// Removes the property from every member whose canonical value of it
// (`canonical_font_value`, "" for a colour that is no text; none for other
// properties) equals the target.
void drop_matching_font_overrides(Json& overrides, std::string_view property,
                                  const std::optional<std::string>& target);
// Removes members that are empty objects.
void drop_empty_override_entries(Json& overrides);
// Removes object members that are not kept and have no `visible`.
void drop_overrides_without_visible(Json& overrides, const std::vector<std::string>& keep);
// Removes the property everywhere, then the members it left empty (and
// those that were empty already).
void remove_member_from_overrides(Json& overrides, std::string_view property);

}  // namespace kg::addin
