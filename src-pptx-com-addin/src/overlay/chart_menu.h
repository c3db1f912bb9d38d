// The context menu of the shown chart: a right-click on it builds the menu
// of the element under the pointer (every row with the edit its choice
// makes), keys move through the open menu, Enter chooses a row and the
// chosen edit is written to the chart as one undo entry when +16 arrives.
// The menu's rows, the highlighted row and the last choice go into the
// overlay-state snapshot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/json.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

// +16: write the chosen row's edit (posted by the key that chose it).
inline constexpr std::uint32_t kOverlayMenuChoice = platform::window::WM_APP + 16;

// Builds and opens the menu of `element` (none: the chart background) on
// the shown chart, clicked at a slide point; false when no chart is shown.
bool open_chart_menu(OverlayState& state, const std::optional<std::string>& element,
                     std::optional<std::pair<double, double>> slide_point);
// The "Match size" menu of several selected charts: "Same width", "Same
// height", "Same size"; choosing one runs match_size with that mode when
// +16 arrives. False with fewer than two charts held or none shown.
bool open_match_size_menu(OverlayState& state);
// Closes the open menu without choosing.
void close_chart_menu();
bool chart_menu_open();

// Keys while the menu is open: Down and Up move over the rows that can be
// chosen, Enter chooses the highlighted one, Escape closes; every other key
// closes the menu and goes on. None: no menu is open.
std::optional<bool> chart_menu_key(std::uint32_t key, bool pressed);

// Writes the chosen row's edit (the +16 message).
void apply_chart_menu_choice();

// {"open", "chart_ref", "element", "menu_id", "kind", "failure", "rows",
// "highlighted"} of the open menu (null when none) and the last choice.
Json chart_menu_report();
Json last_chart_menu_choice();
// Forgets the open menu, a waiting choice and the last one (the overlay is
// going away).
void reset_chart_menu();

}  // namespace kg::addin
