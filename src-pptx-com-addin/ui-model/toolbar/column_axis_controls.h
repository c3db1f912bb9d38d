// What the selected columns of a waterfall chart are (module
// "waterfallColumn": start, contribution or total, and a total drawn solid
// or segmented), where an axis places its categories (module
// "categoryAlignment") and where it places its labels (module
// "axisLabelPosition").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The columns named by the selected keys (the number after each key's last
// "-"), ascending without repeats; when none, the clicked column alone,
// unless it is the first column and only positive indices count.
std::vector<std::int64_t> waterfall_column_indices(const std::vector<std::string>& selected_keys,
                                                   std::int64_t column_index, bool positive_only);
// Two sections: the column kinds, then the total display.
std::vector<ItemSection> column_type_control(const Json& module, const ToolbarViewContext& context);
ItemSection category_position_control(const Json& module);
ItemSection label_position_control(const Json& module);

}  // namespace kg::addin::toolbar
