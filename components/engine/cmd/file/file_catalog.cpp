// The file module's commands, in menu order.
#include "components/engine/cmd/file/file_catalog.h"

#include "components/engine/cmd/file/file_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Ties each file command id, and `window.activate`, to its handler, along with the title,
// shortcut, menu path, argument text and enabling condition. `file_command_catalog` turns these
// rows into the specs it returns. Rows marked `Enabled::Always` can be used with no workbook open;
// `cmd_file_options`, for example, then answers a null calculation. Save As carries
// `InnerSteps::Folded` because its handler runs `file.save` through `execute_command`, and that
// inner run belongs to the one command the user gave.
constexpr CatalogRow kFileCatalogRows[] = {
    {"file.new", "New Workbook", "Cmd+N", "File", "{sample?: \"budget\"|\"sales\"|\"grades\"}", Enabled::Always, true, false, cmd_file_new},
    {"file.open", "Open…", "Cmd+O", "File", "{path} | {name, base64}, plus {password} for a password-protected workbook and {csvAsText?: bool} to keep every csv/tsv/txt field as text, with no number or date conversion (xlsx, xlsm, xlsb and ods data import, csv, tsv, txt, json; an Excel 97-2003 .xls workbook is refused)", Enabled::Always, true, false, cmd_file_open},
    {"file.save", "Save", "Cmd+S", "File", "{path?, copy?} (xlsx by default; .csv/.tsv/.json/.html/.pdf by extension; copy: true writes a copy and the document keeps its own file)", Enabled::OpenWorkbook, true, false, cmd_file_save, InnerSteps::Folded},
    {"file.saveAs", "Save As…", "Cmd+Shift+S", "File", "{path} (.xlsx, .csv, .tsv, .json, .html, or .pdf: a PDF of the active sheet)", Enabled::OpenWorkbook, true, false, cmd_file_save_as, InnerSteps::Folded},
    {"file.saveBytes", "Encode Workbook", nullptr, "", "{format?: xlsx|csv|tsv|json|html} → {base64}", Enabled::OpenWorkbook, false, false, cmd_file_save_bytes},
    {"file.close", "Close", "Cmd+W", "File", "{force?: bool}", Enabled::OpenWorkbook, true, false, cmd_file_close},
    {"file.exportCsv", "Export as CSV", nullptr, "File|Export", "{path, sheet?}", Enabled::OpenWorkbook, true, false, cmd_file_export_csv},
    {"file.exportHtml", "Save as Web Page", nullptr, "File|Export", "{path}", Enabled::OpenWorkbook, true, false, cmd_file_export_html},
    {"file.properties", "Properties", nullptr, "File", "{title?, subject?, author?, company?, keywords?, description?}", Enabled::OpenWorkbook, true, true, cmd_file_properties},
    {"file.options", "Options", nullptr, "File", "{} → {calculation: {mode, iterative, maxIterations, maxChange}} for the active workbook (the interface opens File › Options; change settings with their own commands, e.g. formulas.calculationOptions, view.theme, app.language.set)", Enabled::Always, false, false, cmd_file_options},
    {"window.activate", "Switch Window", nullptr, "Window", "{index}", Enabled::OpenWorkbook, true, false, cmd_window_activate},
};

}  // namespace

// The table is private to this source, so a command added to it reaches callers through here. Rows
// are filled by position: the texts, the two flags and the handler must keep their order, with
// nullptr where there is no shortcut and an empty text where there is no menu.
std::vector<CommandSpec> file_command_catalog() { return specs_from_rows(kFileCatalogRows); }

}  // namespace kg::sheet
