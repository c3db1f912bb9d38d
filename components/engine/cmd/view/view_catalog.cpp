// The view module's commands, in menu order.
#include "components/engine/cmd/view/view_catalog.h"

#include "components/engine/cmd/view/view_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Each row is filled by position: id, label, a null slot, menu path, argument hint, availability,
// two flags and the handler, so a new row must keep that order. The hint is only text, and the
// handlers do their own parsing: `view.zoom` shows 10..400, yet a percent of 5 is raised to 10,
// not refused. The formula bar row is the only one marked `Enabled::Always`, because its handler
// touches the engine's preferences and needs no open workbook. The theme names repeat those in
// `kViewThemePresets`, so a preset added there needs its name added here too.
constexpr CatalogRow kViewCatalogRows[] = {
    {"view.freezePanes", "Freeze Panes", nullptr, "View|Window|Freeze Panes", "{cell?: \"B2\" (rows above and columns left of it freeze)}", Enabled::OpenWorkbook, true, true, cmd_view_freeze_panes},
    {"view.freezeTopRow", "Freeze Top Row", nullptr, "View|Window|Freeze Panes", "{}", Enabled::OpenWorkbook, true, true, cmd_view_freeze_top_row},
    {"view.freezeFirstColumn", "Freeze First Column", nullptr, "View|Window|Freeze Panes", "{}", Enabled::OpenWorkbook, true, true, cmd_view_freeze_first_column},
    {"view.unfreezePanes", "Unfreeze Panes", nullptr, "View|Window|Freeze Panes", "{}", Enabled::OpenWorkbook, true, true, cmd_view_unfreeze_panes},
    {"view.gridlines", "Gridlines", nullptr, "View|Show", "{on?}", Enabled::OpenWorkbook, true, true, cmd_view_gridlines},
    {"view.headings", "Headings", nullptr, "View|Show", "{on?}", Enabled::OpenWorkbook, true, true, cmd_view_headings},
    {"view.showZeros", "Show Zeros", nullptr, "", "{on?}", Enabled::OpenWorkbook, true, true, cmd_view_show_zeros},
    {"view.rightToLeft", "Sheet Right-to-Left", nullptr, "Page Layout|Sheet Options", "{on?}", Enabled::OpenWorkbook, true, true, cmd_view_right_to_left},
    {"view.zoom", "Zoom", nullptr, "View|Zoom", "{percent: 10..400}", Enabled::OpenWorkbook, true, true, cmd_view_zoom},
    {"view.zoom100", "100%", nullptr, "View|Zoom", "{}", Enabled::OpenWorkbook, true, true, cmd_view_zoom100},
    {"view.formulaBar", "Formula Bar", nullptr, "View|Show", "{on?: bool}", Enabled::Always, false, false, cmd_view_formula_bar},
    {"view.zoomToSelection", "Zoom to Selection", nullptr, "View|Zoom", "{viewWidth?, viewHeight?}", Enabled::OpenWorkbook, true, true, cmd_view_zoom_to_selection},
    {"pageLayout.orientation", "Orientation", nullptr, "Page Layout|Page Setup", "{orientation: portrait|landscape}", Enabled::OpenWorkbook, true, true, cmd_page_layout_orientation},
    {"pageLayout.size", "Size", nullptr, "Page Layout|Page Setup", "{paper: Letter|Legal|A4|A3|A5|Tabloid|Executive}", Enabled::OpenWorkbook, true, true, cmd_page_layout_size},
    {"pageLayout.margins", "Margins", nullptr, "Page Layout|Page Setup", "{preset?: normal|wide|narrow, left?, right?, top?, bottom?, header?, footer? (inches)}", Enabled::OpenWorkbook, true, true, cmd_page_layout_margins},
    {"pageLayout.printArea", "Set Print Area", nullptr, "Page Layout|Page Setup|Print Area", "{range?, clear?: bool}", Enabled::OpenWorkbook, true, true, cmd_page_layout_print_area},
    {"pageLayout.printTitles", "Print Titles", nullptr, "Page Layout|Page Setup", "{rows?: \"1:1\", cols?: \"A:A\"}", Enabled::OpenWorkbook, true, true, cmd_page_layout_print_titles},
    {"pageLayout.scaleToFit", "Scale to Fit", nullptr, "Page Layout|Scale to Fit", "{scale?: 100, width?: pages, height?: pages}", Enabled::OpenWorkbook, true, true, cmd_page_layout_scale_to_fit},
    {"pageLayout.printGridlines", "Print Gridlines", nullptr, "Page Layout|Sheet Options", "{on?}", Enabled::OpenWorkbook, true, true, cmd_page_layout_print_gridlines},
    {"pageLayout.printHeadings", "Print Headings", nullptr, "Page Layout|Sheet Options", "{on?}", Enabled::OpenWorkbook, true, true, cmd_page_layout_print_headings},
    {"pageLayout.breaks", "Breaks", nullptr, "Page Layout|Page Setup", "{insert?: bool, remove?: bool, reset?: bool, cell?}", Enabled::OpenWorkbook, true, true, cmd_page_layout_breaks},
    {"pageLayout.headerFooter", "Header & Footer", nullptr, "Insert|Text", "{sheet?, header?: \"&C&P\", footer?: \"&CPage &P of &N\", differentFirst?: bool, differentOddEven?: bool, firstHeader?, firstFooter?, evenHeader?, evenFooter?} or one section: {sheet?, page?: odd|even|first, part: header|footer, section: left|center|right, text: \"Page &[Page] of &[Pages]\"} (field names or codes) → {header, footer, differentFirst, differentOddEven, firstHeader, firstFooter, evenHeader, evenFooter}", Enabled::OpenWorkbook, true, true, cmd_page_layout_header_footer},
    {"pageLayout.theme", "Themes", nullptr, "Page Layout|Themes", "{name: Forge|Slate|Meadow|Ember|Ocean|Orchid|Graphite, colors?: [12 hex], majorFont?, minorFont?}", Enabled::OpenWorkbook, true, true, cmd_page_layout_theme},
};

}  // namespace

// The table has internal linkage, so other code reaches these commands through this call, which
// builds a fresh vector each time. The texts in the rows are string literals and the handlers
// plain functions, so pointers to them stay valid after the return. To add a command, declare its
// handler in `view_commands.h`, define it in `view_commands.cpp` and put a row in the table at its
// menu position. Three ids, `view.zoom`, `pageLayout.theme` and `pageLayout.headerFooter`, are
// also spelled out in the handlers' error results, so renaming one here means changing it there as
// well.
std::vector<CommandSpec> view_command_catalog() { return specs_from_rows(kViewCatalogRows); }

}  // namespace kg::sheet
