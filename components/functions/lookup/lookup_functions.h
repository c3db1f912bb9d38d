// Implementations of the lookup table (VLOOKUP ... ADDRESS) and the search
// shared by XMATCH and XLOOKUP; the registry rows are in lookup_rows.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "functions/function_call.h"
#include "functions/util/search.h"

namespace cellforge {

using Args = std::span<const EvalArg>;

Value fn_vlookup(Args args, FunctionContext& context);
Value fn_hlookup(Args args, FunctionContext& context);
Value fn_lookup(Args args, FunctionContext& context);
Value fn_match(Args args, FunctionContext& context);
Value fn_xlookup(Args args, FunctionContext& context);
Value fn_xmatch(Args args, FunctionContext& context);
Value fn_index(Args args, FunctionContext& context);
Value fn_rows(Args args, FunctionContext& context);
Value fn_columns(Args args, FunctionContext& context);
Value fn_transpose(Args args, FunctionContext& context);
Value fn_address(Args args, FunctionContext& context);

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
ValueOr<Value> lookup_value(Args args);
// A table argument: an error value fails, anything else as an array.
ValueOr<SharedArray> table_arg(const Value& value);
// The cell at (r, c), Empty past the array's data.
const Value& cell_at(const Array& array, std::uint64_t r, std::uint64_t c);
// A single found cell as a result: Empty becomes 0.
Value found_cell(const Value& cell);
}  // namespace lookup_detail

}  // namespace cellforge
