#include "components/ui-desktop/state/ui_state.h"

#include <algorithm>

namespace kg::sheet::ui {

UiState default_ui_state() { return UiState{}; }

void remember_recent_file(UiState& state, const std::string& path) {
    std::erase(state.recent, path);
    state.recent.insert(state.recent.begin(), path);
    if (state.recent.size() > kMaxRecentFiles) state.recent.resize(kMaxRecentFiles);
}

}  // namespace kg::sheet::ui
