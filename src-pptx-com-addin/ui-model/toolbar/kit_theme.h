// The kit's colour theme: the 35 colours every kit window paints with (the
// module toolbar, popups and panels, the colour popup, the settings and
// connect windows). A fixed light theme, or with high contrast on one built
// from the five system colours of the contrast scheme. Fetched for every
// paint, so switching contrast shows at the next repaint.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "src-pptx-com-addin/ui-model/platform/high_contrast.h"
#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"

namespace kg::addin::toolbar {

inline constexpr std::size_t kKitThemeSlots = 35;

struct KitTheme {
    std::array<KitColor, kKitThemeSlots> colors;
    bool built_in = true;
    friend bool operator==(const KitTheme&, const KitTheme&) = default;
};

using HighContrastColors = overlay::HighContrastColors;

const KitTheme& built_in_kit_theme();
// The theme for the host's answer: the high-contrast theme when it reports
// high contrast with its colours, else the built-in one.
KitTheme overlay_colors_from_host(const std::optional<HighContrastColors>& high_contrast);

}  // namespace kg::addin::toolbar
