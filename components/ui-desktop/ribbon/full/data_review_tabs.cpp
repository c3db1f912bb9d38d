/*
 * Draws the controls of the Data and Review tabs and, in the same pass, handles their clicks. A
 * plain button is one TabButton row: an icon number, a label, a tooltip, two command ids of which
 * the second is the one a click runs, and sometimes JSON arguments. Buttons that open a menu or
 * keep a pressed look are drawn by hand from their Response instead. Labels and outlines are
 * worked out anew from the engine and the active sheet on each call, so no tab state is kept here.
 */
#include <string>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/ribbon/common/tab_menus.h"
#include "components/ui-desktop/ribbon/full/other_tabs.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/ribbon/full/tab_controls.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Response;

// The bounds test has to come before the index, since active_sheet may lie past the end of the
// list. Having a protection record at all counts as protected, whatever the record holds; with no
// document or workbook the answer is false.
bool active_sheet_protected(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return false;
    return doc->workbook->sheets[doc->workbook->active_sheet]->protection.has_value();
}

}  // namespace

void data_tab(SpreadsheetUi& ui, toolkit::Ui& body) {
    // The two ids may differ: this button carries data.getData but runs dialog:open.
    large_tab_button(ui, body,
                     {108, "Get Data\n(Text/CSV)", "Import a text or CSV file", "data.getData", "dialog:open"});
    ribbon_group_separator(body);
    static const TabButton kSortAz[] = {
        {80, "", "Sort A to Z", "data.sortAscending", "data.sortAscending"},
        {81, "", "Sort Z to A", "data.sortDescending", "data.sortDescending"},
    };
    small_button_column(ui, body, kSortAz);
    large_tab_button(ui, body, {40, "Sort", "Custom Sort", "dialog:sort", "dialog:sort"});
    large_tab_button(ui, body, {79, "Filter", "Filter (Ctrl+Shift+L)", "data.filter", "data.filter"});
    static const TabButton kFilter[] = {
        {39, "Clear", "Clear Filter", "data.clearFilter", "data.clearFilter"},
        {43, "Reapply", "Reapply", "data.reapply", "data.reapply"},
    };
    small_button_column(ui, body, kFilter);
    ribbon_group_separator(body);
    large_tab_button(ui, body,
                     {83, "Text to\nColumns", "Text to Columns", "dialog:textToColumns", "dialog:textToColumns"});
    large_tab_button(ui, body, {38, "Flash\nFill", "Flash Fill (Ctrl+E)", "edit.flashFill", "edit.flashFill"});
    large_tab_button(ui, body,
                     {82, "Remove\nDuplicates", "Remove Duplicates", "dialog:removeDuplicates", "dialog:removeDuplicates"});
    // Data Validation opens a menu rather than running one command, so its Response is kept: the
    // menu hangs from it and step_badges marks it. ribbon_dropdown is called on each pass, with
    // the click as a mere flag, because an open menu must be drawn again in each frame.
    const Response validation = ribbon_large_button(body, static_cast<IconKind>(84), "Data\nValidation", "Data Validation", true);
    ribbon_dropdown(body, validation, validation.clicked(), false, [&](toolkit::Ui& m) { data_validation_menu(ui, m); });
    step_badges(ui, body, validation, {"data.validation", "data.circleInvalid"});
    ribbon_group_separator(body);
    static const TabButton kGroup[] = {
        {85, "Group", "Group", "data.group", "data.group"},
        {86, "Ungroup", "Ungroup", "data.ungroup", "data.ungroup"},
    };
    small_button_column(ui, body, kGroup);
    static const TabButton kDetail[] = {
        {52, "Show Detail", "Show Detail", "", "data.showDetail"},
        {58, "Hide Detail", "Hide Detail", "", "data.hideDetail"},
    };
    small_button_column(ui, body, kDetail);
    ribbon_group_separator(body);
    large_tab_button(ui, body, {62, "Data\nAnalysis", "Data Analysis", "", "dialog:analysisToolPak"});
    ribbon_group_separator(body);
    large_tab_button(ui, body, {75, "Solver", "Solver", "", "dialog:solver"});
}

// The order of the calls is the order on screen. Show Comments reads the engine's flag before its
// button is drawn and again after its command has run; the protect button picks its wording from
// the active sheet.
void review_tab(SpreadsheetUi& ui, toolkit::Ui& body) {
    large_tab_button(ui, body, {89, "Spelling", "Spelling (F7)", "dialog:spelling", "dialog:spelling"});
    ribbon_group_separator(body);
    large_tab_button(ui, body,
                     {69, "New\nComment", "New Comment", "dialog:comment", "dialog:comment", R"({"threaded":true})"});
    large_tab_button(ui, body, {35, "Delete", "Delete Comment", "review.deleteComment", "review.deleteComment"});
    // small_tab_button runs the command itself; its Response is used here just to raise the grid's
    // flag as well. The spacing is set on the column's own Ui.
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 2};
        // Either way the grid brings the active cell into view.
        for (const TabButton& b : {TabButton{53, "Previous", "Previous Comment", "", "review.previousComment"},
                                   TabButton{54, "Next", "Next Comment", "", "review.nextComment"}})
            if (small_tab_button(ui, col, b).clicked()) ui.grid.reveal_active_cell = true;
    });
    // Show Comments: outlined while the pane shows; turning it on closes
    // the other task pane.
    const bool shown = ui.engine.show_comments;
    const Response comments = ribbon_large_button(body, static_cast<IconKind>(69), "Show\nComments", "Comments pane", false);
    // Painted after the button so that the outline lies on top of it; inflating by -1 pulls the
    // outline one point inside the button's edge on each side.
    if (shown)
        body.painter().rect_stroke(comments.rect.inflated(-1), 5, {2, ui_palette(body.ctx()).accent});
    if (comments.clicked()) {
        // Sends the opposite of the state drawn: with the pane hidden, shown is false and the
        // command gets "on": true. The engine's flag is then read afresh instead of being assumed,
        // so if the command leaves it false the other task pane stays open.
        run_ui_command(ui, "review.showComments", Json{{"on", !shown}});
        if (ui.engine.show_comments) ui.task_pane.reset();
    }
    const Response notes = ribbon_large_button(body, static_cast<IconKind>(70), "Notes", "Notes", true);
    ribbon_dropdown(body, notes, notes.clicked(), false, [&](toolkit::Ui& m) { notes_menu(ui, m); });
    static const std::string kNext[] = {"review.nextComment"};
    commands_key_tip(ui, body, notes.rect, kNext);
    ribbon_group_separator(body);
    // One button serves both directions. A protected sheet changes the label and the dialog that
    // opens, while the tooltip and the first id stay the same.
    const bool locked = active_sheet_protected(ui);
    large_tab_button(ui, body,
                     {88, locked ? "Unprotect\nSheet" : "Protect\nSheet", "Protect Sheet", "dialog:protectSheet",
                      locked ? "dialog:unprotectSheet" : "dialog:protectSheet"});
}

}  // namespace kg::sheet::ui
