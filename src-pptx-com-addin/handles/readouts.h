// The short texts shown beside the pointer while a handle is dragged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kg::addin::handles {

// floor(value + 0.5) as a signed 64-bit integer; NaN 0, saturating.
std::int64_t rounded_integer(double value);
// floor(value + 0.5) as a signed 64-bit integer (NaN 0, saturating), one
// space and the unit: "12 px".
std::string integer_readout(double value, std::string_view unit);
// The same with "+" before a positive number: "+12 px", "-3 px", "0 px".
std::string signed_pixel_text(double value);

}  // namespace kg::addin::handles
