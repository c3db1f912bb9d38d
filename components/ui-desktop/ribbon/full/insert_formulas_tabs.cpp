/*
 * Draws the Insert and Formulas tabs frame by frame and handles their clicks on the spot. Most
 * buttons are rows of data that carry their own command id; the ones whose click needs more than
 * that leave the command out and are handled here. Two helpers use a command's answer:
 * recommended_charts selects the new chart or shows the error, and trace stores arrows in the grid
 * state. insert_tab lays its buttons out directly with separators between them, while formulas_tab
 * hands a list of groups to ribbon_group_row together with the order in which they fold.
 */
#include <cmath>
#include <limits>
#include <string>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"
#include "components/ui-desktop/ribbon/common/tab_menus.h"
#include "components/ui-desktop/ribbon/full/other_tabs.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/ribbon/full/ribbon_groups.h"
#include "components/ui-desktop/ribbon/full/tab_controls.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Response;

// The second and third strings together identify a chart type: Clustered Column and Stacked Column
// are both "column" and differ only in the third. A new row needs a pair that no other row uses.
constexpr ChartTypeEntry kColumnBar[] = {{"Clustered Column", "column", ""},
                                         {"Stacked Column", "column", "stacked"},
                                         {"100% Stacked Column", "column", "stacked100"},
                                         {"Clustered Bar", "bar", ""},
                                         {"Stacked Bar", "bar", "stacked"}};
constexpr ChartTypeEntry kLineArea[] = {{"Line", "line", ""},
                                        {"Line with Markers", "line", "markers"},
                                        {"Stacked Line", "line", "stacked"},
                                        {"Area", "area", ""},
                                        {"Stacked Area", "area", "stacked"}};
constexpr ChartTypeEntry kPie[] = {{"Pie", "pie", ""}, {"Doughnut", "doughnut", ""}};
constexpr ChartTypeEntry kScatter[] = {
    {"Scatter", "scatter", ""}, {"Scatter with Lines", "scatter", "lines"}, {"Bubble", "bubble", ""}};
constexpr ChartTypeEntry kStatistic[] = {{"Histogram", "histogram", ""}, {"Box & Whisker", "boxWhisker", ""}};
constexpr ChartTypeEntry kHierarchy[] = {{"Treemap", "treemap", ""}, {"Sunburst", "sunburst", ""},
                                         {"Waterfall", "waterfall", ""}, {"Funnel", "funnel", ""},
                                         {"Radar", "radar", ""},        {"Stock", "stock", ""},
                                         {"Combo", "combo", ""}};

// insert_tab draws exactly the first six entries, as two rows of three, so there must be at least
// six. A seventh would be returned by chart_families() but get no button on the tab. The kinds
// refer to the constant tables above.
constexpr ChartFamily kFamilies[] = {
    {"Column or Bar", "insert.chart.column", 62, kColumnBar},
    {"Line or Area", "insert.chart.line", 63, kLineArea},
    {"Pie or Doughnut", "insert.chart.pie", 64, kPie},
    {"Scatter or Bubble", "insert.chart.scatter", 65, kScatter},
    {"Statistic", "insert.chart.statistic", 61, kStatistic},
    {"Hierarchy & more", "insert.chart.hierarchy", 93, kHierarchy},
};

// A family's small button: its menu opens on a click or a finished key tip.
void chart_family_button(SpreadsheetUi& ui, toolkit::Ui& row, const ChartFamily& family) {
    // Copied into a string once and used twice, for the badge and for the pending request, so the
    // key tip shown is the one that opens the menu. The button prints no text; the family's label
    // is its tooltip.
    const std::string keytip(family.keytip);
    const Response r = ribbon_small_button(row, static_cast<IconKind>(family.icon), "", std::string(family.label), true);
    command_key_tip(ui, row, r.rect, keytip);
    ribbon_dropdown(row, r, r.clicked(), take_pending(ui, keytip),
                    [&](toolkit::Ui& m) { chart_type_menu(ui, m, family.kinds); });
}

// Uses the variant of the command call that returns the answer. On success the id of the inserted
// chart becomes the selected object; on failure the part of the error text picked out by
// text_after_backtick_colon goes into a message box.
void recommended_charts(SpreadsheetUi& ui) {
    const UiCommandResult answer = run_ui_command_result(ui, "insert.recommendedCharts", Json::object());
    if (answer) ui.selected_object = inserted_chart_id(*answer);
    else ui.message_box = program_message_box(ui, text_after_backtick_colon(answer.error()));
}

// A large button with an arrow whose menu opens on a click, or on a finished
// key tip for `pending` (when given).
Response large_menu(SpreadsheetUi& ui, toolkit::Ui& body, const TabButton& b, const MenuBody& menu,
                    const char* pending = nullptr) {
    // The Response is returned so that the caller can add the badge that suits it: formulas_tab
    // uses command_key_tip for the function categories and step_badges for Calculation Options.
    // Without `pending`, take_pending is not called at all.
    const Response r = ribbon_large_button(body, static_cast<IconKind>(b.icon), b.label, b.tooltip, true);
    ribbon_dropdown(body, r, r.clicked(), pending && take_pending(ui, pending), menu);
    return r;
}

