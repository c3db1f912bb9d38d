// Decimal rounding of numbers as written: shared by the function families
// and by the tolerant comparison of numbers (15 significant digits).
#pragma once

namespace kg::sheet {

// x rounded to `digits` decimal places (negative: places left of the point),
// half away from zero, on the shortest decimal form of x, so 2.675 rounds to
// 2.68 the way it is written. 0, NaN and infinities are returned unchanged.
double round_decimal(double x, int digits);

// x rounded to n significant digits (correctly rounded from its binary
// value). n = 15 removes binary noise: 0.1 + 0.2 becomes 0.3. 0, NaN and
// infinities are returned unchanged.
double round_significant(double x, int n);

}  // namespace kg::sheet
