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

struct BackstageRequests {
    bool close = false;
    std::optional<int> page;
};

std::string backstage_tr(const SpreadsheetUi& ui, std::string_view key);
void backstage_note(toolkit::Ui& area, const SpreadsheetUi& ui, std::string_view key);
void backstage_section_heading(toolkit::Ui& area, const SpreadsheetUi& ui, std::string_view key);
toolkit::Response backstage_option_tile(toolkit::Ui& area, const UiPalette& p, IconKind icon, const std::string& title,
                                        bool enabled = true);
toolkit::Color scaled_alpha(toolkit::Color c, double factor);
// A text button in the accent colour, without a face.
toolkit::Response backstage_link(toolkit::Ui& area, const std::string& text);

void backstage_home_page(SpreadsheetUi& ui, toolkit::Ui& area, BackstageState& state, BackstageRequests& requests);
void backstage_new_page(SpreadsheetUi& ui, toolkit::Ui& area, BackstageRequests& requests);
void backstage_open_page(SpreadsheetUi& ui, toolkit::Ui& area, BackstageState& state, BackstageRequests& requests);
void backstage_info_page(SpreadsheetUi& ui, toolkit::Ui& area, BackstageState& state);
void backstage_save_as_page(SpreadsheetUi& ui, toolkit::Ui& area, BackstageState& state, BackstageRequests& requests);
void backstage_export_page(SpreadsheetUi& ui, toolkit::Ui& area, BackstageRequests& requests);
void backstage_print_page(SpreadsheetUi& ui, toolkit::Ui& area, BackstageState& state, BackstageRequests& requests);
void backstage_options_page(SpreadsheetUi& ui, toolkit::Ui& area);

}  // namespace kg::sheet::ui
