#include "components/ui-desktop/theme/digit_widths.h"

#include <memory>

#include "platform/text/digit_width.h"

namespace kg::sheet {

std::optional<double> FontDigitWidthMeasure::max_digit_width(std::string_view face, float size_points) const {
    // A book names few faces; the bound only keeps a hostile stream of
    // names from growing the table without end.
    constexpr std::size_t kMaxMeasured = 256;
    std::pair<std::string, float> key{std::string(face), size_points};
    {
        const std::lock_guard lock(mutex_);
        if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    }
    // Points at 96 pixels to the inch, the screen the unit is defined on.
    const std::optional<double> width =
        platform::text::max_digit_advance(face, static_cast<double>(size_points) * 96.0 / 72.0);
    const std::lock_guard lock(mutex_);
    if (measured_.size() < kMaxMeasured) measured_.emplace(std::move(key), width);
    return width;
}

void hand_digit_widths_to_engine() { io::set_digit_width_measure(std::make_shared<FontDigitWidthMeasure>()); }

}  // namespace kg::sheet
