// Commands of shaded regions: a region is an object under
// `annotations.shadedRegions`, keyed by its id; its drawn element is
// "shaded-region-<id>". The callers build the region object itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

std::string shaded_region_element_id(std::string_view region_id);

// Creates the region; the first region of a chart also creates the empty
// `annotations.shadedRegions` object, first.
EditCommand add_shaded_region_command(const Json& document, std::string_view region_id, Json region);

// None when the region is not stored or already equals `region`.
std::optional<EditCommand> update_shaded_region_command(const Json& document, std::string_view region_id,
                                                        const Json& region);

// None when the region is not stored.
std::optional<EditCommand> delete_shaded_region_command(const Json& document, std::string_view region_id);

}  // namespace kg::addin
