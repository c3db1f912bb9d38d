// How the distribution functions read their parameters: numbers in order,
// truth values, the optional bounds of the beta functions, and degrees of
// freedom truncated toward zero.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>

#include "components/functions/util/args.h"

namespace kg::sheet {

// Reads arguments first .. first + count - 1 as numbers into out, in order;
// the first failure is returned.
inline std::optional<CellError> read_numbers(FunctionArgs args, std::size_t first, std::size_t count,
                                             double* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const ValueOr<double> x = number_arg(args, first + i);
        if (!x.ok()) return x.error();
        out[i] = x.value();
    }
    return std::nullopt;
}

// An optional number: its value when the argument was written (an empty cell
// given by reference reads as 0), else the fallback.
inline ValueOr<double> optional_number(FunctionArgs args, std::size_t i, double fallback) {
    if (!arg_given(args, i)) return fallback;
    return number_arg(args, i);
}

// Degrees of freedom and counts are truncated toward zero.
inline double truncated(double x) { return std::trunc(x); }

}  // namespace kg::sheet
