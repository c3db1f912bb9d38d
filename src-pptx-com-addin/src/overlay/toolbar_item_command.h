// A press on an item of the module toolbar, carried out: the item of the
// selected element's toolbar (or the chart's, when no element is selected)
// becomes one undoable change of the chart document through the toolbar
// actions, written by the module toolbar's press road
// (`write_module_toolbar_edit`: the last press recorded, the overlay synced).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kg::addin {

// The private message the module toolbar window takes to run an item:
// wParam the item's index in the toolbar's items (each item, then the cells
// of its table row by row), lParam the chosen option's index plus one (0:
// the item itself, for items without options).
inline constexpr std::uint32_t kRunToolbarItemMessage = 0x8000 + 75;

// A text item opens the toolbar's text field instead (see
// module_toolbar_press.h): the typed text is written when Enter comes.
// True when the item made a change and it was written. A refused write is
// logged at WARN; an item without a change (current option, inert item)
// writes nothing.
bool run_toolbar_item_command(std::size_t item, std::optional<std::size_t> option);

}  // namespace kg::addin
