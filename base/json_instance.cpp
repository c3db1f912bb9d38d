// The one place the JSON value's member functions are generated; base/json.h
// declares them extern for every other translation unit.
#include "base/json.h"

template class nlohmann::basic_json<>;
