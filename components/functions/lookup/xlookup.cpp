// XMATCH and XLOOKUP with their shared search: exact, next smaller, next
// larger or wildcard matches, scanned either way or bisected.
#include "components/functions/lookup/lookup_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

using namespace lookup_detail;

namespace {

// The closest item of the lookup value's own type that lies below (mode -1)
// or above (mode 1) it; among equally close items the first met wins.
FoundAt find_next(const Value& lookup, const ItemList& items, std::int64_t match_mode, bool from_end) {
    // Only numbers, texts and booleans have a neighbour to look for.
    if (!(lookup.is_number() || lookup.is_text() || lookup.is_bool())) return std::nullopt;
    const Ordering wanted = match_mode < 0 ? Ordering::Less : Ordering::Greater;
    // For 25 in 10, 30, 20 with mode -1, 10 is kept first, 30 is on the wrong side, and 20
    // replaces 10 because it is greater.
    const Ordering closer = match_mode < 0 ? Ordering::Greater : Ordering::Less;
    FoundAt kept;
    const auto consider = [&](std::size_t i) {
        const Value& item = items[i];
        if (item.kind() != lookup.kind() || compare_values(item, lookup) != wanted) return;
        // Closer: greater than the kept one below the value, less above it.
        if (!kept || compare_values(item, items[*kept]) == closer) kept = i;
    };
    // The positions of each run past a whole column's block read one
    // value: only the first the walk meets can be kept.
    const std::size_t n = items.held();
    const std::size_t runs = items.runs();
    // The runs lie past the held cells, so a backward walk takes them first. The order matters
    // because an equally close item does not replace the kept one.
    if (from_end)
        for (std::size_t k = runs; k-- > 0;) consider(items.run_end(k) - 1);
    for (std::size_t k = 0; k < n; ++k) consider(from_end ? n - 1 - k : k);
    if (!from_end)
        for (std::size_t k = 0; k < runs; ++k) consider(items.run_start(k));
    return kept;
}

}  // namespace

// Linear modes look for an equal item first and only then for a neighbour, so the data may be in
// any order. Binary modes get both answers from one bound and need sorted data.
ValueOr<FoundAt> xlookup_search(const Value& lookup, const ItemList& items, std::int64_t match_mode,
                                std::int64_t search_mode) {
    // Both modes are checked before any search, so an invalid one is an error even when the value
    // is present.
    if (match_mode < -1 || match_mode > 2) return CellError::Value;
    if (search_mode != 1 && search_mode != -1 && search_mode != 2 && search_mode != -2) return CellError::Value;

    if (search_mode == 1 || search_mode == -1) {
        const bool from_end = search_mode == -1;
        if (FoundAt found = find_equal(lookup, items, match_mode == 2, from_end)) return found;
        // An empty FoundAt is a successful answer of "not found", which callers must keep apart
        // from the error case.
        if (match_mode == 0 || match_mode == 2) return FoundAt{};
        return find_next(lookup, items, match_mode, from_end);
    }

    const bool descending = search_mode == -2;
    const std::size_t n = items.size();
    if (match_mode == 0 || match_mode == 2) return find_sorted_exact(lookup, items, descending);
    if (match_mode == -1) {
        if (!descending) {
            // The last item not greater than the value: for 25 in 10, 20, 30 the count is 2 and
            // the result position 1. An equal item is included, and of several the last is taken.
            // A count of 0 means that no item is small enough.
            const std::size_t count = sorted_upper_bound(items, lookup, false);
            return count != 0 ? FoundAt{count - 1} : FoundAt{};
        }
        // In descending data the greater items lead, so the first one after them is equal or next
        // smaller: for 25 in 30, 20, 10 that is position 1.
        const std::size_t p = sorted_lower_bound(items, lookup, true);
        return p < n ? FoundAt{p} : FoundAt{};
    }
    if (!descending) {
        // The first item not less than the value: for 25 in 10, 20, 30 it is position 2. When all
        // items are less, the bound equals n and nothing is found.
        const std::size_t p = sorted_lower_bound(items, lookup, false);
        return p < n ? FoundAt{p} : FoundAt{};
    }
    // In descending data the items not less than the value lead, and the last of them is the
    // closest: for 25 in 30, 20, 10 the count is 1 and the position 0.
    const std::size_t count = sorted_upper_bound(items, lookup, true);
    return count != 0 ? FoundAt{count - 1} : FoundAt{};
}

namespace {

// match_mode and search_mode when given, else 0 and 1.
ValueOr<std::int64_t> mode_arg(FunctionArgs args, std::size_t i, std::int64_t fallback) {
    if (!arg_given(args, i)) return fallback;
    return integer_arg(args, i);
}

}  // namespace

