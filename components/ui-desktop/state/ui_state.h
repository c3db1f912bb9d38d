// The window's look and ribbon state that the program keeps between runs
// (ui.json): theme, ribbon tab, bars, animations, recent files, language and
// interface scale. The field names are the file's keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/ui-desktop/language/ui_language.h"

namespace kg::sheet::ui {

inline constexpr std::size_t kMaxRecentFiles = 20;

// The ribbon's tabs by the names `UiState::ribbonTab` holds: the fixed ones
// in their order, and the contextual ones shown while a table, a chart or a
// page's header or footer is being worked on.
inline constexpr std::string_view kFixedRibbonTabs[] = {"Home", "Insert", "Formulas", "Data", "Review", "View"};
inline constexpr const char* kHeaderFooterTab = "Header & Footer";
inline constexpr std::string_view kContextualRibbonTabs[] = {"Table Design", "Chart Design", kHeaderFooterTab};
// Whether `ribbonTab` may hold `name`: one of those tabs, or "" for none.
bool is_ribbon_tab_name(std::string_view name);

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
