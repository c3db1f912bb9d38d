// The insert module's commands, in menu order.
#include "components/engine/cmd/insert/insert_catalog.h"

#include "components/engine/cmd/insert/cond_format_commands.h"
#include "components/engine/cmd/insert/insert_commands.h"
#include "components/engine/cmd/insert/links/link_commands.h"
#include "components/engine/cmd/insert/notes/note_commands.h"
#include "components/engine/cmd/insert/objects/object_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// A row whose help text holds an address ("https://…") puts its handler on a
// line of its own: tools that read the code line by line, cutting each line
// at "//", still see which routine the row names.
constexpr CatalogRow kInsertCatalogRows[] = {
    {"insert.table", "Table", "Cmd+T", "Insert|Tables", "{range?, header?: true, style?: \"TableStyleMedium2\", name?}", Enabled::OpenWorkbook, true, true, cmd_insert_table},
    {"home.formatAsTable", "Format as Table", nullptr, "Home|Styles", "{range?, style: \"TableStyleMedium2\", header?}", Enabled::OpenWorkbook, true, true, cmd_insert_table},
    {"table.totalRow", "Total Row", nullptr, "Table|Table Style Options", "{table?, on?: bool}", Enabled::OpenWorkbook, true, true, cmd_table_total_row},
    {"table.bandedRows", "Banded Rows", nullptr, "Table|Table Style Options", "{table?, on?}", Enabled::OpenWorkbook, true, true, cmd_table_banded_rows},
    {"table.bandedColumns", "Banded Columns", nullptr, "Table|Table Style Options", "{table?, on?}", Enabled::OpenWorkbook, true, true, cmd_table_banded_columns},
    {"table.headerRow", "Header Row", nullptr, "Table|Table Style Options", "{table?, on?}", Enabled::OpenWorkbook, true, true, cmd_table_header_row},
    {"table.firstColumn", "First Column", nullptr, "Table|Table Style Options", "{table?, on?}", Enabled::OpenWorkbook, true, true, cmd_table_first_column},
    {"table.lastColumn", "Last Column", nullptr, "Table|Table Style Options", "{table?, on?}", Enabled::OpenWorkbook, true, true, cmd_table_last_column},
    {"table.style", "Table Styles", nullptr, "Table|Table Styles", "{table?, style}", Enabled::OpenWorkbook, true, true, cmd_table_style},
    {"table.rename", "Table Name", nullptr, "Table|Properties", "{table?, name}", Enabled::OpenWorkbook, true, true, cmd_table_rename},
    {"table.convertToRange", "Convert to Range", nullptr, "Table|Tools", "{table?}", Enabled::OpenWorkbook, true, true, cmd_table_convert_to_range},
    {"table.totalFunction", "Totals Function", nullptr, "", "{table?, column: \"Sales\", function: sum|average|count|countNums|max|min|stdDev|var|none}", Enabled::OpenWorkbook, true, true, cmd_table_total_function},
    {"insert.chart", "Insert Chart", nullptr, "Insert|Charts", "{range?, type?: column|bar|line|pie|doughnut|area|scatter|bubble|radar|combo|histogram|waterfall|funnel|treemap|sunburst|boxWhisker|stock, subtype?: clustered|stacked|stacked100|markers, title?, at?: \"H2\", width?, height?}", Enabled::OpenWorkbook, true, true, cmd_insert_chart},
    {"insert.recommendedCharts", "Recommended Charts", nullptr, "Insert|Charts", "{range?, type?, subtype?} (no type: the first of insert.chartRecommendations; the ribbon button opens the dialog)", Enabled::OpenWorkbook, true, true, cmd_insert_recommended_charts},
    {"insert.chartRecommendations", "Chart Recommendations", nullptr, "", "{range?} → [{type, subtype, label}] chart types that suit the data's shape, best first", Enabled::OpenWorkbook, false, false, cmd_insert_chart_recommendations},
    {"chart.set", "Chart Properties", nullptr, "Chart Design", "{chart?: id, type?, title?, legend?: none|bottom|top|left|right, dataLabels?, gridlines?, style?, xTitle?, yTitle?, at?, width?, height?, dx?, dy?}", Enabled::OpenWorkbook, true, true, cmd_chart_set},
    {"chart.switchRowColumn", "Switch Row/Column", nullptr, "Chart Design|Data", "{chart?}", Enabled::OpenWorkbook, true, true, cmd_chart_switch_row_column},
    {"chart.delete", "Delete Chart", nullptr, "", "{chart?}", Enabled::OpenWorkbook, true, true, cmd_chart_delete},
    {"insert.sparkline", "Sparklines", nullptr, "Insert|Sparklines", "{range: \"B2:M2\", location: \"N2\", type?: line|column|winLoss, markers?}", Enabled::OpenWorkbook, true, true, cmd_insert_sparkline},
    {"insert.picture", "Picture", nullptr, "Insert|Illustrations", "{path? | base64?: \"...\", mime?, at?: \"B2\", width?, height?, alt?, mode?: moveOnly|moveAndSize|absolute, placement?: cell|overCells}", Enabled::OpenWorkbook, true, true, cmd_insert_picture},
    {"insert.shape", "Shapes", nullptr, "Insert|Illustrations", "{kind: rectangle|roundedRectangle|ellipse|triangle|line|arrow|textBox, at?, width?, height?, text?, fill?, line?}", Enabled::OpenWorkbook, true, true, cmd_insert_shape},
    {"insert.icons", "Icons", nullptr, "Insert|Illustrations", "{name: chart|table|sum|filter|lock|comment|picture|book|folder|search|calc|check|… , at?, size?: 48, color?: hex}", Enabled::OpenWorkbook, true, true, cmd_insert_icons},
    {"insert.textBox", "Text Box", nullptr, "Insert|Text", "{at?, width?, height?, text?}", Enabled::OpenWorkbook, true, true, cmd_insert_text_box},
    {"shape.setText", "Edit Text Box", nullptr, "", "{id: textBox id, text: string}", Enabled::OpenWorkbook, true, true, cmd_shape_set_text},
    {"object.delete", "Delete Object", nullptr, "", "{kind: chart|image|shape, id}", Enabled::OpenWorkbook, true, true, cmd_object_delete},
    {"object.move", "Move Object", nullptr, "", "{kind: chart|image|shape, id, at?: \"C3\", dx?, dy?, width?, height?}", Enabled::OpenWorkbook, true, true, cmd_object_move},
    {"object.setAnchorMode", "Object Properties", nullptr, "", "{kind: chart|image|shape, id, mode: moveAndSize|moveOnly|absolute}", Enabled::OpenWorkbook, true, true, cmd_object_set_anchor_mode},
    {"insert.link", "Link", "Cmd+K", "Insert|Links", "{cell?, target: \"https://…\" | \"Book.xlsx\" | \"Sheet2!A1\" | \"mailto:…\", text?, tooltip?, remove?: bool}", Enabled::OpenWorkbook, true, true,
     cmd_insert_link},
    {"link.open", "Open Hyperlink", nullptr, "", "{url?: \"https://…\" | \"mailto:…\" | \"Sheet2!A1\", cell?} (default: the cell's link); only http, https and mailto are opened, any other scheme is an error; the UI asks before opening", Enabled::OpenWorkbook, true, true,
     cmd_link_open, InnerSteps::Folded},
    {"review.newNote", "New Note", "Shift+F2", "Review|Notes", "{cell?, text, author?}", Enabled::OpenWorkbook, true, true, cmd_review_new_note},
    {"review.newComment", "New Comment", "Cmd+Shift+F2", "Review|Comments", "{cell?, text, author?}", Enabled::OpenWorkbook, true, true, cmd_review_new_comment},
    {"review.replyComment", "Reply", nullptr, "", "{cell?, text, author?}", Enabled::OpenWorkbook, true, true, cmd_review_reply_comment},
    {"review.resolveComment", "Resolve Thread", nullptr, "", "{cell?, resolved?: true}", Enabled::OpenWorkbook, true, true, cmd_review_resolve_comment},
    {"review.deleteComment", "Delete Comment", nullptr, "Review|Comments", "{cell?}", Enabled::OpenWorkbook, true, true, cmd_review_delete_comment},
    {"review.showNote", "Show/Hide Note", nullptr, "Review|Notes", "{cell?}", Enabled::OpenWorkbook, true, true, cmd_review_show_note},
    {"insert.symbol", "Symbol", nullptr, "Insert|Symbols", "{char: \"€\"} (inserted at the end of the active cell's text)", Enabled::OpenWorkbook, true, true, cmd_insert_symbol, InnerSteps::Folded},
    {"home.conditionalFormat", "Conditional Formatting", nullptr, "Home|Styles", "{range?, rule: {type: cellIs|expression|containsText|beginsWith|endsWith|blanks|noBlanks|errors|noErrors|duplicate|unique|top10|aboveAverage|timePeriod|colorScale|dataBar|iconSet, operator?, value?, value2?, formula?, text?, rank?, bottom?, percent?, below?, period?, colors?: [..], color?, set?, style?: {font..fill..}|preset: lightRedFill|redText|yellowFill|greenFill|redBorder|lightRedFillDarkRedText…}}", Enabled::OpenWorkbook, true, true, cmd_home_conditional_format},
    {"home.clearRules", "Clear Rules", nullptr, "Home|Styles|Conditional Formatting", "{range?|sheet: true}", Enabled::OpenWorkbook, true, true, cmd_home_clear_rules},
    {"home.manageRules", "Manage Rules…", nullptr, "Home|Styles|Conditional Formatting", "{delete?: index, moveUp?: index, moveDown?: index}", Enabled::OpenWorkbook, true, true, cmd_home_manage_rules},
};

}  // namespace

// The order of the rows is the order of the result, and each row names its routine directly, so a
// new command needs a row here and a declaration in one of the included headers. insert.table and
// home.formatAsTable share cmd_insert_table, which receives just the engine and the arguments:
// neither parameter names the row it was called for, so a change to it affects both commands. The
// two rows marked InnerSteps::Folded, link.open and insert.symbol, have routines that finish by
// running another command by name, edit.goTo or cell.set. An empty menu path, as on
// table.totalFunction, still yields a command.
std::vector<CommandSpec> insert_command_catalog() { return specs_from_rows(kInsertCatalogRows); }

}  // namespace kg::sheet
