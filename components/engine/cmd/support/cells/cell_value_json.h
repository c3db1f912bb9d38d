// Cell values as command results give them: JSON null for an empty value, a
// finite number (else null), text, boolean, an error as {"error": literal},
// an array as its rows.
#pragma once

#include <cstdint>

#include "base/json.h"
#include "components/core/value.h"

namespace kg::sheet {

kg::Json cell_value_to_json(const Value& value);
kg::Json array_rows_to_json(const Array& array);
kg::Json array_row_to_json(const Array& array, std::uint64_t row);

}  // namespace kg::sheet
