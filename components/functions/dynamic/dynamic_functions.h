// Implementations of the dynamic array table (FILTER ... EXPAND): whole
// arrays in, one array out for the evaluator to spill. The registry rows are
// in dynamic_rows.cpp; the shared steps in dynamic_support.h.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

Value fn_filter(FunctionArgs args, FunctionContext& context);
Value fn_sort(FunctionArgs args, FunctionContext& context);
Value fn_sortby(FunctionArgs args, FunctionContext& context);
Value fn_unique(FunctionArgs args, FunctionContext& context);
Value fn_sequence(FunctionArgs args, FunctionContext& context);
Value fn_randarray(FunctionArgs args, FunctionContext& context);
Value fn_vstack(FunctionArgs args, FunctionContext& context);
Value fn_hstack(FunctionArgs args, FunctionContext& context);
Value fn_torow(FunctionArgs args, FunctionContext& context);
Value fn_tocol(FunctionArgs args, FunctionContext& context);
Value fn_wraprows(FunctionArgs args, FunctionContext& context);
Value fn_wrapcols(FunctionArgs args, FunctionContext& context);
Value fn_take(FunctionArgs args, FunctionContext& context);
Value fn_drop(FunctionArgs args, FunctionContext& context);
Value fn_chooserows(FunctionArgs args, FunctionContext& context);
Value fn_choosecols(FunctionArgs args, FunctionContext& context);
Value fn_expand(FunctionArgs args, FunctionContext& context);
Value fn_groupby(FunctionArgs args, FunctionContext& context);
Value fn_pivotby(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
