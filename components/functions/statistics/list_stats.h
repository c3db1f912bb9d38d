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
#include "components/functions/util/args.h"

namespace kg::sheet {

// The lists below are NumberRuns (see the number collectors): the cells past
// the block of a whole column or row stand in them as runs of one number, so
// that a statistic costs what the blocks hold, not the million cells.

// The reader of the mode functions: Number values and Number elements of
// arrays; scalar text and truth values skipped; an Empty argument (omitted or
// a referenced empty cell) #VALUE!; the first error met is the result.
ValueOr<NumberRuns> strict_number_runs(std::span<const EvalArg> args);

// A list in ascending order (IEEE total order), each run of one number held
// once with the count of numbers up to its end.
class SortedNumbers {
public:
    explicit SortedNumbers(const NumberRuns& x);
    std::uint64_t size() const { return plain_ ? values_.size() : ends_.empty() ? 0 : ends_.back(); }
    bool empty() const { return values_.empty(); }
    // The i-th number, 0-based (i < size()).
    double at(std::uint64_t i) const;
    double front() const { return values_.front(); }
    double back() const { return values_.back(); }
    // How many numbers are less than v.
    std::uint64_t count_below(double v) const;
    // Whether v is in the list.
    bool contains(double v) const;
    // The least number greater than v (v below the list's last number).
    double next_above(double v) const;
    // The largest number less than v (v above the list's first number).
    double next_below(double v) const;
    // Calls f(value, count) for each distinct run in ascending order.
    template <class F>
    void each_run(F f) const {
        if (plain_) {
            for (std::size_t i = 0, j = 0; i < values_.size(); i = j) {
                for (j = i + 1; j < values_.size() && same_number(values_[j], values_[i]);) ++j;
                f(values_[i], static_cast<std::uint64_t>(j - i));
            }
            return;
        }
        std::uint64_t before = 0;
        for (std::size_t i = 0; i < values_.size(); ++i) {
            f(values_[i], ends_[i] - before);
            before = ends_[i];
        }
    }

private:
    static bool same_number(double a, double b);
    // Every number once, in order, when the list held no runs (a block
    // without a tail: the common case, kept as cheap as a plain sort); else
    // each run of equal numbers once, with `ends_` the count up to its end.
    std::vector<double> values_;
    std::vector<std::uint64_t> ends_;
    bool plain_ = false;
};

// Mean, and the sum of squared deviations from it, in two passes. Both are
// NaN for an empty list; the sum is infinite when the squares pass the
// largest double.
double mean_of(std::span<const double> x);
double mean_of(const NumberRuns& x);
double squared_deviations(std::span<const double> x);
double squared_deviations(const NumberRuns& x);

// Median; an empty list #NUM!. Two middle values near the largest double are
// halved before they are added.
ValueOr<double> median_of(const SortedNumbers& sorted);
// Percentiles: k in [0, 1] (inclusive) or (0, 1) with a position inside the
// list (exclusive); otherwise #NUM!.
ValueOr<double> percentile_inc(const SortedNumbers& sorted, double k);
ValueOr<double> percentile_exc(const SortedNumbers& sorted, double k);
// Quartiles: quart truncated; 0..4 (inclusive) or 1..3 (exclusive), else #NUM!.
ValueOr<double> quartile_inc(const SortedNumbers& sorted, double quart);
ValueOr<double> quartile_exc(const SortedNumbers& sorted, double quart);
// The k-th largest or smallest; k rounded up; k < 1, k > n or NaN #NUM!.
ValueOr<double> kth_value(const SortedNumbers& sorted, double k, bool largest);
// Every most frequent value (in order of first appearance, exact equality);
// #N/A when no value repeats.
ValueOr<std::vector<double>> mode_values(const NumberRuns& x);
// The first most frequent value; #N/A when no value repeats.
ValueOr<double> mode_of(const NumberRuns& x);

// An n x 1 array result of the numbers (n = 0: #CALC!; above the cell limit #NUM!).
Value vertical_array_of(std::span<const double> x);

// SUBTOTAL's and AGGREGATE's statistic by function number (1-19; 101-111 read
// as 1-11) over values the evaluator has chosen. Numbers are collected, an
// error ends the walk, Empty is skipped, other values count as non-empty;
// arrays contribute their elements. Codes 14-19 read k (missing: #VALUE!).
Value subtotal_values(std::uint32_t code, std::span<const Value> values);
Value aggregate_values(std::uint32_t code, std::span<const Value> values, const Value* k);

}  // namespace kg::sheet