// The label is what the button shows, line break included, while the category is the key given to
// function_category_menu. They can differ: "Date &\nTime" opens "DateTime", and "More\nFunctions"
// opens "Statistical".
struct FunctionCategory {
    const char* label;
    const char* category;
    const char* keytip;
};
constexpr FunctionCategory kCategories[] = {
    {"Financial", "Financial", "formulas.financial"},
    {"Logical", "Logical", "formulas.logical"},
    {"Text", "Text", "formulas.text"},
    {"Date &\nTime", "DateTime", "formulas.dateTime"},
    {"Lookup &\nReference", "Lookup", "formulas.lookup"},
    {"Math &\nTrig", "MathTrig", "formulas.mathTrig"},
    {"More\nFunctions", "Statistical", "formulas.moreFunctions"},
};

// A successful answer is moved into the grid state and replaces the arrows held there, so
// precedents and dependents are not shown together. On an error the arrows stay as they were.
void trace(SpreadsheetUi& ui, const char* id) {
    if (UiCommandResult r = run_ui_command_result(ui, id, Json::object())) ui.grid.trace_arrows = std::move(*r);
}

}  // namespace

// The span refers to a table with static storage, so callers may keep it.
std::span<const ChartFamily> chart_families() { return kFamilies; }


void insert_tab(SpreadsheetUi& ui, toolkit::Ui& body) {
    large_tab_button(ui, body, {60, "PivotTable", "PivotTable", "insert.pivotTable", "insert.pivotTable"});
    large_tab_button(ui, body, {59, "Table", "Table (Ctrl+T)", "insert.table", "insert.table"});
    ribbon_group_separator(body);
    // Pictures names itself by its label, not its tooltip.
    Response pictures = ribbon_large_button(body, static_cast<IconKind>(66), "Pictures", "Insert a picture", true);
    name_button(pictures, toolkit::WidgetType::Button, std::string(translate(ui.ui_state.language, "Pictures")),
                std::string(translate(ui.ui_state.language, "Insert a picture")), true);
    ribbon_dropdown(body, pictures, pictures.clicked(), false, [&](toolkit::Ui& m) { picture_placement_menu(ui, m); });
    // commands_key_tip takes a list of ids, so even a single one is wrapped in an array; being
    // static, it is built once and not on every frame.
    static const std::string kPicture[] = {"insert.picture"};
    commands_key_tip(ui, body, pictures.rect, kPicture);
    ribbon_group_separator(body);
    const Response recommended =
        large_tab_button(ui, body, {61, "Recommended\nCharts", "Recommended Charts", "insert.recommendedCharts"});
    // The button above has no command of its own, because the click needs the command's answer to
    // select the new chart.
    if (recommended.clicked()) recommended_charts(ui);
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 2};
        for (int line = 0; line < 2; ++line)
            col.horizontal([&](toolkit::Ui& row) {
                row.spacing().item_spacing = {2, 0};
                // Turns row and column into an index: row 0 gives 0 to 2, and row 1 gives 3 to 5,
                // so the last button is kFamilies[5].
                for (int i = 0; i < 3; ++i) chart_family_button(ui, row, kFamilies[line * 3 + i]);
            });
    });
    ribbon_group_separator(body);
    large_tab_button(ui, body, {79, "Slicer", "Insert a slicer to filter a table", "", "insert.slicer"});
    ribbon_group_separator(body);
    large_tab_button(ui, body, {74, "Checkbox", "Insert checkboxes in the selected cells", "", "insert.checkbox"});
    ribbon_group_separator(body);
    large_tab_button(ui, body, {68, "Link", "Insert Link (Ctrl+K)", "dialog:insertLink", "dialog:insertLink"});
    // The last field holds the command's arguments as JSON text, not as a Json value, so it has to
    // be valid JSON; the raw string spares escaping the quotes.
    large_tab_button(ui, body,
                     {69, "Comment", "New Comment", "dialog:comment", "dialog:comment", R"({"threaded":true})"});
    ribbon_group_separator(body);
    // The id here serves the key tip; a mouse click calls open_first_page_header directly.
    if (large_tab_button(ui, body, {109, "Header &\nFooter", "Header & Footer", "pageLayout.headerFooter"}).clicked())
        open_first_page_header(ui);
}

