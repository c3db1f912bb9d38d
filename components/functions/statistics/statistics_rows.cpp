// Registry rows of the descriptive statistics (statistical table places
// 1-39 and 55-64, registry places 87-125 and 141-150).
#include "components/functions/function_tables.h"
#include "components/functions/statistics/statistics_functions.h"

namespace kg::sheet {

namespace {

using enum ArgKind;
using arg_kinds::kScalar;
using arg_kinds::kWhole;

// Category of the rows under their current names, including those that never had another name.
constexpr auto kStat = FunctionCategory::Statistical;
// Category of the older spellings, such as STDEV, VARP and RANK. Such a row points to the same
// function as its modern partner (STDEV and STDEV.S both use fn_stdev_s), so the two cannot drift
// apart in result; only the name, the help text and the category differ.
constexpr auto kCompat = FunctionCategory::Compatibility;
// Means that the row itself sets no maximum. The call still has a ceiling: the caller refuses more
// than 255 arguments before the function runs, so a function behind such a row need not check the
// count.
constexpr std::size_t kAny = kUnlimitedArgs;

// For functions that take a data set and then plain numbers. Whole hands the array to the function
// in one piece; Scalar lets the caller run the function once for each element when an array is
// given there. LARGE(data, {1;2}) therefore yields two results, each computed over all of data.
// The last kind also covers later parameters, which is why the PERCENTRANK rows can use it with
// their third argument, significance. Marking the data as Scalar would rank each cell against
// itself alone.
constexpr ArgKind kWSKinds[] = {Whole, Scalar};
// For the ranks, whose list is the second parameter. The number and the order may each be an array
// and are then taken element by element, while ref stays in one piece for every one of those runs.
// The order of these kinds must follow the order in which rank reads its arguments: number at 0,
// list at 1, order at 2.
constexpr ArgKind kSWSKinds[] = {Scalar, Whole, Scalar};

// Each row pairs its registry place with a descriptor: name, parameter kinds, signature, help
// text, least and greatest argument count, function and category, followed by numeric settings.
// The places jump from 125 to 141, so a place cannot be derived from the index in this array. The
// argument counts must agree with the signature text, where brackets mark what may be left out:
// RANK(number, ref, [order]) has 2 and 3. A function may appear in several rows, but each name
// appears once. When adding a row, choose the kinds by how the function reads its arguments, since
// they decide whether it receives an array or single elements.
constexpr FunctionRow kRows[] = {
    {87, {"AVERAGE", kWhole, "AVERAGE(number1, [number2], ...)", "Arithmetic mean of the numbers.", 1, kAny, fn_average, kStat, 0, 0, 1}},
    {88, {"AVERAGEA", kWhole, "AVERAGEA(value1, [value2], ...)", "Mean counting text as 0 and logical values as 1 or 0.", 1, kAny, fn_averagea, kStat, 0, 0, 1}},
    {89, {"MEDIAN", kWhole, "MEDIAN(number1, [number2], ...)", "Middle value of the numbers.", 1, kAny, fn_median, kStat, 0}},
    {90, {"MODE", kWhole, "MODE(number1, [number2], ...)", "Most frequently occurring number.", 1, kAny, fn_mode_sngl, kCompat, 0}},
    {91, {"MODE.SNGL", kWhole, "MODE.SNGL(number1, [number2], ...)", "Most frequently occurring number.", 1, kAny, fn_mode_sngl, kStat, 0}},
    {92, {"MODE.MULT", kWhole, "MODE.MULT(number1, [number2], ...)", "Vertical array of all the most frequent numbers.", 1, kAny, fn_mode_mult, kStat, 0}},
    {93, {"STDEV", kWhole, "STDEV(number1, [number2], ...)", "Sample standard deviation.", 1, kAny, fn_stdev_s, kCompat, 0}},
    {94, {"STDEV.S", kWhole, "STDEV.S(number1, [number2], ...)", "Sample standard deviation.", 1, kAny, fn_stdev_s, kStat, 0}},
    {95, {"STDEV.P", kWhole, "STDEV.P(number1, [number2], ...)", "Population standard deviation.", 1, kAny, fn_stdev_p, kStat, 0}},
    {96, {"STDEVP", kWhole, "STDEVP(number1, [number2], ...)", "Population standard deviation.", 1, kAny, fn_stdev_p, kCompat, 0}},
    {97, {"STDEVA", kWhole, "STDEVA(value1, [value2], ...)", "Sample standard deviation counting text as 0 and logicals as 1/0.", 1, kAny, fn_stdeva, kStat, 0}},
    {98, {"STDEVPA", kWhole, "STDEVPA(value1, [value2], ...)", "Population standard deviation counting text as 0 and logicals as 1/0.", 1, kAny, fn_stdevpa, kStat, 0}},
    {99, {"VAR", kWhole, "VAR(number1, [number2], ...)", "Sample variance.", 1, kAny, fn_var_s, kCompat, 0}},
    {100, {"VAR.S", kWhole, "VAR.S(number1, [number2], ...)", "Sample variance.", 1, kAny, fn_var_s, kStat, 0}},
    {101, {"VAR.P", kWhole, "VAR.P(number1, [number2], ...)", "Population variance.", 1, kAny, fn_var_p, kStat, 0}},
    {102, {"VARP", kWhole, "VARP(number1, [number2], ...)", "Population variance.", 1, kAny, fn_var_p, kCompat, 0}},
    {103, {"VARA", kWhole, "VARA(value1, [value2], ...)", "Sample variance counting text as 0 and logicals as 1/0.", 1, kAny, fn_vara, kStat, 0}},
    {104, {"VARPA", kWhole, "VARPA(value1, [value2], ...)", "Population variance counting text as 0 and logicals as 1/0.", 1, kAny, fn_varpa, kStat, 0}},
    {105, {"MIN", kWhole, "MIN(number1, [number2], ...)", "Smallest number (0 when there are none).", 0, kAny, fn_min, kStat, 0, 0, 1}},
    {106, {"MINA", kWhole, "MINA(value1, [value2], ...)", "Smallest value counting text as 0 and logicals as 1/0.", 1, kAny, fn_mina, kStat, 0, 0, 1}},
    {107, {"MAX", kWhole, "MAX(number1, [number2], ...)", "Largest number (0 when there are none).", 1, kAny, fn_max, kStat, 0, 0, 1}},
    {108, {"MAXA", kWhole, "MAXA(value1, [value2], ...)", "Largest value counting text as 0 and logicals as 1/0.", 1, kAny, fn_maxa, kStat, 0, 0, 1}},
    {109, {"LARGE", kWSKinds, "LARGE(array, k)", "The k-th largest number in a data set.", 2, 2, fn_large, kStat, 0}},
    {110, {"SMALL", kWSKinds, "SMALL(array, k)", "The k-th smallest number in a data set.", 2, 2, fn_small, kStat, 0}},
    {111, {"RANK", kSWSKinds, "RANK(number, ref, [order])", "Rank of a number within a list.", 2, 3, fn_rank_eq, kCompat, 0}},
    {112, {"RANK.EQ", kSWSKinds, "RANK.EQ(number, ref, [order])", "Rank of a number within a list; ties share the top rank.", 2, 3, fn_rank_eq, kStat, 0}},
    {113, {"RANK.AVG", kSWSKinds, "RANK.AVG(number, ref, [order])", "Rank of a number within a list; ties get the average rank.", 2, 3, fn_rank_avg, kStat, 0}},
    {114, {"PERCENTILE", kWSKinds, "PERCENTILE(array, k)", "k-th percentile, k from 0 to 1 inclusive.", 2, 2, fn_percentile_inc, kCompat, 0}},
    {115, {"PERCENTILE.INC", kWSKinds, "PERCENTILE.INC(array, k)", "k-th percentile, k from 0 to 1 inclusive.", 2, 2, fn_percentile_inc, kStat, 0}},
    {116, {"PERCENTILE.EXC", kWSKinds, "PERCENTILE.EXC(array, k)", "k-th percentile, k strictly between 0 and 1.", 2, 2, fn_percentile_exc, kStat, 0}},
    {117, {"QUARTILE", kWSKinds, "QUARTILE(array, quart)", "Quartile (0–4) of a data set.", 2, 2, fn_quartile_inc, kCompat, 0}},
    {118, {"QUARTILE.INC", kWSKinds, "QUARTILE.INC(array, quart)", "Quartile (0–4) of a data set, inclusive method.", 2, 2, fn_quartile_inc, kStat, 0}},
    {119, {"QUARTILE.EXC", kWSKinds, "QUARTILE.EXC(array, quart)", "Quartile (1–3) of a data set, exclusive method.", 2, 2, fn_quartile_exc, kStat, 0}},
    {120, {"PERCENTRANK", kWSKinds, "PERCENTRANK(array, x, [significance])", "Relative standing of a value as a fraction of the data set.", 2, 3, fn_percentrank_inc, kCompat, 0}},
    {121, {"PERCENTRANK.INC", kWSKinds, "PERCENTRANK.INC(array, x, [significance])", "Relative standing of a value from 0 to 1 inclusive.", 2, 3, fn_percentrank_inc, kStat, 0}},
    {122, {"PERCENTRANK.EXC", kWSKinds, "PERCENTRANK.EXC(array, x, [significance])", "Relative standing of a value strictly between 0 and 1.", 2, 3, fn_percentrank_exc, kStat, 0}},
    {123, {"COUNT", kWhole, "COUNT(value1, [value2], ...)", "Counts the numbers.", 1, kAny, fn_count, kStat, 0, 0, 1}},
    {124, {"COUNTA", kWhole, "COUNTA(value1, [value2], ...)", "Counts the non-empty values.", 1, kAny, fn_counta, kStat, 0, 0, 1}},
    {125, {"COUNTBLANK", kWhole, "COUNTBLANK(range)", "Counts empty cells and empty text in a range.", 1, 1, fn_countblank, kStat, 0, 0, 1}},
    {141, {"DEVSQ", kWhole, "DEVSQ(number1, [number2], ...)", "Sum of squared deviations from the mean.", 1, kAny, fn_devsq, kStat, 0}},
    {142, {"AVEDEV", kWhole, "AVEDEV(number1, [number2], ...)", "Average absolute deviation from the mean.", 1, kAny, fn_avedev, kStat, 0}},
    {143, {"GEOMEAN", kWhole, "GEOMEAN(number1, [number2], ...)", "Geometric mean of positive numbers.", 1, kAny, fn_geomean, kStat, 0}},
    {144, {"HARMEAN", kWhole, "HARMEAN(number1, [number2], ...)", "Harmonic mean of positive numbers.", 1, kAny, fn_harmean, kStat, 0}},
    {145, {"TRIMMEAN", kWSKinds, "TRIMMEAN(array, percent)", "Mean after trimming a fraction of points from both ends.", 2, 2, fn_trimmean, kStat, 0}},
    {146, {"KURT", kWhole, "KURT(number1, [number2], ...)", "Excess kurtosis of a sample.", 1, kAny, fn_kurt, kStat, 0}},
    {147, {"SKEW", kWhole, "SKEW(number1, [number2], ...)", "Sample skewness.", 1, kAny, fn_skew, kStat, 0}},
    {148, {"SKEW.P", kWhole, "SKEW.P(number1, [number2], ...)", "Population skewness.", 1, kAny, fn_skew_p, kStat, 0}},
    {149, {"STANDARDIZE", kScalar, "STANDARDIZE(x, mean, standard_dev)", "Z-score of a value.", 3, 3, fn_standardize, kStat, 0}},
    {150, {"FREQUENCY", kWhole, "FREQUENCY(data_array, bins_array)", "Counts how many values fall into each bin, as a vertical array.", 2, 2, fn_frequency, kStat, 0}},
};

}  // namespace

// Hands out a view, not a copy. That is sound because kRows is a constant at namespace scope and
// lives as long as the program, so callers may keep the span and pointers to its rows. The rows
// come in ascending order of place, with the gap after 125. A new function is reachable through
// this table only once it has a row here; declaring it in the header is not enough.
std::span<const FunctionRow> statistics_rows() { return kRows; }

}  // namespace kg::sheet
