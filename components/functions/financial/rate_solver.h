// The rate solver of RATE, IRR and XIRR: Newton steps from a list of start
// values, then a fixed grid and bisection.
#pragma once

#include <functional>

#include "components/core/value.h"

namespace kg::sheet {

// A root above -1 of f, starting from guess; #NUM! when none is found.
ValueOr<double> solve_rate(const std::function<double(double)>& f, double guess);

}  // namespace kg::sheet
