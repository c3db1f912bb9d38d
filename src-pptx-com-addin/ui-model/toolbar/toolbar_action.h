// A choice on a toolbar item as an edit of the chart document: the item's
// value gives the path and the chosen value, its action form decides the
// command. Pure: reads the item, the context and the document.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// With `by_index`, `index` picks an option of a list item; otherwise `text`
// is a typed or confirmed text (text items, typed number formats) and a
// fixed item takes neither. None when nothing changes or the choice does
// not fit the item.
std::optional<EditCommand> apply_toolbar_action(const ToolbarItem& item, bool by_index, std::size_t index,
                                                const std::optional<std::string_view>& text,
                                                const ToolbarViewContext& context);

// A list of sizes (every option a number): its popup is an editable combo,
// and a typed text that reads as a number is the value.
bool takes_typed_number(const ListValue& list);

// The knob of the three list sliders ("shadedRegion.opacity",
// "fillAndStroke.size", "line.fillOpacity"): the current option (0 when
// none) and the last option's index; none for other items and empty lists.
std::optional<std::pair<std::size_t, std::size_t>> slider_preview_value(const ToolbarItem& item);

// False exactly for an item that carries no value.
bool toolbar_action_has_value(const ToolbarItem& item);

}  // namespace kg::addin::toolbar