Value fn_xmatch(FunctionArgs args, FunctionContext&) {
    const auto inputs = lookup_and_table(args);
    if (!inputs.ok()) return finish_result(inputs.error());
    const Value& needle = inputs.value().lookup;
    const Array& array = *inputs.value().table;
    const auto [rows, cols] = array_grid_shape(array);
    // A block of several rows and columns has no single position to report; MATCH answers #N/A in
    // this case, XMATCH #VALUE!.
    if (rows != 1 && cols != 1) return finish_result(CellError::Value);

    const auto match_mode = mode_arg(args, 2, 0);
    if (!match_mode.ok()) return finish_result(match_mode.error());
    const auto search_mode = mode_arg(args, 3, 1);
    if (!search_mode.ok()) return finish_result(search_mode.error());

    const auto found = xlookup_search(needle, ItemList::all(array), match_mode.value(), search_mode.value());
    // The result has two layers: first an error from an invalid mode, then an empty position for a
    // value not found.
    if (!found.ok()) return finish_result(found.error());
    if (!found.value()) return finish_result(CellError::NA);
    // The search counts from 0, the function from 1.
    return finish_result(Value::number(static_cast<double>(*found.value() + 1)));
}

Value fn_xlookup(FunctionArgs args, FunctionContext&) {
    const auto inputs = lookup_and_table(args);
    if (!inputs.ok()) return finish_result(inputs.error());
    const Value& needle = inputs.value().lookup;
    // lookup_and_table has made sure of two arguments, so exactly two means that the return array
    // is missing. Reading args[2] below relies on this test.
    if (args.size() == 2) return finish_result(CellError::Value);
    const auto return_table = table_arg(args[2].value);
    if (!return_table.ok()) return finish_result(return_table.error());
    const Array& keys = *inputs.value().table;
    const Array& values = *return_table.value();
    // Shapes are those of the areas whole columns stand for.
    const auto [key_rows, key_cols] = array_grid_shape(keys);
    const auto [value_rows, value_cols] = array_grid_shape(values);
    if (key_rows != 1 && key_cols != 1) return finish_result(CellError::Value);

    // Orientation: a column of keys picks rows, a row of keys picks columns.
    bool vertical;
    std::uint64_t length;
    if (key_cols == 1 && key_rows > 1) {
        vertical = true, length = key_rows;
    } else if (key_rows == 1 && key_cols > 1) {
        vertical = false, length = key_cols;
    } else {
        // A single key fits either direction, so the return array decides: a column of several
        // rows is returned whole as a column, and any other shape is treated as rows.
        vertical = !(value_cols == 1 && value_rows > 1);
        length = key_rows * key_cols;
    }
    // The sizes must agree along the searched direction, which keeps the found position inside the
    // return array. A single key with a 2 by 2 return array fails here.
    if (length != (vertical ? value_rows : value_cols)) return finish_result(CellError::Value);

    const auto match_mode = mode_arg(args, 4, 0);
    if (!match_mode.ok()) return finish_result(match_mode.error());
    const auto search_mode = mode_arg(args, 5, 1);
    if (!search_mode.ok()) return finish_result(search_mode.error());

    const auto found = xlookup_search(needle, ItemList::all(keys), match_mode.value(), search_mode.value());
    if (!found.ok()) return finish_result(found.error());
    if (!found.value()) {
        // The caller's substitute replaces only a plain "not found"; errors from the arguments or
        // modes have already been returned above.
        if (arg_given(args, 3)) return finish_result(args[3].value);
        return finish_result(CellError::NA);
    }
    const std::uint64_t at = *found.value();
    const std::uint64_t count = vertical ? value_cols : value_rows;
    // The count may be that of a whole column or row area, so it is limited before memory is
    // reserved for it.
    if (count > kMaxArrayCells) return finish_result(CellError::Num);
    // A single cell goes through found_cell, where Empty becomes 0; the cells of a longer slice
    // are passed on as cell_at reads them.
    if (count == 1) return found_cell(vertical ? cell_at(values, at, 0) : cell_at(values, 0, at));
    std::vector<Value> picked;
    picked.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t k = 0; k < count; ++k)
        picked.push_back(vertical ? cell_at(values, at, k) : cell_at(values, k, at));
    // A match in a column of keys returns a row of the return array, and a match in a row of keys
    // returns a column.
    return vertical ? array_result(1, count, std::move(picked)) : array_result(count, 1, std::move(picked));
}

}  // namespace kg::sheet
