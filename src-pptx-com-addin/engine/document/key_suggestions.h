// The message about an unknown document key, with near-miss suggestions:
// "legend.positon: legend has no property positon; nearest valid keys: position".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/near_names.h"

namespace kg::chart {

using kg::edit_distance;
using kg::near_key_match;
using kg::nearest_key_order;
using kg::suggest_keys;

// The message for a key the schema does not know, written at `path` below the
// object at `parent` (empty for the document itself):
//   "<path>: <parent, or "the chart document"> has no property <key>"
// and, when suggest_keys finds any among the candidates,
//   "; nearest valid keys: <k1>, <k2>, ...".
std::string unknown_key_message(std::string_view path, std::string_view parent, std::string_view key,
                                std::vector<std::string> candidates);

}  // namespace kg::chart
