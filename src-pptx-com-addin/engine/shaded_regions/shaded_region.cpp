/*
 * Builds the element id of a shaded region and recovers the region id from the id of the region or
 * one of its parts.
 */
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"

namespace kg::chart::shaded_regions {

std::string format_str_arg(std::string_view region_id) { return "shaded-region-" + std::string(region_id); }

std::optional<std::string> parse_shaded_region_element_id(std::string_view element_id) {
    constexpr std::string_view kPrefix = "shaded-region-";
    // "shaded-region-a-body#2" is cut to "shaded-region-a-body" and yields "a"; without a "#" the
    // whole text is kept.
    std::string_view id = element_id.substr(0, element_id.find('#'));
    if (!id.starts_with(kPrefix)) return std::nullopt;
    std::string_view rest = id.substr(kPrefix.size());
    for (std::string_view part : {std::string_view("-body"), std::string_view("-border"), std::string_view("-label")}) {
        if (rest.size() >= part.size() && rest.ends_with(part)) {
            rest.remove_suffix(part.size());
            // At most one part suffix is removed.
            break;
        }
    }
    if (rest.empty()) return std::nullopt;
    return std::string(rest);
}

}  // namespace kg::chart::shaded_regions
