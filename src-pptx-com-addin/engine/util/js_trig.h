// Sine and cosine that return, double for double, what JavaScript's Math.sin
// and Math.cos return (the fdlibm algorithms), so that angles turn into the
// same coordinates as in layouts computed in JavaScript.
#pragma once

namespace kg::chart {

// Pure functions. The results follow fdlibm bit for bit at every magnitude,
// also where the C library differs in the last bit. NaN and infinities give
// NaN.
double js_sin(double x);
double js_cos(double x);

}  // namespace kg::chart
