// The writes of a chart-type change: the combo option bag reset, a secondary
// value axis switched off where the new type cannot show it, the arrow
// annotations cleared, every axis's gridlines reset to the plain style, and,
// entering or leaving barMekko, the width row of the data and every table
// indexed by series shifted by one. Built on a private copy and returned as
// one composite command setting exactly what changed, then `chartType`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// None for the current type or "combo" (this change never makes a combo).
std::optional<EditCommand> chart_type_writes(const Json& document, std::string_view target_type);

// A member key of a table indexed by series, shifted by the barMekko width
// row: keys that are not "+"-optional decimal numbers of 64 bits stay as
// they are; leaving with 0 gives none.
std::optional<std::string> shift_series_key(std::string_view key, bool entering);

// A SetPropertyCommand writing a copy of the document's value at the path;
// none when the path is absent.
std::optional<EditCommand> set_property_command_from_document(const Json& document, std::string_view path);


}  // namespace kg::addin
