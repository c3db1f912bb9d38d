// kg-sheet: the spreadsheet engine on the command line, for developers. JSON
// on stdout, errors on stderr, exit 0 on success, 1 on a failed operation, 2
// on a usage error.
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/theme/cell_text_fonts.h"
#include "components/ui-desktop/theme/digit_widths.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "tools/cli/cli.h"
#include "tools/kg-sheet/large_input_memory.h"

int main(int argc, char** argv) {
    kg::cli::restart_with_large_input_memory(argc, argv);
    // Column widths in files are in the book's Normal font's digits, measured
    // with the machine's fonts as the data sheet's window measures them.
    kg::sheet::hand_digit_widths_to_engine();
    // A row fitted to wrapped text holds the lines the window breaks it
    // into, in the window's faces (found at the first measure).
    kg::sheet::hand_cell_text_fonts_to_engine(
        [] { return kg::sheet::ui::build_font_set(kg::sheet::ui::UiLanguage::En, kg::sheet::ui::FontSource{}); },
        "cell", kg::sheet::ui::cell_font_family);
    return kg::cli::run_tool("kg-sheet", argc, argv);
}
