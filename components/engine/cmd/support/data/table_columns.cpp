#include "components/engine/cmd/support/data/table_columns.h"

namespace kg::sheet {

std::vector<TableColumn> table_columns_from_names(std::vector<std::string> names) {
    std::vector<TableColumn> columns;
    columns.reserve(names.size());
    for (std::string& name : names) {
        TableColumn column;
        column.name = std::move(name);
        columns.push_back(std::move(column));
    }
    return columns;
}

}  // namespace kg::sheet
