// Paired data: two whole arguments read as (first, second) number pairs, the
// reading PROB and the paired statistics share.
#pragma once

#include <cstdint>
#include <vector>

#include "components/core/value.h"

namespace kg::sheet {

struct Pair {
    double first;
    double second;
};
// The pairs read, and the pair of the two fills that the cells past the
// blocks of two whole columns (or rows) of one size make, counted rather
// than written out.
struct PairedNumbers {
    std::vector<Pair> pairs;
    Pair repeat{0, 0};
    std::uint64_t repeat_count = 0;
    double size() const { return static_cast<double>(pairs.size()) + static_cast<double>(repeat_count); }
    bool empty() const { return pairs.empty() && repeat_count == 0; }
};
// Calls f(pair, count) for the pairs read (count 1) and the repeated pair.
template <class F>
void for_each_pair(const PairedNumbers& x, F f) {
    for (const Pair& p : x.pairs) f(p, 1.0);
    if (x.repeat_count != 0) f(x.repeat, static_cast<double>(x.repeat_count));
}
// The cells of both arguments walked together in row-major order: different
// cell counts #N/A; at the first position holding an error, the first
// argument's error, else the second's; positions where both are numbers give
// a pair; all other positions are skipped. Two arrays standing for areas of
// one size (whole columns cut where their sheets' cells end) pair over that
// size: their blocks grown to one, the cells past them pairing their fills;
// the cell counts compared are those of the areas.
ValueOr<PairedNumbers> paired_numbers(const Value& first, const Value& second);

}  // namespace kg::sheet
