// The columns of a new table from its header texts.
#pragma once

#include <string>
#include <vector>

#include "components/model/workbook/tables_filters.h"

namespace kg::sheet {

// One plain column per name, in order: no totals, label, formula, unique
// name or XML mapping.
std::vector<TableColumn> table_columns_from_names(std::vector<std::string> names);

}  // namespace kg::sheet
