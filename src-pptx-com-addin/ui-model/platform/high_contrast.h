// The system colours of a high-contrast scheme, as the host reports them: the
// platform hook hands them on, the kit's theme is built from them.
#pragma once

#include <cstdint>

namespace kg::addin::overlay {

// Each colour 0xRRGGBB.
struct HighContrastColors {
    std::uint32_t window = 0, window_text = 0, highlight = 0, highlight_text = 0, gray_text = 0;
};

}  // namespace kg::addin::overlay
