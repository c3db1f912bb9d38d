// VLOOKUP and HLOOKUP: search the first column (row) of a table and return
// the cell of another column (row) in the found row (column).
#include <cmath>

#include "components/functions/lookup/lookup_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

using namespace lookup_detail;

namespace {

// Checks the index and the match option before searching, so a bad index gives its own error even
// when the value would not be found.
Value table_lookup(FunctionArgs args, bool vertical) {
    const auto inputs = lookup_and_table(args);
    if (!inputs.ok()) return finish_result(inputs.error());
    const Value& needle = inputs.value().lookup;
    const Array& array = *inputs.value().table;

    const auto index_number = number_arg(args, 2);
    if (!index_number.ok()) return finish_result(index_number.error());
    if (!(index_number.value() >= 1)) return finish_result(CellError::Value);
    const double index = std::trunc(index_number.value());

    const auto approximate = bool_arg_or(args, 3, true);
    if (!approximate.ok()) return finish_result(approximate.error());

    const auto [rows, cols] = array_grid_shape(array);
    const std::uint64_t extent = vertical ? cols : rows;
    // Compared as doubles before the cast, so a huge index cannot overflow the integer. With 3
    // columns, index 3 passes and 4 gives #REF!.
    if (index - 1 >= static_cast<double>(extent)) return finish_result(CellError::Ref);
    const auto offset = static_cast<std::uint64_t>(index - 1);

    const ItemList items = vertical ? ItemList::column(array, 0) : ItemList::row(array, 0);
    // The approximate match is the default and expects ascending data; the exact one takes any
    // order and allows wildcards.
    const FoundAt found = approximate.value() ? find_sorted_approx(needle, items, false)
                                              : find_equal(needle, items, true, false);
    if (!found) return finish_result(CellError::NA);
    // The found position runs along the searched line and the offset across it, so the two swap
    // places for HLOOKUP.
    return found_cell(vertical ? cell_at(array, *found, offset) : cell_at(array, offset, *found));
}

}  // namespace

Value fn_vlookup(FunctionArgs args, FunctionContext&) { return table_lookup(args, true); }

Value fn_hlookup(FunctionArgs args, FunctionContext&) { return table_lookup(args, false); }

}  // namespace kg::sheet
