// The file types of the window's Open, Save and picture dialogs: one list
// for the desktop's dialogs (the program hands them to its file dialogs)
// and the window's own chooser alike.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/core/file_chooser.h"

namespace kg::sheet::ui {

// "Spreadsheets" (every kind the window opens), "Excel Workbook", "Excel
// 97-2003 Workbook (import)", "Excel Binary Workbook (data import)",
// "OpenDocument Spreadsheet (data import)", "CSV".
std::vector<toolkit::FileChooserFilter> workbook_open_types();
// "Pictures (PNG, JPEG)".
std::vector<toolkit::FileChooserFilter> picture_types();
// The four types a workbook is saved as ("Excel Workbook (.xlsx)", "CSV
// UTF-8 (.csv)", "Web Page (.html)", "PDF (.pdf)"), the one of `extension`
// first, then the others in that order.
std::vector<toolkit::FileChooserFilter> save_types(std::string_view extension);

}  // namespace kg::sheet::ui
