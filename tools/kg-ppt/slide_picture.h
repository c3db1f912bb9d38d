// How the kg-ppt commands picture whole slides (Slide.Export as PNG): the
// slide as SVG, rasterised as the add-in rasterises chart pictures.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "sim/ppt/model.h"

namespace kg::cli {

std::string slide_svg(const sim::ppt::Slide& slide);
Result<std::string> slide_picture(const sim::ppt::Slide& slide, std::int32_t width, std::int32_t height);

}  // namespace kg::cli
