// JSON pictures of a workbook's parts for the inspection commands (cell
// values as JSON are in support/cells/cell_value_json.h, A1 texts of range
// and cell lists in support/names/a1_texts.h).
// They only read the workbook.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/engine/cmd/support/cells/cell_value_json.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

kg::Json sheet_inspect_json(const Sheet& sheet, const Theme& theme);
kg::Json table_inspect_json(const Table& table);
kg::Json chart_inspect_json(const Chart& chart);
kg::Json defined_names_inspect_json(const DefinedName& name);

// "Polynomial(2)", "MovingAverage(4)", else the kind's name.
std::string trendline_type_text(const Trendline& trendline);

// Model records in the workbook file's keys.
kg::Json comment_to_json(const Comment& comment);
kg::Json hyperlink_to_json(const Hyperlink& link);

}  // namespace kg::sheet
