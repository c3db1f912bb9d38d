// The machine's font-substitutes key, seeded on Linux with the metric-
// compatible faces that stand in for the Windows and Office fonts.
#pragma once

#include <string_view>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/text/font_catalog.h"

namespace kg::platform::text {

inline constexpr std::string_view kFontSubstitutesKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";

struct FontSubstitutePair {
    std::string_view face;
    std::string_view substitute;
};

// Arial -> Liberation Sans, Times New Roman -> Liberation Serif, Courier New
// -> Liberation Mono, Calibri -> Carlito, Cambria -> Caladea.
inline constexpr FontSubstitutePair kMetricCompatibleFaces[] = {
    {"Arial", "Liberation Sans"},  {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    {"Calibri", "Carlito"},        {"Cambria", "Caladea"},
};

// Writes each pair whose substitute is installed as a REG_SZ value under
// HKEY_LOCAL_MACHINE's font-substitutes key; a value already there is kept.
void seed_font_substitutes(Registry& registry, const std::vector<FontFaceInfo>& installed);

// The machine registry, seeded once per process from the system's fonts.
Registry& seeded_machine_registry();

}  // namespace kg::platform::text
