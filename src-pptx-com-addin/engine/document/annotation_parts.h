// The arrow annotation a drawn element belongs to, read from its id: the
// engine names every part of an arrow "annotation-{key}-{part}", the part
// name possibly holding dashes itself ("text-percentage").
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace kg::chart {

// Whether `element_id` is "annotation-{key}-…" with key a member of the
// document's annotations.differenceArrows, .cagrs or .levelArrows (object
// members only). With `key`, it receives the arrow's key: the longest one
// that matches, as keys may hold dashes ("a" and "a-b").
bool is_arrow_annotation_part(const Json& document, std::string_view element_id, std::string* key = nullptr);

}  // namespace kg::chart
