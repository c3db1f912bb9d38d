// What the File view's pages share: the frame's requests (a page switch and
// a close, applied after the whole view is drawn), the muted note, the
// section heading and the 96 x 88 option tile.
#pragma once

#include <cstdint>
#include <string>

#include "components/ui-desktop/icons/vector_icons.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

struct FileViewRequests {
    bool close = false;
    std::optional<int> page;
};

std::string file_view_tr(const SpreadsheetUi& ui, std::string_view key);
void file_view_note(toolkit::Ui& area, const SpreadsheetUi& ui, std::string_view key);
void file_view_section_heading(toolkit::Ui& area, const SpreadsheetUi& ui, std::string_view key);
toolkit::Response file_view_option_tile(toolkit::Ui& area, const UiPalette& p, IconKind icon, const std::string& title,
                                        bool enabled = true);
toolkit::Color scaled_alpha(toolkit::Color c, double factor);
// A text button in the accent colour, without a face.
toolkit::Response file_view_link(toolkit::Ui& area, const std::string& text);

void file_view_home_page(SpreadsheetUi& ui, toolkit::Ui& area, FileViewState& state, FileViewRequests& requests);
void file_view_new_page(SpreadsheetUi& ui, toolkit::Ui& area, FileViewRequests& requests);
void file_view_open_page(SpreadsheetUi& ui, toolkit::Ui& area, FileViewState& state, FileViewRequests& requests);
void file_view_info_page(SpreadsheetUi& ui, toolkit::Ui& area, FileViewState& state);
void file_view_save_as_page(SpreadsheetUi& ui, toolkit::Ui& area, FileViewState& state, FileViewRequests& requests);
void file_view_export_page(SpreadsheetUi& ui, toolkit::Ui& area, FileViewRequests& requests);
void file_view_print_page(SpreadsheetUi& ui, toolkit::Ui& area, FileViewState& state, FileViewRequests& requests);
void file_view_options_page(SpreadsheetUi& ui, toolkit::Ui& area);

}  // namespace kg::sheet::ui
