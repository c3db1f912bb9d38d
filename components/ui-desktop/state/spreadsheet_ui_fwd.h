// The window's state by name only, for a header that takes `SpreadsheetUi&`
// without the record's includes (its source includes
// `state/spreadsheet_ui.h`).
#pragma once

namespace kg::sheet::ui {

struct SpreadsheetUi;
struct UiHostCallbacks;

}  // namespace kg::sheet::ui