void formulas_tab(SpreadsheetUi& ui, toolkit::Ui& body) {
    // kFoldOrder below names these groups by position, from 0 for Function Library to 3 for
    // Calculation, so a group added or moved here needs its index changed there. The lambdas
    // capture by reference and are used only during the ribbon_group_row call.
    const RibbonGroup groups[] = {
        {"Function Library", static_cast<IconKind>(75),
         [&](toolkit::Ui& g) {
             large_tab_button(ui, g,
                              {75, "Insert\nFunction", "Insert Function (Shift+F3)", "dialog:insertFunction", "dialog:insertFunction"});
             // AutoSum draws its arrow but opens no menu: a click sums.
             const Response sum = ribbon_large_button(g, static_cast<IconKind>(37), "AutoSum", "AutoSum", true);
             if (sum.clicked()) run_ui_command(ui, "formulas.autoSum", Json::object());
             command_key_tip(ui, g, sum.rect, "formulas.autoSum");
             for (const FunctionCategory& c : kCategories) {
                 // The same key tip goes to large_menu, where it opens the menu, and to the badge
                 // call below. The label is also passed as the tooltip.
                 const Response r = large_menu(ui, g, {107, c.label, c.label},
                                               [&](toolkit::Ui& m) { function_category_menu(ui, m, c.category); }, c.keytip);
                 command_key_tip(ui, g, r.rect, c.keytip);
             }
         }},
        {"Defined Names", static_cast<IconKind>(76),
         [&](toolkit::Ui& g) {
             large_tab_button(ui, g, {76, "Name\nManager", "Name Manager", "dialog:nameManager", "dialog:nameManager"});
             g.vertical([&](toolkit::Ui& col) {
                 col.spacing().item_spacing = {2, 2};
                 small_tab_button(ui, col, {76, "Define Name", "Define Name", "dialog:defineName", "dialog:defineName"});
                 const Response use = ribbon_small_button(col, static_cast<IconKind>(75), "Use in Formula", "Use in Formula", true);
                 // Passes false for the key-tip request, so this line opens the menu on a click
                 // only; the badge for formulas.pasteName is added separately below.
                 ribbon_dropdown(col, use, use.clicked(), false, [&](toolkit::Ui& m) { use_in_formula_menu(ui, m); });
                 static const std::string kPasteName[] = {"formulas.pasteName"};
                 commands_key_tip(ui, col, use.rect, kPasteName);
                 small_tab_button(ui, col,
                                  {59, "Create from Selection", "Create from Selection", "formulas.createFromSelection",
                                   "formulas.createFromSelection"});
             });
         }},
        {"Formula Auditing", static_cast<IconKind>(77),
         [&](toolkit::Ui& g) {
             g.vertical([&](toolkit::Ui& col) {
                 col.spacing().item_spacing = {2, 2};
                 // The three arrow buttons have neither key tip nor command id. The first two go
                 // through trace to keep the answer, and Remove Arrows just clears the stored
                 // arrows without running a command.
                 if (small_tab_button(ui, col, {77, "Trace Precedents", "Trace Precedents"}).clicked())
                     trace(ui, "formulas.tracePrecedents");
                 if (small_tab_button(ui, col, {77, "Trace Dependents", "Trace Dependents"}).clicked())
                     trace(ui, "formulas.traceDependents");
                 if (small_tab_button(ui, col, {49, "Remove Arrows", "Remove Arrows"}).clicked()) ui.grid.trace_arrows.reset();
             });
             static const TabButton kChecks[] = {
                 {51, "Show Formulas", "Show Formulas (Ctrl+`)", "formulas.showFormulas", "formulas.showFormulas"},
                 {84, "Error Checking", "Error Checking", "dialog:errorChecking", "dialog:errorChecking"},
                 {78, "Evaluate Formula", "Evaluate Formula", "dialog:evaluateFormula", "dialog:evaluateFormula"},
             };
             small_button_column(ui, g, kChecks);
             // Opens the pane by setting task_pane to "watch"; no command is run.
             if (large_tab_button(ui, g, {102, "Watch\nWindow", "Watch Window"}).clicked()) ui.task_pane = "watch";
         }},
        {"Calculation", static_cast<IconKind>(78),
         [&](toolkit::Ui& g) {
             // No `pending` is given, so the key-tip side rests on the step_badges call below.
             const Response calc = large_menu(ui, g, {78, "Calculation\nOptions", "Calculation Options"},
                                              [&](toolkit::Ui& m) { calculation_options_menu(ui, m); });
             step_badges(ui, g, calc, {"formulas.calculationOptions"});
             static const TabButton kCalculate[] = {
                 {78, "Calculate Now", "Calculate Now (F9)", "formulas.calculateNow", "formulas.calculateNow"},
                 {105, "Calculate Sheet", "Calculate Sheet (Shift+F9)", "formulas.calculateSheet", "formulas.calculateSheet"},
             };
             small_button_column(ui, g, kCalculate);
         }},
    };
    // The last groups fold first.
    static constexpr std::size_t kFoldOrder[] = {3, 2, 1, 0};
    ribbon_group_row(ui, body, "Formulas", groups, kFoldOrder);
}

}  // namespace kg::sheet::ui
