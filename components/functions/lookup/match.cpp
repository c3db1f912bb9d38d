// MATCH: the 1-based position of a value in a row or column, exact (with
// wildcards) or approximate on ascending or descending data.
#include "components/functions/lookup/lookup_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

using namespace lookup_detail;

Value fn_match(FunctionArgs args, FunctionContext&) {
    const auto inputs = lookup_and_table(args);
    if (!inputs.ok()) return finish_result(inputs.error());
    const Value& needle = inputs.value().lookup;
    const Array& array = *inputs.value().table;
    const auto [rows, cols] = array_grid_shape(array);
    if (rows != 1 && cols != 1) return finish_result(CellError::NA);

    const auto match_type = number_arg_or(args, 2, 1.0);
    if (!match_type.ok()) return finish_result(match_type.error());
    const ItemList items = ItemList::all(array);
    FoundAt found;
    if (match_type.value() == 0) found = find_equal(needle, items, true, false);
    else found = find_sorted_approx(needle, items, match_type.value() < 0);
    if (!found) return finish_result(CellError::NA);
    return finish_result(Value::number(static_cast<double>(*found + 1)));
}

}  // namespace kg::sheet
