#pragma once

#include <string_view>

namespace kg::chart {

// Name every drawing carries as its generator.
inline constexpr std::string_view kGeneratorName = "kg-pptx-engine";

// The engine's version: the add-in release it ships in, "major.minor.patch".
std::string_view engine_version();

}  // namespace kg::chart
