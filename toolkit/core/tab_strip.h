// A strip of tabs (the sheets of a workbook, the pages of a dialog): one
// chosen, a click chooses another. Tabs that do not fit scroll: two arrow
// buttons at the strip's end move it by one tab, and a newly chosen tab is
// scrolled into view. Optionally each tab has a close button, the strip an
// add button after its tabs, and Ctrl+PageUp / Ctrl+PageDown choose the
// previous / next tab from anywhere in the window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/ui.h"

namespace kg::toolkit {

struct TabStripOptions {
    bool closable = false;    // a close button on each tab
    bool add_button = false;  // a "+" button after the tabs
    bool keyboard = false;    // Ctrl+PageUp and Ctrl+PageDown (the keys are consumed)
    std::optional<double> width;  // default: the room left in the region
};

struct TabStripResponse {
    Response response;                  // the whole strip; `changed` when the chosen tab changed
    std::optional<std::size_t> closed;  // the tab whose close button was clicked
    bool add_clicked = false;
};

// What a strip keeps: the first tab shown and the tab chosen when it last
// scrolled to it.
struct TabStripState {
    std::size_t first = 0;
    std::optional<std::size_t> revealed;
};

inline constexpr double kTabStripHeight = 24;

// The tabs' labels; `selected` changes with a click or a key (an index past
// the tabs shows none chosen). Closing and adding are the caller's: the
// response says which button was clicked.
TabStripResponse tab_strip(Ui& ui, std::string_view id_salt, const std::vector<std::string>& labels,
                           std::size_t& selected, const TabStripOptions& options = {});

}  // namespace kg::toolkit
