// Rounding to whole pixels the way layouts computed in JavaScript round:
// halves go up (floor(x + 0.5)), so -2.5 gives -2, not -3 as std::round does.
#pragma once

#include <cmath>

namespace kg {

inline double round_half_up(double x) { return std::floor(x + 0.5); }

}  // namespace kg
