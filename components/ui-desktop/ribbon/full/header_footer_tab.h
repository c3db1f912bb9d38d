// The contextual Header & Footer tab, shown while a header or footer is
// edited on the page layout view: the Header and Footer preset menus, the
// field buttons, Go to Header and Go to Footer, and the first-page and
// odd/even options of the edited sheet. Empty while nothing is edited.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "components/ui-desktop/page_view/layout/page_view_state.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// The seven ready-made texts of the preset menus: the label shown and the
// code stored ("(none)" is the empty text).
struct HeaderFooterPreset {
    std::string label;
    std::string code;
};
std::array<HeaderFooterPreset, 7> header_footer_presets(std::string_view sheet_name, std::string_view document);

// A preset chosen: the edit is dropped and the preset stored for its
// variant and kind.
void apply_header_footer_preset(SpreadsheetUi& ui, HeaderFooterVariant variant, HeaderFooterKind kind,
                                const std::string& code);

void header_footer_tab(SpreadsheetUi& ui, toolkit::Ui& body);

}  // namespace kg::sheet::ui
