// The module toolbar's popup windows, lent by the COM server that owns
// them (as the kit's menu popup is, chart_menu.h): the colour picker and
// the kit panel. Each runs its own modal loop on the calling (UI) thread.
// Without a lent window the toolbar's colour choices and panels open
// nothing (INFO logged).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/com/unknown.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"
#include "src-pptx-com-addin/ui/kit/panel_layout.h"
#include "src-pptx-com-addin/ui/kit/swatch_panel.h"

namespace kg::addin {

// What the toolbar asks of the colour picker: the swatch sections in
// display order, the colour the control shows now, the control's title,
// the control's box on screen, the owner's UI scale, the owner window, and
// whether a key opened it (the keyboard focus then starts on a swatch).
struct ColourPopupSpec {
    std::vector<kit::SwatchGroup> sections;
    std::optional<std::string> current;
    std::string title;
    platform::window::Rect anchor;
    double scale = 1;
    platform::window::Hwnd owner = 0;
    bool from_keyboard = false;
};

// A panel's content: its title, its columns (none: a list panel) and its
// rows, each a titled group of controls.
struct KitPanelContent {
    std::string title;
    std::vector<kit::PanelColumn> columns;
    std::vector<toolbar::ToolbarControlGroup> rows;
};
// What an activated control leaves the panel with: new content (the panel
// stays open, laid out again), the same (stays open), or closed.
struct PanelAnswer {
    enum class Kind : std::uint8_t { Replace, Keep, Close };
    Kind kind = Kind::Keep;
    std::optional<KitPanelContent> content;  // for Replace
};
struct KitPanelRequest {
    KitPanelContent content;
    platform::window::Rect anchor;
    double scale = 1;
    platform::window::Hwnd owner = 0;
    bool from_keyboard = false;
    // The control at the index (controls counted over the rows in order)
    // was activated; its box on screen.
    std::function<PanelAnswer(std::size_t index, bool by_keyboard, platform::window::Rect box)> activate;
};

struct ToolbarPopupWindows {
    // The chosen colour text; none when dismissed.
    std::function<std::optional<std::string>(const ColourPopupSpec&)> run_colour;
    // The open picker for the state snapshot, null while closed.
    std::function<Json()> colour_report;
    std::function<void(const KitPanelRequest&)> run_panel;
    std::function<Json()> panel_report;
};
void set_toolbar_popup_windows(ToolbarPopupWindows windows);
const ToolbarPopupWindows& toolbar_popup_windows();

// The title a toolbar control's popup shows: its label without the
// trailing "▾" marks, then without trailing white space.
std::string toolbar_popup_title(std::string_view label);

// The picker's three sections for a chart: "Organization" (the document's
// "/legend/colors", normalised, invalid ones skipped, duplicates dropped,
// at most 16), "Presentation colors" (the theme colours given, shown even
// when empty) and "Standard" (the swatch palette, its first rows banded).
std::vector<kit::SwatchGroup> toolbar_colour_sections(const Json& document,
                                                      const std::vector<std::string>& presentation_colours);

// The presentation's theme colours 1 to 10 as "#RRGGBB", duplicates
// dropped; what cannot be read is left out (all of them without an
// application).
std::vector<std::string> presentation_theme_colours(platform::com::IDispatch* application);

// A choice whose every option is a colour opens the colour picker, not a
// list: what the user picks there is a swatch of its sections.
bool opens_colour_picker(const std::vector<toolbar::ToolbarOption>& options);

// What the colour picker of these sections lets the user pick, by the
// names a pick takes: each swatch's colour text once, in the order the
// picker shows them, then the entry "Custom Color...".
std::vector<std::string> colour_picker_choices(const std::vector<kit::SwatchGroup>& sections);

}  // namespace kg::addin
