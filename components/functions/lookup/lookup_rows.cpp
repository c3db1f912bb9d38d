// Registry rows of the lookup table (places 301-311).
#include "components/functions/function_tables.h"
#include "components/functions/lookup/lookup_functions.h"

namespace kg::sheet {

namespace {

using enum ArgKind;
using arg_kinds::kScalar;
using arg_kinds::kWhole;

// The lookup value and the two trailing options are single values, while the table must arrive
// whole because the search walks it. The row of each function that shares this list sets its own
// argument counts.
constexpr ArgKind kTableLookupKinds[] = {Scalar, Whole, Scalar, Scalar};  // VLOOKUP, HLOOKUP, XMATCH
// The third argument is Whole as well: fn_lookup picks the result out of it by the position found
// in the second.
constexpr ArgKind kLookupKinds[] = {Scalar, Whole, Whole};
constexpr ArgKind kMatchKinds[] = {Scalar, Whole, Scalar};
// Two kinds are listed though the XLOOKUP row allows up to six arguments; the return array, third
// in the signature, has no entry of its own.
constexpr ArgKind kXlookupKinds[] = {Scalar, Whole};
// Here the array comes first and the positions after it, the reverse of the lists above.
constexpr ArgKind kIndexKinds[] = {Whole, Scalar};

constexpr auto kLookup = FunctionCategory::Lookup;

// The two numbers after the description are the least and the most arguments, and must agree with
// the brackets in the signature: LOOKUP has 2 and 3, and fn_lookup chooses its form by that count.
// The leading places run from 301 to 311 without a gap or a repeat.
constexpr FunctionRow kLookupRows[] = {
    {301, {"VLOOKUP", kTableLookupKinds, "VLOOKUP(lookup_value, table_array, col_index_num, [range_lookup])", "Finds a value in the first column of a table and returns the value in the same row of another column.", 3, 4, fn_vlookup, kLookup, 0, 0, 1}},
    {302, {"HLOOKUP", kTableLookupKinds, "HLOOKUP(lookup_value, table_array, row_index_num, [range_lookup])", "Finds a value in the first row of a table and returns the value in the same column of another row.", 3, 4, fn_hlookup, kLookup, 0, 0, 1}},
    {303, {"LOOKUP", kLookupKinds, "LOOKUP(lookup_value, lookup_vector, [result_vector])", "Approximate lookup in a sorted vector or the first row/column of an array.", 2, 3, fn_lookup, kLookup, 0, 0, 1}},
    {304, {"MATCH", kMatchKinds, "MATCH(lookup_value, lookup_array, [match_type])", "Returns the 1-based position of a value in a row or column.", 2, 3, fn_match, kLookup, 0, 0, 1}},
    {305, {"XLOOKUP", kXlookupKinds, "XLOOKUP(lookup_value, lookup_array, return_array, [if_not_found], [match_mode], [search_mode])", "Searches a row or column and returns the matching item, row or column from another array.", 3, 6, fn_xlookup, kLookup, 0, 0, 1}},
    {306, {"XMATCH", kTableLookupKinds, "XMATCH(lookup_value, lookup_array, [match_mode], [search_mode])", "Returns the position of a value in a row or column with flexible match and search modes.", 2, 4, fn_xmatch, kLookup, 0, 0, 1}},
    {307, {"INDEX", kIndexKinds, "INDEX(array, row_num, [column_num], [area_num])", "Returns the element, row or column of an array at the given position.", 2, 4, fn_index, kLookup, 0, 0, 1}},
    {308, {"ROWS", kWhole, "ROWS(array)", "Counts the rows in an array or range.", 1, 1, fn_rows, kLookup, 0, 0, 1}},
    {309, {"COLUMNS", kWhole, "COLUMNS(array)", "Counts the columns in an array or range.", 1, 1, fn_columns, kLookup, 0, 0, 1}},
    {310, {"TRANSPOSE", kWhole, "TRANSPOSE(array)", "Swaps the rows and columns of an array.", 1, 1, fn_transpose, kLookup, 0, 0, 1}},
    {311, {"ADDRESS", kScalar, "ADDRESS(row_num, column_num, [abs_num], [a1], [sheet_text])", "Builds a cell address as text from row and column numbers.", 2, 5, fn_address, kLookup, 0}},
};

}  // namespace

// The span views a constant table with static storage, so it stays valid for the whole run, and
// its length follows the table when a row is added.
std::span<const FunctionRow> lookup_rows() { return kLookupRows; }

}  // namespace kg::sheet
