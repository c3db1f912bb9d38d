// The data-sheet window's title the add-in sends with a chart: the chart's
// title text without markup, white space folded, "Chart" when it has none
// or hides it, then " - Data".
#pragma once

#include <string>

#include "base/json.h"

namespace kg::addin::sheet {

std::string data_sheet_title(const Json& document);

}  // namespace kg::addin::sheet
