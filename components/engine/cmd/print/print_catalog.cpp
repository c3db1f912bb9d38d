// The print module's commands, in menu order.
#include "components/engine/cmd/print/print_catalog.h"

#include "components/engine/cmd/print/print_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// A row's id must stay the same text as the id its handler reports errors under, which
// print_commands.cpp spells out again for itself. The argument text is the only place here that
// tells a caller the keys, and nothing ties it to the keys the handlers read, so a key added or
// renamed there has to be changed here by hand. The shortcut is a null pointer where a command has
// none, and the menu path separates its levels with a bar.
constexpr CatalogRow kPrintCatalogRows[] = {
    {"file.exportPdf", "Export as PDF", nullptr, "File|Export", "{path?, sheets?: active|all, range?: \"A1:F40\" (active sheet), fitToPage?: bool} → {pages, bytes, path} or {pages, bytes, base64} when no path. Honours each sheet's Page Setup.", Enabled::OpenWorkbook, true, false, cmd_file_export_pdf},
    {"file.print", "Print…", "Cmd+P", "File", "{path?, sheets?: active|all, range?, fitToPage?: bool} → {pages, bytes, base64} — the PDF the UI hands to the system print dialog", Enabled::OpenWorkbook, true, false, cmd_file_print},
    {"file.printPreview", "Print Preview", nullptr, "File", "{page? (1-based), drawing? (with page), sheets?: active|all, range?, fitToPage?} → {pages, pageList: [{page, sheet, range, rows, columns, scale, paper, orientation, width, height}]} or {pages, page, drawing?: {width, height, calls: [{op, ...}]}}", Enabled::OpenWorkbook, false, false, cmd_file_print_preview},
    {"pageLayout.pageSetup", "Page Setup…", nullptr, "Page Layout|Page Setup", "{sheet?, orientation?: portrait|landscape, paper?: Letter|Legal|A4|A3|A5|Tabloid|Executive|Ledger|B5, margins?: {left,right,top,bottom,header,footer} (inches; also accepted as top-level keys), scale?: 10..400, fitWidth?, fitHeight? (pages; 0 = automatic), fitToPage?: bool, centerH?, centerV?, gridlines?, headings?, header?: \"&L&A&RPage &P of &N\", footer?, printArea?: \"A1:F50\" (\"\" clears), titleRows?: \"1:2\", titleCols?: \"A:A\", rowBreaks?: [46, 91], colBreaks?: [\"K\"], firstPageNumber?: 2 (null or \"auto\" numbers on from the sheet before)} → the sheet's print settings", Enabled::OpenWorkbook, true, true, cmd_page_layout_page_setup},
};

}  // namespace

// Builds a fresh vector on each call; the rows themselves are constants.
std::vector<CommandSpec> print_command_catalog() { return specs_from_rows(kPrintCatalogRows); }

}  // namespace kg::sheet
