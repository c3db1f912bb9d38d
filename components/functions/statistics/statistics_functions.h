// Implementations of the descriptive statistics: means, spreads, extremes,
// moments, ranks, percentiles, counts and frequencies. The registry rows are
// in statistics_rows.cpp.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

// These functions share one signature so that the registry rows can store them as plain function
// pointers. Failures come back as error values inside Value.
Value fn_average(FunctionArgs args, FunctionContext& context);
Value fn_averagea(FunctionArgs args, FunctionContext& context);
Value fn_median(FunctionArgs args, FunctionContext& context);
// Serves both MODE and MODE.SNGL; renamed functions share one implementation, so a change here
// affects both names.
Value fn_mode_sngl(FunctionArgs args, FunctionContext& context);
// On success the result is an array with one row for each mode, not a single number.
Value fn_mode_mult(FunctionArgs args, FunctionContext& context);
Value fn_stdev_s(FunctionArgs args, FunctionContext& context);
Value fn_stdev_p(FunctionArgs args, FunctionContext& context);
Value fn_stdeva(FunctionArgs args, FunctionContext& context);
Value fn_stdevpa(FunctionArgs args, FunctionContext& context);
Value fn_var_s(FunctionArgs args, FunctionContext& context);
Value fn_var_p(FunctionArgs args, FunctionContext& context);
Value fn_vara(FunctionArgs args, FunctionContext& context);
Value fn_varpa(FunctionArgs args, FunctionContext& context);
// A list without numbers gives 0, not an error, and the same holds for the other three extremes.
Value fn_min(FunctionArgs args, FunctionContext& context);
Value fn_mina(FunctionArgs args, FunctionContext& context);
Value fn_max(FunctionArgs args, FunctionContext& context);
Value fn_maxa(FunctionArgs args, FunctionContext& context);
// Takes exactly two arguments, the data and then k, like the percentiles, quartiles and
// fn_trimmean.
Value fn_large(FunctionArgs args, FunctionContext& context);
Value fn_small(FunctionArgs args, FunctionContext& context);
// The number comes first and the list second, the reverse of fn_percentrank_inc.
Value fn_rank_eq(FunctionArgs args, FunctionContext& context);
Value fn_rank_avg(FunctionArgs args, FunctionContext& context);
Value fn_percentile_inc(FunctionArgs args, FunctionContext& context);
Value fn_percentile_exc(FunctionArgs args, FunctionContext& context);
Value fn_quartile_inc(FunctionArgs args, FunctionContext& context);
Value fn_quartile_exc(FunctionArgs args, FunctionContext& context);
// The optional third argument is the number of digits kept, 3 when missing.
Value fn_percentrank_inc(FunctionArgs args, FunctionContext& context);
Value fn_percentrank_exc(FunctionArgs args, FunctionContext& context);
Value fn_count(FunctionArgs args, FunctionContext& context);
Value fn_counta(FunctionArgs args, FunctionContext& context);
// Registered for exactly one argument, while its two neighbours take a list of any length.
Value fn_countblank(FunctionArgs args, FunctionContext& context);
Value fn_devsq(FunctionArgs args, FunctionContext& context);
Value fn_avedev(FunctionArgs args, FunctionContext& context);
Value fn_geomean(FunctionArgs args, FunctionContext& context);
Value fn_harmean(FunctionArgs args, FunctionContext& context);
Value fn_trimmean(FunctionArgs args, FunctionContext& context);
Value fn_kurt(FunctionArgs args, FunctionContext& context);
Value fn_skew(FunctionArgs args, FunctionContext& context);
Value fn_skew_p(FunctionArgs args, FunctionContext& context);
// Takes three plain numbers and reads no list, so the registry marks its parameters as scalar.
Value fn_standardize(FunctionArgs args, FunctionContext& context);
// Takes the data first and the bins second; the registered result is a vertical array.
Value fn_frequency(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
