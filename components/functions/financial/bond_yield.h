// The yield search of YIELD and ODDFYIELD: bracket the price by doubling the
// yield, then halve the bracket 200 times.
#pragma once

#include <functional>

#include "components/core/value.h"

namespace kg::sheet {

// The yield at which price(yield) = pr for a price falling with the yield;
// #NUM! when pr is not bracketed between -0.999999·frequency and 2^60.
ValueOr<double> bisect_yield(const std::function<double(double)>& price, double pr, double frequency);

}  // namespace kg::sheet
