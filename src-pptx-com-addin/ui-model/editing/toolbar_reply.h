// The JSON records of the element toolbar: the reply for a selection
// ({"general", "modules"} or {"closed": true}), controls as {"type",
// "label", "config"}, and sub-controls kept in a key-ordered object (the
// members, plus "keyOrder" listing their keys in presentation order, since
// JSON objects here keep their keys sorted by bytes).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/json.h"

namespace kg::addin {

// Every pair as a member (a later pair of one key wins) and "keyOrder" the
// keys in order, repeats kept; a pair named "keyOrder" is replaced.
Json json_object_with_key_order(std::vector<std::pair<std::string, Json>> pairs);

// {"closed": true}.
Json closed_toolbar();
// {"general", "modules"}, or the closed reply for no controls.
Json toolbar_from_controls(bool general, std::vector<Json> controls);

// False for a "None" heading ({"isHeader": true, "value": "None"}) and for
// the value "0|" (a stroke of width 0 without dashes).
bool option_is_offered(const Json& option);

}  // namespace kg::addin
