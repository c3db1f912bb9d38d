/*
 * Turns a JSON value into label text, keeping strings free of the quotes and escapes that
 * serialising would add.
 */
#include "src-pptx-com-addin/engine/json/value_text.h"

namespace kg::chart {

std::string json_value_text(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    return dump_compact(value);
}

}  // namespace kg::chart
