// The element ids of a shaded region's drawing; the region records and
// their readers are the model's (`model/shaded_region_options.h`).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src-pptx-com-addin/engine/model/shaded_region_options.h"

namespace kg::chart::shaded_regions {

// "shaded-region-" + id: the base id of a region's elements.
std::string format_str_arg(std::string_view region_id);
// The region id of an element id ("shaded-region-abc-border#3" gives "abc");
// none without the prefix or with nothing left.
std::optional<std::string> parse_shaded_region_element_id(std::string_view element_id);

}  // namespace kg::chart::shaded_regions
