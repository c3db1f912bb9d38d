#include "components/ui-desktop/theme/digit_widths.h"

#include <memory>

#include "platform/text/digit_width.h"

namespace kg::sheet {

std::optional<double> FontDigitWidthMeasure::max_digit_width(std::string_view face, float size_points) const {
    // Points at 96 pixels to the inch, the screen the unit is defined on.
    return platform::text::max_digit_advance(face, static_cast<double>(size_points) * 96.0 / 72.0);
}

void hand_digit_widths_to_engine() { io::set_digit_width_measure(std::make_shared<FontDigitWidthMeasure>()); }

}  // namespace kg::sheet
