// The window's look and ribbon state that the program keeps between runs
// (ui.json): theme, ribbon tab, bars, animations, recent files, language and
// interface scale. The field names are the file's keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/ui-desktop/language/ui_language.h"

namespace kg::sheet::ui {

inline constexpr std::size_t kMaxRecentFiles = 20;

struct UiState {
    bool dark = false;
    bool systemTheme = false;
    std::string ribbonTab = "Home";
    bool ribbonCollapsed = false;
    bool formulaBarExpanded = false;
    bool statusBar = true;
    bool animations = true;
    bool autocomplete = true;
    std::vector<std::string> recent;  // most recent first, no duplicates
    UiLanguage language = UiLanguage::En;
    std::uint16_t interfaceScale = 100;  // per cent, 75 to 200
    // Not stored: the ribbon control a key tip asked to activate, cleared at
    // the start of every update.
    std::optional<std::string> keytip_target;

    friend bool operator==(const UiState&, const UiState&) = default;
};

UiState default_ui_state();

// Puts a workbook path first in the recent list (no duplicates, at most 20).
void remember_recent_file(UiState& state, const std::string& path);

}  // namespace kg::sheet::ui
