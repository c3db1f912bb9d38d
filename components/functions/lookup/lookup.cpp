// LOOKUP: the approximate search of sorted data, in its array form (two
// arguments) and its vector form (three).
#include "components/functions/lookup/lookup_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

using namespace lookup_detail;

Value fn_lookup(FunctionArgs args, FunctionContext&) {
    const auto inputs = lookup_and_table(args);
    if (!inputs.ok()) return finish_result(inputs.error());
    const Value& needle = inputs.value().lookup;
    const Array& source = *inputs.value().table;
    // Shapes are those of the areas whole columns stand for.
    const auto [source_rows, source_cols] = array_grid_shape(source);

    if (args.size() == 2) {
        // Array form: search the first row of a wide array, else the first
        // column; the result comes from the last row (column).
        const bool wide = source_cols > source_rows;
        const ItemList items = wide ? ItemList::row(source, 0) : ItemList::column(source, 0);
        const FoundAt found = find_sorted_approx(needle, items, false);
        if (!found) return finish_result(CellError::NA);
        return found_cell(wide ? cell_at(source, source_rows - 1, *found)
                               : cell_at(source, *found, source_cols - 1));
    }

    const bool is_vector = source_rows == 1 || source_cols == 1;
    const ItemList items = is_vector ? ItemList::all(source) : ItemList::column(source, 0);
    const FoundAt found = find_sorted_approx(needle, items, false);
    if (!found) return finish_result(CellError::NA);

    const auto result = table_arg(args[2].value);
    if (!result.ok()) return finish_result(result.error());
    const Array& target = *result.value();
    const auto [target_rows, target_cols] = array_grid_shape(target);
    if (target_rows == 1 || target_cols == 1) {
        if (*found >= target_rows * target_cols) return finish_result(CellError::NA);
        return found_cell(ItemList::all(target)[*found]);
    }
    if (target_rows < items.size()) return finish_result(CellError::NA);
    return found_cell(cell_at(target, *found, 0));
}

}  // namespace kg::sheet
