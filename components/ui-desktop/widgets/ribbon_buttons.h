// The window's own buttons, drawn over the toolkit's responses: the large and
// small ribbon buttons, icon buttons, the ribbon's toggle icon button and the
// split button with a colour bar of the fill and font colour menus. Labels
// and tooltips are English keys, translated in the frame's language; colours
// come from the theme's UI palette and icons from `paint_icon`. Each returns
// the toolkit's response; the caller decides what a click runs.
#pragma once

#include <optional>
#include <string>

#include "components/ui-desktop/icons/vector_icons.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The background every one of these buttons shares: the pressed fill while
// the pointer is held on it, else the hover fill while hovered, else nothing;
// and a ring while the keyboard's focus (reached by F6 or Tab) is on it.
void paint_button_state(toolkit::Ui& ui, const toolkit::Response& response, double rounding);
// Names a button for inspection and accessibility and gives it its hover
// text (both already translated; no hover text when it is empty).
void name_button(toolkit::Response& response, toolkit::WidgetType type, const std::string& name,
                 const std::string& hover, bool enabled);

// A 72-point-high button with a 30-point icon over one or more label lines
// ("\n" separates them) and, with `has_dropdown`, an arrow after the last.
toolkit::Response ribbon_large_button(toolkit::Ui& ui, IconKind kind, const std::string& label,
                                      const std::string& tooltip, bool has_dropdown);
// The width that button takes: its widest label line (the arrow after the
// last) and 12, at least 44.
double ribbon_large_button_width(toolkit::Ui& ui, const std::string& label, bool has_dropdown);
// A 23-point-high button: a 16-point icon, an optional label beside it and an
// optional arrow.
toolkit::Response ribbon_small_button(toolkit::Ui& ui, IconKind kind, const std::string& label,
                                      const std::string& tooltip, bool has_dropdown);
// A button of any size showing a 16-point icon in the caller's colour.
toolkit::Response icon_button(toolkit::Ui& ui, IconKind kind, toolkit::Color color, const std::string& tooltip,
                              double width, double height);
// A square cell of `size` that senses hover only, with the icon painted
// into it shrunk by `inset` on every side.
toolkit::Response icon_cell(toolkit::Ui& ui, IconKind kind, toolkit::Color color, double size, double inset);
// A 26 x 24 toggle: while `selected` it shows the pressed fill and an
// outline whatever the pointer does.
toolkit::Response ribbon_icon_button(toolkit::Ui& ui, IconKind kind, bool selected, const std::string& tooltip);

struct ColorSplitResponse {
    bool main_clicked = false;
    toolkit::Response arrow;
};
// A 38 x 24 button in two parts: the icon (with a bar of `bar_color` under
// it) runs the last choice, the arrow opens the choices.
ColorSplitResponse color_split_button(toolkit::Ui& ui, IconKind kind, std::optional<toolkit::Color> bar_color,
                                      const std::string& tooltip);

}  // namespace kg::sheet::ui
