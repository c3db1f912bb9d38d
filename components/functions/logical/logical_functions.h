// Implementations of the logical and information table; the registry rows
// are in logical_rows.cpp.
#pragma once

#include <span>

#include "components/functions/function_call.h"

namespace kg::sheet {

Value fn_isblank(FunctionArgs args, FunctionContext& context);
Value fn_iserr(FunctionArgs args, FunctionContext& context);
Value fn_iserror(FunctionArgs args, FunctionContext& context);
Value fn_isna(FunctionArgs args, FunctionContext& context);
Value fn_isnumber(FunctionArgs args, FunctionContext& context);
Value fn_istext(FunctionArgs args, FunctionContext& context);
Value fn_isnontext(FunctionArgs args, FunctionContext& context);
Value fn_islogical(FunctionArgs args, FunctionContext& context);
Value fn_iseven(FunctionArgs args, FunctionContext& context);
Value fn_isodd(FunctionArgs args, FunctionContext& context);
Value fn_type(FunctionArgs args, FunctionContext& context);
Value fn_error_type(FunctionArgs args, FunctionContext& context);
Value fn_n(FunctionArgs args, FunctionContext& context);
Value fn_info(FunctionArgs args, FunctionContext& context);
Value fn_and(FunctionArgs args, FunctionContext& context);
Value fn_or(FunctionArgs args, FunctionContext& context);
Value fn_xor(FunctionArgs args, FunctionContext& context);
Value fn_not(FunctionArgs args, FunctionContext& context);
Value fn_true(FunctionArgs args, FunctionContext& context);
Value fn_false(FunctionArgs args, FunctionContext& context);
Value fn_if(FunctionArgs args, FunctionContext& context);
Value fn_ifs(FunctionArgs args, FunctionContext& context);
Value fn_iferror(FunctionArgs args, FunctionContext& context);
Value fn_ifna(FunctionArgs args, FunctionContext& context);
Value fn_switch(FunctionArgs args, FunctionContext& context);

// How one of SWITCH's values meets the expression (not an error): its
// result is the answer when it matches, the value itself when it Fails.
enum class SwitchCase { Differs, Matches, Fails };
using SwitchRule = SwitchCase (*)(const Value& expression, const Value& value);
// The registry's rule, for calls with every argument evaluated: numbers
// exactly equal, Empty against Empty, 0 or "", texts ignoring case, equal
// truth values, arrays never; a value that is an error Fails.
SwitchCase switch_case(const Value& expression, const Value& value);
// SWITCH over evaluated arguments, each value met by `rule`; an array
// expression is matched cell by cell with the values and results beside it
// (lift_condition_args). fn_switch is this with switch_case; a formula's
// SWITCH over an array brings the evaluator's own rule.
Value switch_over(FunctionArgs args, FunctionContext& context, SwitchRule rule);

Value fn_choose(FunctionArgs args, FunctionContext& context);
Value fn_hyperlink(FunctionArgs args, FunctionContext& context);
Value fn_encodeurl(FunctionArgs args, FunctionContext& context);
// WEBSERVICE and FILTERXML: no network or XML here, always #VALUE!.
Value fn_unavailable_web(FunctionArgs args, FunctionContext& context);
// NA and the CUBE functions: always #N/A.
Value fn_not_available(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
