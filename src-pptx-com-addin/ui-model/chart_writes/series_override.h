// One property of several series changed at once (the multi-series style
// toolbar): one override per series at "<chartType>.overrides.<index>.<key>".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// None for no index; one index gives its change command itself, more a
// composite of them in order (indices used as given).
std::optional<EditCommand> series_override_command(std::string_view chart_type,
                                                   const std::vector<std::uint64_t>& series, std::string_view key,
                                                   const Json& value);

}  // namespace kg::addin
