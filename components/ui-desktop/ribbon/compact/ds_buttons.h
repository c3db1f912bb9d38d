// The compact ribbon's own button widgets: a large button (24-point icon
// above its label), a small button (16-point icon, optional label and
// chevron), a command button, a split button (main part and arrow part, an
// optional colour bar) and a combo field. Each takes its rectangle in the
// current layout, draws itself, names itself for accessibility and returns
// the toolkit's response.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// w(text, size): the translated text's width on one line in "ui".
double data_sheet_text_width(toolkit::Context& ctx, const std::string& text, double size);

// The shared hover and pressed background, or while `selected` the selected
// fill and outline (pressed on top while held).
void data_sheet_button_background(toolkit::Ui& ui, const toolkit::Response& response, bool selected);
// #374151 (light) or the text colour (dark), at 40 % in a disabled area.
toolkit::Color data_sheet_icon_color(const toolkit::Ui& ui);

toolkit::Response data_sheet_large_button(SpreadsheetUi& s, toolkit::Ui& ui, int icon, const std::string& label,
                                          const std::string& hover, bool has_arrow, double width, double height);
toolkit::Response data_sheet_small_button(SpreadsheetUi& s, toolkit::Ui& ui, int icon,
                                          const std::optional<std::string>& label, bool has_arrow, bool selected,
                                          const std::string& name, const std::string& hover);
// Main clicked, and the arrow part's response.
std::pair<bool, toolkit::Response> data_sheet_split_button(SpreadsheetUi& s, toolkit::Ui& ui, int icon,
                                                           std::optional<toolkit::Color> colour,
                                                           const std::string& hover);
toolkit::Response data_sheet_combo_field(SpreadsheetUi& s, toolkit::Ui& ui, const std::string& shown, double width,
                                         const std::string& hover,
                                         double height = 26);
// Names a response (translated) and gives it its hover text.
void finish_data_sheet_button(SpreadsheetUi& s, toolkit::Response& response, const std::string& name,
                              const std::string& hover, toolkit::WidgetType type = toolkit::WidgetType::Button);

}  // namespace kg::sheet::ui
