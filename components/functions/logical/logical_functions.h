// Implementations of the logical and information table; the registry rows
// are in logical_rows.cpp.
#pragma once

#include <span>

#include "functions/function_call.h"

namespace cellforge {

using Args = std::span<const EvalArg>;

Value fn_isblank(Args args, FunctionContext& context);
Value fn_iserr(Args args, FunctionContext& context);
Value fn_iserror(Args args, FunctionContext& context);
Value fn_isna(Args args, FunctionContext& context);
Value fn_isnumber(Args args, FunctionContext& context);
Value fn_istext(Args args, FunctionContext& context);
Value fn_isnontext(Args args, FunctionContext& context);
Value fn_islogical(Args args, FunctionContext& context);
Value fn_iseven(Args args, FunctionContext& context);
Value fn_isodd(Args args, FunctionContext& context);
Value fn_type(Args args, FunctionContext& context);
Value fn_error_type(Args args, FunctionContext& context);
Value fn_n(Args args, FunctionContext& context);
Value fn_info(Args args, FunctionContext& context);
Value fn_and(Args args, FunctionContext& context);
Value fn_or(Args args, FunctionContext& context);
Value fn_xor(Args args, FunctionContext& context);
Value fn_not(Args args, FunctionContext& context);
Value fn_true(Args args, FunctionContext& context);
Value fn_false(Args args, FunctionContext& context);
Value fn_if(Args args, FunctionContext& context);
Value fn_ifs(Args args, FunctionContext& context);
Value fn_iferror(Args args, FunctionContext& context);
Value fn_ifna(Args args, FunctionContext& context);
Value fn_switch(Args args, FunctionContext& context);
Value fn_choose(Args args, FunctionContext& context);
Value fn_hyperlink(Args args, FunctionContext& context);
Value fn_encodeurl(Args args, FunctionContext& context);
// WEBSERVICE and FILTERXML: no network or XML here, always #VALUE!.
Value fn_unavailable_web(Args args, FunctionContext& context);
// NA and the CUBE functions: always #N/A.
Value fn_not_available(Args args, FunctionContext& context);

}  // namespace cellforge
