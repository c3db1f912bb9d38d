// What a text measurer reads from its machine: the installed fonts, the cloud
// font folder, the registry and the clock. Tests hand in their own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/registry/registry.h"
#include "platform/text/font_catalog.h"

namespace kg::addin::text {

struct MeasurerEnvironment {
    // The system's fonts, asked each time a core is built.
    std::function<std::vector<platform::text::FontFaceInfo>()> system_fonts;
    std::optional<std::filesystem::path> cloud_font_folder;  // none: no cloud fonts
    const platform::Registry* registry = nullptr;            // none: no font substitutes
    const platform::Clock* clock = nullptr;                  // none: the system clock
};

// The machine's fonts (fontconfig), the cloud font folder of this user, the
// machine registry with its font substitutes seeded, the system clock.
MeasurerEnvironment default_measurer_environment();

}  // namespace kg::addin::text
