// One defined name of an Excel workbook read through the object model, for
// the Excel link's list of a workbook's names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/com/unknown.h"

namespace kg::addin {

// Names.Item(index): the name and its refers-to text (empty when it cannot
// be read); none when the item or its name cannot be read.
std::optional<std::pair<std::string, std::string>> read_workbook_name_at(platform::com::IDispatch* names,
                                                                         std::int32_t index);

}  // namespace kg::addin
