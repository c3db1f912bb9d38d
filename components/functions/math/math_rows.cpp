// Registry rows of the math table's sums, products and conditional
// aggregates (places 1-8 and 79-86).
#include <array>

#include "components/functions/function_tables.h"
#include "components/functions/math/math_functions.h"

namespace kg::sheet {

namespace {

using enum ArgKind;
using arg_kinds::kWhole;

// Shared by SUMIF and AVERAGEIF, which have the same argument order. The third entry only comes
// into play when the optional range is given, since both rows accept 2 or 3 arguments.
constexpr ArgKind kSumIfKinds[] = {Whole, Scalar, Whole};
constexpr ArgKind kCountIfKinds[] = {Whole, Scalar};

// SUMIFS, AVERAGEIFS, MAXIFS, MINIFS: the aggregated range, then (range,
// criterion) pairs; one entry for each of the at most 255 arguments.
constexpr std::array<ArgKind, 256> make_ifs_kinds() {
    std::array<ArgKind, 256> kinds{};
    kinds[0] = Whole;
    // Odd positions hold ranges and even ones criteria, because the aggregated range at 0 shifts
    // each pair by one: in SUMIFS(s, r1, c1, r2, c2) positions 1 and 3 are Whole, 2 and 4 Scalar.
    for (std::size_t i = 1; i < kinds.size(); ++i) kinds[i] = i % 2 == 1 ? Whole : Scalar;
    return kinds;
}
// COUNTIFS: (range, criterion) pairs from the first argument.
constexpr std::array<ArgKind, 256> make_countifs_kinds() {
    std::array<ArgKind, 256> kinds{};
    // With no aggregated range in front the parity is the reverse of make_ifs_kinds: positions 0
    // and 2 are ranges, 1 and 3 criteria. Using one table for the other family would swap the
    // kinds of ranges and criteria.
    for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = i % 2 == 0 ? Whole : Scalar;
    return kinds;
}
constexpr auto kIfsKinds = make_ifs_kinds();
constexpr auto kCountIfsKinds = make_countifs_kinds();

constexpr auto kMath = FunctionCategory::MathTrig;
// The counting, averaging, MAXIFS and MINIFS rows are listed here, while SUMIF and SUMIFS stay
// under kMath.
constexpr auto kStat = FunctionCategory::Statistical;
// An open upper bound cannot express pairing: COUNTIFS with 3 arguments lies within its bounds of
// 2 and kAny, although its last range has no criterion.
constexpr std::size_t kAny = kUnlimitedArgs;

// Values are matched to fields by position. The place numbers jump from 8 to 79 because
// math_trig_rows.cpp uses 9-78, so a new row needs a number that neither table has. PERCENTOF is
// the one row that stops at the 0 after its category and leaves the last two fields at their
// defaults.
constexpr FunctionRow kRows[] = {
    {1, {"SUM", kWhole, "SUM(number1, [number2], ...)", "Adds all the numbers in the arguments.", 1, kAny, fn_sum, kMath, 0, 0, 1}},
    {2, {"PERCENTOF", kWhole, "PERCENTOF(data_subset, data_all)", "The sum of a subset as a fraction of the sum of all the values.", 2, 2, fn_percentof, kMath, 0}},
    {3, {"SUMSQ", kWhole, "SUMSQ(number1, [number2], ...)", "Adds the squares of the numbers.", 1, kAny, fn_sumsq, kMath, 0, 0, 1}},
    {4, {"SUMPRODUCT", kWhole, "SUMPRODUCT(array1, [array2], ...)", "Multiplies matching elements of equally sized arrays and adds the products.", 1, kAny, fn_sumproduct, kMath, 0, 0, 1}},
    {5, {"SUMX2MY2", kWhole, "SUMX2MY2(array_x, array_y)", "Sums the differences of squares of matching elements.", 2, 2, fn_sumx2my2, kMath, 0, 0, 1}},
    {6, {"SUMX2PY2", kWhole, "SUMX2PY2(array_x, array_y)", "Sums the sums of squares of matching elements.", 2, 2, fn_sumx2py2, kMath, 0, 0, 1}},
    {7, {"SUMXMY2", kWhole, "SUMXMY2(array_x, array_y)", "Sums the squared differences of matching elements.", 2, 2, fn_sumxmy2, kMath, 0, 0, 1}},
    {8, {"PRODUCT", kWhole, "PRODUCT(number1, [number2], ...)", "Multiplies all the numbers in the arguments.", 1, kAny, fn_product, kMath, 0, 0, 1}},
    {79, {"SUMIF", kSumIfKinds, "SUMIF(range, criteria, [sum_range])", "Adds the cells that meet a condition.", 2, 3, fn_sumif, kMath, 0, 0, 1}},
    {80, {"SUMIFS", kIfsKinds, "SUMIFS(sum_range, criteria_range1, criteria1, ...)", "Adds the cells that meet every condition.", 3, kAny, fn_sumifs, kMath, 0, 0, 1}},
    {81, {"COUNTIF", kCountIfKinds, "COUNTIF(range, criteria)", "Counts the cells that meet a condition.", 2, 2, fn_countif, kStat, 0, 0, 1}},
    {82, {"COUNTIFS", kCountIfsKinds, "COUNTIFS(criteria_range1, criteria1, ...)", "Counts the cells that meet every condition.", 2, kAny, fn_countifs, kStat, 0, 0, 1}},
    {83, {"AVERAGEIF", kSumIfKinds, "AVERAGEIF(range, criteria, [average_range])", "Average of the cells that meet a condition.", 2, 3, fn_averageif, kStat, 0, 0, 1}},
    {84, {"AVERAGEIFS", kIfsKinds, "AVERAGEIFS(average_range, criteria_range1, criteria1, ...)", "Average of the cells that meet every condition.", 3, kAny, fn_averageifs, kStat, 0, 0, 1}},
    {85, {"MAXIFS", kIfsKinds, "MAXIFS(max_range, criteria_range1, criteria1, ...)", "Largest value among cells that meet every condition.", 3, kAny, fn_maxifs, kStat, 0, 0, 1}},
    {86, {"MINIFS", kIfsKinds, "MINIFS(min_range, criteria_range1, criteria1, ...)", "Smallest value among cells that meet every condition.", 3, kAny, fn_minifs, kStat, 0, 0, 1}},
};

}  // namespace

// The span's length comes from the array itself, so adding a row needs no count changed here.
std::span<const FunctionRow> math_sum_rows() { return kRows; }

}  // namespace kg::sheet
