/*
 * Turns cell values into JSON by recursion: an array value becomes a list of rows, and each
 * element goes back through the same conversion.
 */
#include "components/engine/cmd/support/cells/cell_value_json.h"
#include "components/engine/io/command_json.h"

#include <cmath>
#include <string>

namespace kg::sheet {

kg::Json cell_value_to_json(const Value& v) {
    switch (v.kind()) {
    case ValueKind::Empty: return nullptr;
    case ValueKind::Number: return io::json_from_f64(v.as_number());
    case ValueKind::Text: return v.as_text();
    case ValueKind::Bool: return v.as_bool();
    case ValueKind::Error: return kg::Json{{"error", std::string(cell_error_text(v.as_error()))}};
    case ValueKind::Array: return array_rows_to_json(v.as_array());
    }
    // Reached only if the kind matches none of the cases.
    return nullptr;
}

kg::Json array_row_to_json(const Array& array, std::uint64_t row) {
    kg::Json out = kg::Json::array();
    for (std::uint64_t c = 0; c < array.cols; ++c) {
        // Elements are stored row by row: with 3 columns, row 2 and column 1 is index 7. An index
        // past the stored data gives null, so a row always has `cols` entries.
        const std::uint64_t i = row * array.cols + c;
        out.push_back(i < array.data.size() ? cell_value_to_json(array.data[i]) : kg::Json(nullptr));
    }
    return out;
}

kg::Json array_rows_to_json(const Array& array) {
    kg::Json out = kg::Json::array();
    for (std::uint64_t r = 0; r < array.rows; ++r) out.push_back(array_row_to_json(array, r));
    return out;
}

}  // namespace kg::sheet
