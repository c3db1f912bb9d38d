// Implementations of the lookup table (VLOOKUP ... ADDRESS) and the search
// shared by XMATCH and XLOOKUP; the registry rows are in lookup_rows.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "components/functions/function_call.h"
#include "components/functions/lookup/search.h"

namespace kg::sheet {

Value fn_vlookup(FunctionArgs args, FunctionContext& context);
Value fn_hlookup(FunctionArgs args, FunctionContext& context);
Value fn_lookup(FunctionArgs args, FunctionContext& context);
Value fn_match(FunctionArgs args, FunctionContext& context);
Value fn_xlookup(FunctionArgs args, FunctionContext& context);
Value fn_xmatch(FunctionArgs args, FunctionContext& context);
Value fn_index(FunctionArgs args, FunctionContext& context);
Value fn_rows(FunctionArgs args, FunctionContext& context);
Value fn_columns(FunctionArgs args, FunctionContext& context);
Value fn_transpose(FunctionArgs args, FunctionContext& context);
Value fn_address(FunctionArgs args, FunctionContext& context);

// XMATCH / XLOOKUP search. match_mode: 0 exact, -1 exact or next smaller,
// 1 exact or next larger, 2 wildcard. search_mode: 1 first to last, -1 last
// to first, 2 binary on ascending data, -2 binary on descending data. Gives
// the found index, not found (nullopt), or #VALUE! for an invalid mode.
ValueOr<FoundAt> xlookup_search(const Value& lookup, const ItemList& items, std::int64_t match_mode,
                                std::int64_t search_mode);

// Shared steps of the lookup functions.
namespace lookup_detail {
// The lookup value: an array's top-left element, Empty read as 0; an error
// is returned as the failure.
ValueOr<Value> lookup_value(FunctionArgs args);
// A table argument: an error value fails, anything else as an array.
ValueOr<SharedArray> table_arg(const Value& value);
// The first two arguments of a lookup: the lookup value, then the table in
// the second argument (#VALUE! when it is missing), failing in that order.
struct LookupAndTable {
    Value lookup;
    SharedArray table;
};
ValueOr<LookupAndTable> lookup_and_table(FunctionArgs args);
// The cell at (r, c), Empty past the array's data.
const Value& cell_at(const Array& array, std::uint64_t r, std::uint64_t c);
// A single found cell as a result: Empty becomes 0.
Value found_cell(const Value& cell);
}  // namespace lookup_detail

}  // namespace kg::sheet
