// The rate solver of RATE, IRR and XIRR: Newton steps from a list of start
// values, then a fixed grid and bisection.
#pragma once

#include <functional>

#include "components/core/value.h"

namespace kg::sheet {

// A root above -1 of f, starting from guess; #NUM! when none is found.
ValueOr<double> solve_rate(const std::function<double(double)>& f, double guess);

// A function of the rate and its exact slope there.
struct RateValue {
    double value = 0;
    double slope = 0;
};

// One Newton step from a root solve_rate found, with the exact slope: the
// solver's central-difference steps stop a few units in the last place short
// of the root. The step is kept only when it lands above -1 on a value at
// least as close to zero; then the shortest decimal of at most 15 digits
// whose value is as close to zero is taken in its place.
double refine_root(const std::function<RateValue(double)>& f, double root);

}  // namespace kg::sheet
