/*
 * Builds one property change per series index, so series {0, 2} with key "color" on type "line"
 * writes "line.overrides.0.color" and then "line.overrides.2.color".
 */
#include "src-pptx-com-addin/ui-model/chart_writes/series_override.h"

#include <string>

namespace kg::addin {

std::optional<EditCommand> series_override_command(std::string_view chart_type,
                                                   const std::vector<std::uint64_t>& series, std::string_view key,
                                                   const Json& value) {
    std::vector<EditCommand> children;
    for (std::uint64_t index : series)
        children.push_back(make_change_property_command(
            std::string(chart_type) + ".overrides." + std::to_string(index) + "." + std::string(key), value));
    if (children.empty()) return std::nullopt;
    // A single change stays unwrapped; moving it out is fine because `children` is local.
    if (children.size() == 1) return std::move(children.front());
    return make_composite_command(std::move(children));
}

}  // namespace kg::addin
