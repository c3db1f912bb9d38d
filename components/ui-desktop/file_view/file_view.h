// The File view: a navigation column on the left and one of eight pages
// (Home, New, Open, Info, Save As, Print, Export, Options) in a scrolling
// area beside it, drawn instead of the ribbon, bars and grid while the
// window's `file_view` state is present.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {

void show_file_view(SpreadsheetUi& ui, toolkit::Context& ctx);

// "Just now", "{n} min ago" … "{n} years ago" for a file modified at
// `modified` seconds since 1970, seen at `now_ms`.
std::string relative_time_text(double modified, double now_ms, UiLanguage language);
// The key translated, each "{n}" replaced by n floored (negative and NaN
// give 0, values past the range the largest).
std::string translate_count(UiLanguage language, std::string_view key, double n);
// The suggested file name of an export: the active workbook's name's stem
// ("Book1" when there is none) and the type.
std::string export_file_name(const SpreadsheetUi& ui, const std::string& type);
// Exports the active workbook as csv, html or pdf through the host's save
// picker; true when a file was written.
bool export_html_or_pdf(SpreadsheetUi& ui, const std::string& type);
// The length of the template tile's bar i (1..6) of template k, in tenths
// of the bar row: (3k + i (7k + 14)) mod 10.
int template_bar_tenths(int template_index, int bar);

}  // namespace kg::sheet::ui
