#include "engine/json/value_text.h"

namespace kg::engine {

std::string json_value_text(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    return dump_compact(value);
}

}  // namespace kg::engine
