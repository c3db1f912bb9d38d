// The function catalogue the function pickers, the insert-function dialog
// and `formulas.functions` show: every registered worksheet function and the
// functions the evaluator answers itself, sorted by name.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"

namespace kg::sheet {

struct FunctionRegistry;

struct FunctionCatalogEntry {
    std::string name;
    std::string category;  // "Financial", "Logical", ..., "AddIn"
    std::string signature;
    std::string description;
};

// The rows of `function_catalog_rows_json` in registry order, then the
// evaluator's own functions the registry lacks (exact name), then a stable
// sort by the names' bytes; each an entry object as below.
std::vector<kg::Json> list_function_catalog();

// {"category", "description", "name", "signature"}.
kg::Json function_catalog_entry_json(const FunctionCatalogEntry& entry);

// One such object per function of the registry, in registry order; the
// category is its name text ("Financial", ..., "AddIn").
kg::Json function_catalog_rows_json(const FunctionRegistry& registry);

}  // namespace kg::sheet
