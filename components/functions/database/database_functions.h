// Implementations of the database table (DSUM ... DVARP): aggregates of one
// field over the records a criteria range selects. The registry rows are in
// database_rows.cpp.
#pragma once

#include <vector>

#include "components/functions/function_call.h"

namespace kg::sheet {

Value fn_dsum(FunctionArgs args, FunctionContext& context);
Value fn_daverage(FunctionArgs args, FunctionContext& context);
Value fn_dcount(FunctionArgs args, FunctionContext& context);
Value fn_dcounta(FunctionArgs args, FunctionContext& context);
Value fn_dget(FunctionArgs args, FunctionContext& context);
Value fn_dmax(FunctionArgs args, FunctionContext& context);
Value fn_dmin(FunctionArgs args, FunctionContext& context);
Value fn_dproduct(FunctionArgs args, FunctionContext& context);
Value fn_dstdev(FunctionArgs args, FunctionContext& context);
Value fn_dstdevp(FunctionArgs args, FunctionContext& context);
Value fn_dvar(FunctionArgs args, FunctionContext& context);
Value fn_dvarp(FunctionArgs args, FunctionContext& context);

// The Number cells of the field column over the matched records, in record
// order; text, truth values, empty cells and errors in the field are skipped.
// No field is #VALUE!; the front end's error passes.
ValueOr<std::vector<double>> database_field_numbers(FunctionArgs args, FunctionContext& context);

// Two-pass variance: sample (n - 1) or population (n); too few numbers #DIV/0!.
ValueOr<double> sample_or_population_variance(const std::vector<double>& numbers, bool sample);

}  // namespace kg::sheet
