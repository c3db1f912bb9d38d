/*
 * Formats dragged values as text through one shared rounding in which halves go up: 2.5 gives 3,
 * -2.5 gives -2.
 */
#include "src-pptx-com-addin/handles/readouts.h"

#include <cmath>

#include "base/numbers.h"

namespace kg::addin::handles {

std::int64_t rounded_integer(double value) { return saturating_cast<std::int64_t>(std::floor(value + 0.5)); }

std::string integer_readout(double value, std::string_view unit) {
    return std::to_string(rounded_integer(value)) + " " + std::string(unit);
}

std::string signed_pixel_text(double value) {
    const std::int64_t n = rounded_integer(value);
    // The sign is tested after rounding, so 0.3 reads "0 px" without a plus.
    return (n > 0 ? "+" : "") + std::to_string(n) + " px";
}

}  // namespace kg::addin::handles
