// The text of a document value as labels show it.
#pragma once

#include <string>

#include "base/json.h"

namespace kg::chart {

// null -> "", a string -> itself, anything else -> its compact JSON text.
std::string json_value_text(const Json& value);

}  // namespace kg::chart
