/*
 * Supplies the default state, checks ribbon tab names and keeps the recent files in order.
 */
#include "components/ui-desktop/state/ui_state.h"

#include <algorithm>

namespace kg::sheet::ui {

UiState default_ui_state() { return UiState{}; }

bool is_ribbon_tab_name(std::string_view name) {
    // The match is exact: "home" is refused.
    const auto named = [name](std::string_view tab) { return tab == name; };
    return name.empty() || std::any_of(std::begin(kFixedRibbonTabs), std::end(kFixedRibbonTabs), named) ||
           std::any_of(std::begin(kContextualRibbonTabs), std::end(kContextualRibbonTabs), named);
}

void remember_recent_file(UiState& state, const std::string& path) {
    // With a known path erased first, a full list loses its oldest entry only to a new path.
    std::erase(state.recent, path);
    state.recent.insert(state.recent.begin(), path);
    if (state.recent.size() > kMaxRecentFiles) state.recent.resize(kMaxRecentFiles);
}

}  // namespace kg::sheet::ui
