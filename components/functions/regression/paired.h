// The centred sums of a paired list (the pairs are read by paired_numbers,
// util/paired_numbers.h).
#pragma once

#include <vector>

#include "components/core/value.h"
#include "components/functions/util/paired_numbers.h"

namespace kg::sheet {

// Means and centred sums, x being the second of each pair and y the first
// (known_ys come first in the pair functions).
struct PairedMoments {
    double n = 0;
    double mean_x = 0;
    double mean_y = 0;
    double sxx = 0;
    double syy = 0;
    double sxy = 0;
};
// Two passes, means first, the repeated pair counted once with its count;
// an empty list #DIV/0!.
ValueOr<PairedMoments> paired_moments(const PairedNumbers& pairs);
// Sxy/√(Sxx·Syy); n <= 1 or no spread #DIV/0!.
ValueOr<double> correlation_of(const PairedNumbers& pairs);
// ȳ - (Sxy/Sxx)·x̄; Sxx = 0 #DIV/0!.
ValueOr<double> intercept_of(const PairedNumbers& pairs);

}  // namespace kg::sheet
