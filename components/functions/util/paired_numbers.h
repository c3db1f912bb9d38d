// Paired data: two whole arguments read as (first, second) number pairs, the
// reading PROB and the paired statistics share.
#pragma once

#include <vector>

#include "components/core/value.h"

namespace kg::sheet {

struct Pair {
    double first;
    double second;
};
// The cells of both arguments walked together in row-major order: different
// cell counts #N/A; at the first position holding an error, the first
// argument's error, else the second's; positions where both are numbers give
// a pair; all other positions are skipped.
ValueOr<std::vector<Pair>> paired_numbers(const Value& first, const Value& second);

}  // namespace kg::sheet
