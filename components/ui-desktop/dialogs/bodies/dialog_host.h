// The dialog host: each frame the open dialog's state is taken out of the
// window's slot, drawn as a window over everything (its body by kind, or
// the generic form of its rows), applied when OK was pressed, and then put
// back, closed, or replaced by the dialog it opened (which returns to it
// through `chained`).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// Once a frame, after the window's other content.
void apply_dialog(SpreadsheetUi& ui, toolkit::Context& ctx);
// The body of the open dialog in the window's content area.
void show_dialog(toolkit::Ui& area, DialogState& state, SpreadsheetUi& ui, bool& apply, bool& keep_open, double width);
// A dialog's default button (filled with the accent), pressed by a click
// or by Enter anywhere in the frame.
bool default_button(toolkit::Ui& row, const std::string& text);
// The standard footer: OK (also Enter anywhere) and Cancel, from the right.
void ok_cancel_row(toolkit::Ui& area, const SpreadsheetUi& ui, bool& apply, bool& keep_open);
// The generic form of the state's rows, its labels in the interface language.
void field_form(toolkit::Ui& area, DialogState& state, const SpreadsheetUi& ui);

// The window's width in points by kind.
double dialog_width(std::string_view kind);
// The id of a kind's window (its layer's id too).
toolkit::Id dialog_window_id(std::string_view kind);

// What follows a frame: kept, closed (back to its `chained` dialog), or
// behind the dialog the frame opened.
void finish_dialog_frame(SpreadsheetUi& ui, DialogState state, bool keep_open);
// The web addresses widgets asked to open so far this frame, handed to the
// host's link opener (which checks them) instead of the toolkit's backend;
// left alone without one.
void hand_links_to_host(SpreadsheetUi& ui, toolkit::Context& ctx);
// OK pressed from outside the window (the control channel): the apply step
// and the close protocol.
void confirm_open_dialog(SpreadsheetUi& ui);

// The open dialog as the control channel shows it (passwords masked) and
// the centre of a widget of its window in the last frame, by name (the
// `index`-th of that name, from 0) and, when given, role ("combo_box", as
// the inspection names roles).
Json dialog_inspection(const DialogState& state, const toolkit::Context& ctx);
std::optional<toolkit::Point> dialog_widget_center(const DialogState& state, const toolkit::Context& ctx,
                                                   std::string_view name, std::size_t index = 0,
                                                   std::string_view role = {});

// The height of a row of buttons laid out from the right.
inline constexpr double kDialogButtonRowHeight = 26;

// Text and button helpers the bodies share.
std::string dialog_tr(const SpreadsheetUi& ui, std::string_view key);
// A label that can be chosen: a frameless button shown selected.
toolkit::Response selectable_label(toolkit::Ui& area, bool selected, const std::string& text);
// A page's tab in a dialog's row of pages: drawn as a selectable label,
// named a tab (role "tab"), so that it is told apart from a button of the
// same name ("Replace").
toolkit::Response dialog_page_tab(toolkit::Ui& area, bool selected, const std::string& text);
// A row of a list: its text from the left, at least `min_size`, filled
// while selected or hovered.
toolkit::Response list_row(toolkit::Ui& area, bool selected, const std::string& text, toolkit::Size min_size);

}  // namespace kg::sheet::ui
