/*
 * Prepares the inputs of the lookup functions and reads cells out of their tables. Failures travel
 * as ValueOr errors, and callers turn them into results with finish_result. Reading a cell outside
 * the data is no failure here: it gives the tail's fill or Empty.
 */
#include "components/functions/lookup/lookup_functions.h"
#include "components/functions/util/args.h"
#include "components/core/value.h"

namespace kg::sheet::lookup_detail {

ValueOr<Value> lookup_value(FunctionArgs args) {
    if (args.empty()) return CellError::Value;
    Value value = value_to_scalar(args[0].value);
    // Tested after the reduction to one value, so an error in an array's top-left element fails
    // too.
    if (value.is_error()) return value.as_error();
    return *empty_to_zero(std::move(value));
}

ValueOr<SharedArray> table_arg(const Value& value) {
    if (value.is_error()) return value.as_error();
    return array_arg(value);
}

ValueOr<LookupAndTable> lookup_and_table(FunctionArgs args) {
    auto lookup = lookup_value(args);
    if (!lookup.ok()) return lookup.error();
    if (args.size() < 2) return CellError::Value;
    auto table = table_arg(args[1].value);
    if (!table.ok()) return table.error();
    return LookupAndTable{std::move(lookup.value()), std::move(table.value())};
}

const Value& cell_at(const Array& array, std::uint64_t r, std::uint64_t c) {
    // Static because a reference to it is returned and must outlive the call.
    static const Value kEmpty;
    if (r >= array.rows || c >= array.cols) {
        // A whole column's cells past its block hold its tail's fill.
        if (array_has_tail(array) && r < array.tail.rows && c < array.tail.cols) return array_fill_at(array, r, c);
        return kEmpty;
    }
    // Row-major: (1, 2) with 3 columns is element 5. The shape may claim more cells than the data
    // holds, hence the check below.
    const std::uint64_t i = r * array.cols + c;
    return i < array.data.size() ? array.data[i] : kEmpty;
}

// The cell a lookup found, copied out of its table: an empty cell gives 0.
Value found_cell(const Value& cell) {
    return finish_result(*empty_to_zero(clone_value_ref_opt(&cell)));
}

}  // namespace kg::sheet::lookup_detail
