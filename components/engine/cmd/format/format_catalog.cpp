// The format module's commands, in menu order.
#include "components/engine/cmd/format/format_catalog.h"

#include "components/engine/cmd/format/format_commands.h"
#include "components/engine/lib/catalog_rows.h"
#include "components/engine/cmd/format/line_size_commands.h"

namespace kg::sheet {
namespace {

// One row ties a command's id to its label, shortcut (nullptr for none), menu path, argument
// summary and routine. The summary is text for the reader: the routines look up their keys in the
// JSON themselves, so a key renamed in a routine must be renamed here by hand. cmd_home_font_size,
// for example, reads `size` whatever its row says. Ids are repeated in the routines' error
// messages, as with "home.fontSize", and have to match. An empty menu path is allowed, as in
// home.shrinkToFit. Two rows may lead to the same code: home.doubleUnderline ends in the routine
// of home.underline with the style preset.
constexpr CatalogRow kFormatCatalogRows[] = {
    {"home.bold", "Bold", "Cmd+B", "Home|Font", "{range?, on?: bool}", Enabled::OpenWorkbook, true, true, cmd_home_bold},
    {"home.italic", "Italic", "Cmd+I", "Home|Font", "{range?, on?}", Enabled::OpenWorkbook, true, true, cmd_home_italic},
    {"home.underline", "Underline", "Cmd+U", "Home|Font", "{range?, on?, style?: single|double|singleAccounting|doubleAccounting}", Enabled::OpenWorkbook, true, true, cmd_home_underline},
    {"home.doubleUnderline", "Double Underline", nullptr, "Home|Font", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_double_underline},
    {"home.strikethrough", "Strikethrough", "Cmd+Shift+X", "Home|Font", "{range?, on?}", Enabled::OpenWorkbook, true, true, cmd_home_strikethrough},
    {"home.superscript", "Superscript", nullptr, "Home|Font", "{range?, on?}", Enabled::OpenWorkbook, true, true, cmd_home_superscript},
    {"home.subscript", "Subscript", nullptr, "Home|Font", "{range?, on?}", Enabled::OpenWorkbook, true, true, cmd_home_subscript},
    {"home.fontName", "Font", nullptr, "Home|Font", "{range?, name: \"Calibri\"}", Enabled::OpenWorkbook, true, true, cmd_home_font_name},
    {"home.fontSize", "Font Size", nullptr, "Home|Font", "{range?, size: 11}", Enabled::OpenWorkbook, true, true, cmd_home_font_size},
    {"home.increaseFontSize", "Increase Font Size", "Cmd+Shift+>", "Home|Font", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_increase_font_size},
    {"home.decreaseFontSize", "Decrease Font Size", "Cmd+Shift+<", "Home|Font", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_decrease_font_size},
    {"home.fontColor", "Font Color", nullptr, "Home|Font", "{range?, color: \"#C00000\" | \"auto\" | {theme: 4, tint: -0.25}}", Enabled::OpenWorkbook, true, true, cmd_home_font_color},
    {"home.fillColor", "Fill Color", nullptr, "Home|Font", "{range?, color: \"#FFFF00\" | \"none\" | {theme, tint}}", Enabled::OpenWorkbook, true, true, cmd_home_fill_color},
    {"home.borders", "Borders", nullptr, "Home|Font", "{range?, preset: bottom|top|left|right|none|all|outside|thickOutside|thickBottom|doubleBottom|topBottom|topThickBottom|topDoubleBottom|insideHorizontal|insideVertical|inside|diagonalDown|diagonalUp, style?: thin|medium|thick|dashed|dotted|double|hair…, color?}", Enabled::OpenWorkbook, true, true, cmd_home_borders},
    {"home.formatCells", "Format Cells…", "Cmd+1", "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{range?, style: {font?, fill?, borders?, align?, numFmt?, protection?}} (partial Style JSON merged in)", Enabled::OpenWorkbook, true, true, cmd_home_format_cells},
    {"home.alignLeft", "Align Left", "Cmd+L", "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_align_left},
    {"home.alignCenter", "Center", "Cmd+E", "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_align_center},
    {"home.alignRight", "Align Right", nullptr, "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_align_right},
    {"home.justify", "Justify", nullptr, "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_justify},
    {"home.alignTop", "Top Align", nullptr, "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_align_top},
    {"home.alignMiddle", "Middle Align", nullptr, "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_align_middle},
    {"home.alignBottom", "Bottom Align", nullptr, "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_align_bottom},
    {"home.wrapText", "Wrap Text", nullptr, "Home|Alignment", "{range?, on?}", Enabled::OpenWorkbook, true, true, cmd_home_wrap_text},
    {"home.shrinkToFit", "Shrink to Fit", nullptr, "", "{range?, on?}", Enabled::OpenWorkbook, true, true, cmd_home_shrink_to_fit},
    {"home.increaseIndent", "Increase Indent", "Ctrl+Alt+Tab", "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_increase_indent},
    {"home.decreaseIndent", "Decrease Indent", "Ctrl+Alt+Shift+Tab", "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_decrease_indent},
    {"home.orientation", "Orientation", nullptr, "Home|Alignment", "{range?, angle: -90..90 | \"vertical\" | \"counterclockwise\" | \"clockwise\" | \"up\" | \"down\" | 0}", Enabled::OpenWorkbook, true, true, cmd_home_orientation},
    {"home.mergeCenter", "Merge & Center", nullptr, "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_merge_center},
    {"home.mergeAcross", "Merge Across", nullptr, "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_merge_across},
    {"home.mergeCells", "Merge Cells", nullptr, "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_merge_cells},
    {"home.unmergeCells", "Unmerge Cells", nullptr, "Home|Alignment", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_unmerge_cells},
    {"home.numberFormat", "Number Format", nullptr, "Home|Number", "{range?, format: \"General\"|\"Number\"|\"Currency\"|\"Accounting\"|\"Short Date\"|\"Long Date\"|\"Time\"|\"Percentage\"|\"Fraction\"|\"Scientific\"|\"Text\" | code: \"0.00\"}", Enabled::OpenWorkbook, true, true, cmd_home_number_format},
    {"home.accounting", "Accounting Number Format", nullptr, "Home|Number", "{range?, symbol?: \"$\"}", Enabled::OpenWorkbook, true, true, cmd_home_accounting},
    {"home.percent", "Percent Style", "Ctrl+Shift+%", "Home|Number", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_percent},
    {"home.comma", "Comma Style", nullptr, "Home|Number", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_comma},
    {"home.increaseDecimal", "Increase Decimal", nullptr, "Home|Number", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_increase_decimal},
    {"home.decreaseDecimal", "Decrease Decimal", nullptr, "Home|Number", "{range?}", Enabled::OpenWorkbook, true, true, cmd_home_decrease_decimal},
    {"home.cellStyle", "Cell Styles", nullptr, "Home|Styles", "{range?, name: \"Good\"|\"Bad\"|\"Neutral\"|\"Heading 1\"|\"Title\"|\"Total\"|\"Accent1\"…|\"Normal\"}", Enabled::OpenWorkbook, true, true, cmd_home_cell_style},
    {"home.rowHeight", "Row Height…", nullptr, "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{rows?: \"2:5\" | \"2:2,4:5\", height: 20 (points on screen)}", Enabled::OpenWorkbook, true, true, cmd_home_row_height},
    {"home.columnWidth", "Column Width…", nullptr, "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{cols?: \"B:D\" | \"B:B,D:F\", width: 64 (points) | chars: 8.43}", Enabled::OpenWorkbook, true, true, cmd_home_column_width},
    {"home.autofitRowHeight", "AutoFit Row Height", nullptr, "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{rows?}", Enabled::OpenWorkbook, true, true, cmd_home_autofit_row_height},
    {"home.autofitColumnWidth", "AutoFit Column Width", nullptr, "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{cols?}", Enabled::OpenWorkbook, true, true, cmd_home_autofit_column_width},
    {"home.defaultWidth", "Default Width…", nullptr, "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{width: 64}", Enabled::OpenWorkbook, true, true, cmd_home_default_width},
    {"home.hideRows", "Hide Rows", "Cmd+9", "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{rows?}", Enabled::OpenWorkbook, true, true, cmd_home_hide_rows},
    {"home.hideColumns", "Hide Columns", "Cmd+0", "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{cols?}", Enabled::OpenWorkbook, true, true, cmd_home_hide_columns},
    {"home.unhideRows", "Unhide Rows", "Cmd+Shift+9", "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{rows?}", Enabled::OpenWorkbook, true, true, cmd_home_unhide_rows},
    {"home.unhideColumns", "Unhide Columns", "Cmd+Shift+0", "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{cols?}", Enabled::OpenWorkbook, true, true, cmd_home_unhide_columns},
    {"home.lockCell", "Lock Cell", nullptr, "Home|Cells|Format|Home|Cells|Format|Hide & Unhide", "{range?, on?}", Enabled::OpenWorkbook, true, true, cmd_home_lock_cell},
};

}  // namespace

// The array takes its length from its rows, so a new command needs only its declaration in one of
// the two command headers and a row at its place in the order; there is no count to keep in step.
// The table is constant and holds no state of the engine: a routine gets the engine and its
// arguments only when it is called.
std::vector<CommandSpec> format_command_catalog() { return specs_from_rows(kFormatCatalogRows); }

}  // namespace kg::sheet
