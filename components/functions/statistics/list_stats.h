// List statistics shared by the statistical functions, the aggregation by
// function number behind SUBTOTAL and AGGREGATE, and other families: the
// strict reading of the mode functions, the sorted copy, mean and squared
// deviations, median, percentiles, quartiles, k-th values and modes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "components/core/value.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

// The reader of the mode functions: Number values and Number elements of
// arrays; scalar text and truth values skipped; an Empty argument (omitted or
// a referenced empty cell) #VALUE!; the first error met is the result.
ValueOr<std::vector<double>> strict_numbers(std::span<const EvalArg> args);

// Ascending copy, stable, in IEEE total order.
std::vector<double> sorted_numbers(std::span<const double> x);

// Mean, and the sum of squared deviations from it, in two passes. Both are
// NaN for an empty list.
double mean_of(std::span<const double> x);
double squared_deviations(std::span<const double> x);

// Median; an empty list #NUM!. Two middle values near the largest double are
// halved before they are added.
ValueOr<double> median_of(std::span<const double> x);
// Percentiles of an ascending list: k in [0, 1] (inclusive) or (0, 1) with
// a position inside the list (exclusive); otherwise #NUM!.
ValueOr<double> percentile_inc(std::span<const double> sorted, double k);
ValueOr<double> percentile_exc(std::span<const double> sorted, double k);
// Quartiles: quart truncated; 0..4 (inclusive) or 1..3 (exclusive), else #NUM!.
ValueOr<double> quartile_inc(std::span<const double> sorted, double quart);
ValueOr<double> quartile_exc(std::span<const double> sorted, double quart);
// The k-th largest or smallest of an ascending list; k rounded up; k < 1,
// k > n or NaN #NUM!.
ValueOr<double> kth_value(std::span<const double> sorted, double k, bool largest);
// Every most frequent value (in order of first appearance, exact equality);
// #N/A when no value repeats.
ValueOr<std::vector<double>> mode_values(std::span<const double> x);
// The first most frequent value; #N/A when no value repeats.
ValueOr<double> mode_of(std::span<const double> x);

// An n x 1 array result of the numbers (n = 0: #CALC!; above the cell limit #NUM!).
Value vertical_array_of(std::span<const double> x);

// SUBTOTAL's and AGGREGATE's statistic by function number (1-19; 101-111 read
// as 1-11) over values the evaluator has chosen. Numbers are collected, an
// error ends the walk, Empty is skipped, other values count as non-empty;
// arrays contribute their elements. Codes 14-19 read k (missing: #VALUE!).
Value subtotal_values(std::uint32_t code, std::span<const Value> values);
Value aggregate_values(std::uint32_t code, std::span<const Value> values, const Value* k);

}  // namespace kg::sheet
