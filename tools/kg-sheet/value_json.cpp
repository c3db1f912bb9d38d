/*
 * Gives the two halves of a printed cell value, each read from the value's kind.
 */
#include "tools/kg-sheet/value_json.h"

#include <string>


namespace kg::cli {

const char* value_kind_name(const kg::sheet::Value& v) {
    static constexpr const char* kNames[] = {"Empty", "Number", "Text", "Bool", "Error", "Array"};
    // The kind's number is the index, so the names must stand in the order of the enumerators.
    return kNames[static_cast<int>(v.kind())];
}

Json value_payload_json(const kg::sheet::Value& v) {
    using kg::sheet::ValueKind;
    switch (v.kind()) {
    case ValueKind::Number: return v.as_number();
    case ValueKind::Text: return v.as_text();
    case ValueKind::Bool: return v.as_bool();
    case ValueKind::Error: return std::string(kg::sheet::cell_error_text(v.as_error()));
    default: return nullptr;
    }
}

}  // namespace kg::cli
