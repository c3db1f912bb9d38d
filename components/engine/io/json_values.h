// Model records as in-memory JSON values, for command results and the
// interface. Same keys and spellings as the workbook file, but objects keep
// their members sorted by key, single-precision reals become the double of
// the same value (0.7 reads 0.699999988079071), and reals that are not
// finite become null.
#pragma once

#include <string>

#include "base/json.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

kg::Json color_to_json(const Color& color);
kg::Json style_to_json(const Style& style);
kg::Json print_settings_to_json(const PrintSettings& print);
kg::Json doc_props_to_json(const DocProps& props);
kg::Json cell_ref_to_json(const CellRef& cell);
kg::Json range_ref_to_json(const RangeRef& range);
kg::Json page_orientation_to_json(PageOrientation orientation);

// A JSON value as text in the file's layout and number forms: integers as
// integers, reals with their fraction ("1.0", "1e+20"), objects in key order.
std::string json_value_text(const kg::Json& value);

}  // namespace kg::sheet::io
