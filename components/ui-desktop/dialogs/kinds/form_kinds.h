// The generic forms (cells, rows, columns, sheets, page, links, comments,
// names, charts, analysis, protection): their rows, title, command and
// initial values. Used by `build_dialog_state`.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {

std::optional<DialogState> build_form_dialog(SpreadsheetUi& ui, const std::string& kind, const Json& args);

}  // namespace kg::sheet::ui
