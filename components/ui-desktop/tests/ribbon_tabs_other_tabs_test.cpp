/*
 * Drives the ribbon's other tabs in a windowless desktop and checks what a click or a key tip sets
 * off. The tests with a window build their own Desk, bring its workbook to a known state, write
 * ui_state.ribbonTab and then click controls by name. The outcome is read back as the newest entry
 * of the engine's command log, as the kind of the open dialog, or as changed interface state. The
 * tab tests hand a table of rows to run_rows and then check one by one the controls that answer in
 * some other way. Rows of a table share one workbook, so their order matters, and state written
 * from outside needs a frame before the next click can meet it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "components/engine/lib/execute.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/ribbon/common/tab_menus.h"
#include "components/ui-desktop/ribbon/full/other_tabs.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/tests/full_ribbon_desk.h"

namespace kg::sheet::ui {
namespace {

// A control of a tab (by its name), optionally an entry of the menu it
// opens, and what that must run: a command with its arguments, or a dialog
// ("dialog:<kind>", arguments unchecked).
struct Row {
    // The row holds bare pointers and owns nothing. Literals last by themselves, but text built at
    // run time has to stay in a named local until run_rows returns.
    const char* control;
    // Null when the control acts by itself; otherwise run_rows makes a second click, on this
    // entry, once the control has opened its menu.
    const char* entry;
    const char* expect;
    // JSON text, compared as a parsed value, so spacing doesn't count. Null is for dialog rows
    // alone: run_rows goes on to the next row before it would parse this, while a command row
    // without arguments has to give "{}".
    const char* params;
};

// Runs the rows in order on one desk. It returns void because the ASSERT macros leave the function
// they stand in: a failed one ends the remaining rows and the tidying at the end, but the calling
// test carries on after the call.
void run_rows(Desk& d, const char* tab, std::span<const Row> rows) {
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(tab) + ": " + r.control + " / " + (r.entry ? r.entry : "-"));
        // The tab and both popups are set anew for each row, since the row before may have opened
        // a dialog. With the old dialog gone, one found after the click can only come from this
        // row.
        d.ui.ui_state.ribbonTab = tab;
        d.ui.dialog.reset();
        d.ui.message_box.reset();
        d.frame();
        // Taken after the frame and just before the click. Without it, a row expecting the same
        // command as the row before would pass on the old log entry even if its own click sent
        // nothing.
        const std::size_t before = d.ui.engine.command_log.size();
        ASSERT_TRUE(d.click(r.control)) << "no control";
        if (r.entry) {
            ASSERT_TRUE(d.click(r.entry, true)) << "no entry";
        }
        const std::string expect = r.expect;
        if (expect.starts_with("dialog:")) {
            ASSERT_TRUE(d.ui.dialog) << (d.ui.message_box ? d.ui.message_box->body : "");
            // The prefix "dialog:" is seven characters long, so "dialog:sort" leaves "sort" to
            // compare with the dialog's kind.
            EXPECT_EQ(d.ui.dialog->kind, expect.substr(7));
            continue;
        }
        // A command that didn't arrive often has its reason in the message box, so that text goes
        // into the failure. The log may grow by more than one entry; the last one is compared.
        ASSERT_GT(d.ui.engine.command_log.size(), before) << (d.ui.message_box ? d.ui.message_box->body : "");
        EXPECT_EQ(d.last_command(), (Json{{"command", expect}, {"params", Json::parse(r.params)}}));
    }
    // Leaves the desk without a popup and with a fresh frame, so the checks that follow a table
    // can click straight away.
    d.ui.dialog.reset();
    d.ui.message_box.reset();
    d.frame();
}

// Runs a command directly on the engine, past the ribbon, to prepare a test. It draws nothing, so
// callers add a frame before they click. A refusal is reported with the command's id and ends this
// helper, not the test.
void set(Desk& d, const char* id, Json args) {
    const auto r = execute_command_text_error(d.ui.engine, id, std::move(args));
    ASSERT_TRUE(r.ok()) << id << ": " << r.error();
}

// A small list with a header row: Name / Amount, three rows.
void fill_list(Desk& d) {
    // Neither column is in order (b, a, c and 2, 1, 3), so a sort in either direction has rows to
    // move. The amounts are given as typed input, the way a user would enter them.
    const char* cells[][2] = {{"A1", "Name"}, {"B1", "Amount"}, {"A2", "b"}, {"B2", "2"},
                              {"A3", "a"},    {"B3", "1"},      {"A4", "c"}, {"B4", "3"}};
    for (const auto& [cell, input] : cells) set(d, "cell.set", Json{{"cell", cell}, {"input", input}});
    set(d, "selection.set", Json{{"range", "A1:B4"}});
    d.frame();
}

// The insertions pile up in one workbook: the table and the PivotTable come last, on a sheet that
// has already been through the chart and checkbox rows. The command rows compare what was sent,
// not what the engine made of it.
TEST(FullRibbon, EveryInsertControlRunsItsCommandOrDialog) {
    Desk d;
    fill_list(d);
    // clang-format off
    const Row rows[] = {
        {"Column or Bar", "Clustered Column", "insert.chart", R"({"type":"column","subtype":""})"},
        {"Column or Bar", "100% Stacked Column", "insert.chart", R"({"type":"column","subtype":"stacked100"})"},
        {"Line or Area", "Line with Markers", "insert.chart", R"({"type":"line","subtype":"markers"})"},
        {"Pie or Doughnut", "Doughnut", "insert.chart", R"({"type":"doughnut","subtype":""})"},
        {"Scatter or Bubble", "Scatter with Lines", "insert.chart", R"({"type":"scatter","subtype":"lines"})"},
        {"Statistic", "Histogram", "insert.chart", R"({"type":"histogram","subtype":""})"},
        {"Hierarchy & more", "Funnel", "insert.chart", R"({"type":"funnel","subtype":""})"},
        {"Pictures", "Place over Cells", "dialog:insertPicture", nullptr},
        {"Insert Link (Ctrl+K)", nullptr, "dialog:insertLink", nullptr},
        {"New Comment", nullptr, "dialog:comment", nullptr},
        {"Insert checkboxes in the selected cells", nullptr, "insert.checkbox", "{}"},
        {"Table (Ctrl+T)", nullptr, "insert.table", "{}"},
        {"PivotTable", nullptr, "insert.pivotTable", "{}"},
    };
    // clang-format on
    run_rows(d, "Insert", rows);
}

TEST(FullRibbon, InsertHeaderAndFooterEditsTheFirstPagesHeaderOnThePages) {
    // From the normal view by a click, and from the pages by its key tip
    // (N H F) after the first edit was given up.
    Desk d;
    fill_list(d);
    d.ui.ui_state.ribbonTab = "Insert";
    d.frame();
    ASSERT_TRUE(d.click("Header & Footer"));
    // Asks the active document again at each call, so the check after the second edit sees the
    // view as it is then and not a value kept from the first.
    const auto view = [&] { return d.ui.engine.active_document()->workbook->sheet(0).view; };
    EXPECT_EQ(view(), SheetView::PageLayout);
    ASSERT_TRUE(d.ui.page_view.edit);
    EXPECT_EQ(d.ui.page_view.edit->kind, HeaderFooterKind::Header);
    EXPECT_EQ(d.ui.page_view.edit->section, 1);
    // Page row and column count from zero, so the pair 0, 0 is the first page.
    EXPECT_EQ(std::pair(d.ui.page_view.edit->page_row, d.ui.page_view.edit->page_col), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    // Starting the edit brings up its own tab; the Escape below ends the edit and brings Insert
    // back, although the test never writes the tab itself in between.
    EXPECT_EQ(d.ui.ui_state.ribbonTab, "Header & Footer");
    d.frame({toolkit::KeyEvent{toolkit::Key::Escape, std::nullopt, true, false, {}}});
    d.frame();
    // Must hold before the key tip is tried: an edit still open from the click would satisfy the
    // same checks further down.
    ASSERT_FALSE(d.ui.page_view.edit);
    EXPECT_EQ(d.ui.ui_state.ribbonTab, "Insert");
    // Puts the key tips in the state they have after N and H, so that F is the one letter left to
    // send.
    d.ui.key_tips.typed = "NH";
    d.frame({toolkit::KeyEvent{toolkit::Key::F, std::nullopt, true, false, {}},
             toolkit::KeyEvent{toolkit::Key::F, std::nullopt, false, false, {}}});
    d.frame();
    ASSERT_TRUE(d.ui.page_view.edit);
    EXPECT_EQ(d.ui.page_view.edit->kind, HeaderFooterKind::Header);
    EXPECT_EQ(view(), SheetView::PageLayout);
}

// The two Calculation Options rows end on Automatic, so the workbook is back in that mode when the
// formula in C1 is entered for the trace and watch checks below.
TEST(FullRibbon, EveryFormulasControlRunsItsCommandOrDialog) {
    Desk d(1920);  // wide enough that no group folds
    fill_list(d);
    set(d, "selection.set", Json{{"range", "B5"}});
    d.frame();
    // clang-format off
    const Row rows[] = {
        {"Insert Function (Shift+F3)", nullptr, "dialog:insertFunction", nullptr},
        {"AutoSum", nullptr, "formulas.autoSum", "{}"},
        {"Logical", "IF", "formulas.insertFunction", R"({"name":"IF"})"},
        {"Name Manager", nullptr, "dialog:nameManager", nullptr},
        {"Define Name", nullptr, "dialog:defineName", nullptr},
        {"Show Formulas (Ctrl+`)", nullptr, "formulas.showFormulas", "{}"},
        {"Error Checking", nullptr, "dialog:errorChecking", nullptr},
        {"Evaluate Formula", nullptr, "dialog:evaluateFormula", nullptr},
        {"Calculation Options", "Automatic Except for Data Tables", "formulas.calculationOptions", R"({"mode":"automaticExceptTables"})"},
        {"Calculation Options", "Automatic", "formulas.calculationOptions", R"({"mode":"automatic"})"},
        {"Calculate Now (F9)", nullptr, "formulas.calculateNow", "{}"},
        {"Calculate Sheet (Shift+F9)", nullptr, "formulas.calculateSheet", "{}"},
    };
    // clang-format on
    run_rows(d, "Formulas", rows);
    // Trace arrows come from the command's answer; Remove Arrows drops them
    // without a command; Watch Window takes the task pane.
    set(d, "cell.set", Json{{"cell", "C1"}, {"input", "=B2+B3"}});
    set(d, "selection.set", Json{{"range", "C1"}});
    d.frame();
    ASSERT_TRUE(d.click("Trace Precedents"));
    ASSERT_TRUE(d.ui.grid.trace_arrows);
    // Counted after Trace Precedents, which does run a command, so that the comparison below is
    // about Remove Arrows alone.
    const std::size_t n = d.ui.engine.command_log.size();
    ASSERT_TRUE(d.click("Remove Arrows"));
    EXPECT_FALSE(d.ui.grid.trace_arrows);
    EXPECT_EQ(d.ui.engine.command_log.size(), n);
    // Another pane is open first, to show that Watch Window takes its place.
    d.ui.task_pane = "comments";
    ASSERT_TRUE(d.click("Watch Window"));
    EXPECT_EQ(d.ui.task_pane, "watch");
    // The pane's list: Add Watch takes the active cell, shown with its
    // formula; the row's remove button takes it away again.
    d.frame();
    ASSERT_TRUE(d.click("Add Watch (active cell)"));
    // With empty arguments the command answers with the current list, so the test reads the
    // engine's own watches and not what the pane has drawn.
    const auto watches = [&] { return *execute_command(d.ui.engine, "formulas.watchWindow", Json::object()); };
    ASSERT_EQ(watches().size(), 1u);
    // The cell's name is taken from the answer, so the search in the pane uses the engine's own
    // spelling of it.
    const std::string cell = watches()[0]["cell"].get<std::string>();
    d.frame();
    d.frame();  // the list's grid settles
    ASSERT_NE(d.find(cell), nullptr);
    EXPECT_NE(d.find("=B2+B3"), nullptr);
    ASSERT_TRUE(d.click("\xE2\x9C\x95", true));
    EXPECT_TRUE(watches().empty());
}

// The order of the rows carries state: Filter comes before Reapply and Clear Filter, and Group
// before Hide Detail, Show Detail and Ungroup, so each later command finds what it works on.
TEST(FullRibbon, EveryDataControlRunsItsCommandOrDialog) {
    Desk d;
    fill_list(d);
    // clang-format off
    const Row rows[] = {
        {"Sort Z to A", nullptr, "data.sortDescending", "{}"},
        {"Sort A to Z", nullptr, "data.sortAscending", "{}"},
        {"Custom Sort", nullptr, "dialog:sort", nullptr},
        {"Filter (Ctrl+Shift+L)", nullptr, "data.filter", "{}"},
        {"Reapply", nullptr, "data.reapply", "{}"},
        {"Clear Filter", nullptr, "data.clearFilter", "{}"},
        {"Text to Columns", nullptr, "dialog:textToColumns", nullptr},
        {"Remove Duplicates", nullptr, "dialog:removeDuplicates", nullptr},
        {"Data Validation", "Clear Validation", "data.validation", R"({"clear":true})"},
        {"Data Validation", "Data Validation\xE2\x80\xA6", "dialog:dataValidation", nullptr},
        {"Group", nullptr, "data.group", "{}"},
        {"Hide Detail", nullptr, "data.hideDetail", "{}"},
        {"Show Detail", nullptr, "data.showDetail", "{}"},
        {"Ungroup", nullptr, "data.ungroup", "{}"},
        {"Data Analysis", nullptr, "dialog:analysisToolPak", nullptr},
        {"Solver", nullptr, "dialog:solver", nullptr},
    };
    // clang-format on
    run_rows(d, "Data", rows);
    // Get Data is the open-file flow: the host's picker.
    int picked = 0;
    // Stands in for the host's file picker. The empty answer means that no file was chosen, so the
    // flow ends there and the workbook stays; the counter shows that one click asks once.
    d.ui.host.pick_open_path = [&]() -> std::optional<std::string> {
        ++picked;
        return std::nullopt;
    };
    ASSERT_TRUE(d.click("Import a text or CSV file"));
    EXPECT_EQ(picked, 1);
}

// The comment put on A2 gives Next, Previous and Delete something to act on, which is why Delete
// Comment is the last row. The Protect Sheet row before it just opens the dialog, so the sheet is
// still unprotected when the deletion runs.
TEST(FullRibbon, EveryReviewControlRunsItsCommandOrDialog) {
    Desk d;
    fill_list(d);
    set(d, "selection.set", Json{{"range", "A2"}});
    set(d, "review.newComment", Json{{"text", "check"}});
    d.frame();
    // clang-format off
    const Row rows[] = {
        {"Spelling (F7)", nullptr, "dialog:spelling", nullptr},
        {"New Comment", nullptr, "dialog:comment", nullptr},
        {"Next Comment", nullptr, "review.nextComment", "{}"},
        {"Previous Comment", nullptr, "review.previousComment", "{}"},
        {"Protect Sheet", nullptr, "dialog:protectSheet", nullptr},
        {"Delete Comment", nullptr, "review.deleteComment", "{}"},
    };
    // clang-format on
    run_rows(d, "Review", rows);
    ASSERT_TRUE(d.click("Notes"));
    ASSERT_TRUE(d.click("Show All Notes", true));
    EXPECT_TRUE(d.ui.engine.show_all_notes);
    // Show Comments turns the pane on (closing the Watch Window), then off.
    d.ui.task_pane = "watch";
    ASSERT_TRUE(d.click("Comments pane"));
    EXPECT_TRUE(d.ui.engine.show_comments);
    // The two panes exclude each other: turning the comments on empties task_pane.
    EXPECT_FALSE(d.ui.task_pane);
    ASSERT_TRUE(d.click("Comments pane"));
    EXPECT_FALSE(d.ui.engine.show_comments);
    // A protected sheet offers Unprotect under the same tooltip.
    set(d, "review.protectSheet", Json::object());
    d.frame();
    // The same name is clicked as in the table above, where it opened "protectSheet"; the sheet's
    // state decides which dialog comes.
    ASSERT_TRUE(d.click("Protect Sheet"));
    ASSERT_TRUE(d.ui.dialog);
    EXPECT_EQ(d.ui.dialog->kind, "unprotectSheet");
}

// Ruler has to follow Page Layout directly, because it works in that view alone, and the Normal
// row leaves the view in which the later Ruler click must send nothing. The toggles expect "on":
// false because the ruler, gridlines and headings start out shown.
TEST(FullRibbon, EveryViewControlRunsItsCommand) {
    Desk d;
    fill_list(d);
    // clang-format off
    const Row rows[] = {
        {"Page\nLayout", nullptr, "view.pageLayout", "{}"},
        {"Ruler", nullptr, "view.ruler", R"({"on":false})"},
        {"Page Break\nPreview", nullptr, "view.pageBreakPreview", "{}"},
        {"Normal", nullptr, "view.normal", "{}"},
        {"Gridlines", nullptr, "view.gridlines", R"({"on":false})"},
        {"Headings", nullptr, "view.headings", R"({"on":false})"},
        {"Zoom to 100%", nullptr, "view.zoom", R"({"percent":100})"},
        {"Freeze Panes", "Freeze Top Row", "view.freezeTopRow", "{}"},
        {"Freeze Panes", "Unfreeze Panes", "view.unfreezePanes", "{}"},
        {"Zoom\xE2\x80\xA6", nullptr, "dialog:zoom", nullptr},
    };
    // clang-format on
    run_rows(d, "View", rows);
    ASSERT_TRUE(d.click("Formula Bar"));
    EXPECT_FALSE(d.ui.engine.prefs.formulaBar);
    // The ruler only works in the page-layout view.
    const std::size_t n = d.ui.engine.command_log.size();
    ASSERT_TRUE(d.click("Ruler"));
    EXPECT_EQ(d.ui.engine.command_log.size(), n);
    // Zoom to Selection sends the grid's size.
    ASSERT_TRUE(d.click("Zoom to Selection"));
    const Json last = d.last_command();
    // Asserted, not just expected, because the next line reads a parameter that belongs to this
    // command.
    ASSERT_EQ(last["command"], "view.zoomToSelection");
    // The width depends on the window and its layout, so the test asks for a positive number and
    // not for an exact one.
    EXPECT_GT(last["params"]["viewWidth"].get<double>(), 0);
    // The settings: theme, interface size and language through their boxes.
    ASSERT_TRUE(d.click("Display theme"));
    ASSERT_TRUE(d.click("Dark", true));
    EXPECT_TRUE(d.ui.ui_state.dark);
    ASSERT_TRUE(d.click("Interface size"));
    ASSERT_TRUE(d.click("175%", true));
    EXPECT_EQ(d.ui.ui_state.interfaceScale, 175);
    // Written directly to undo the 175 % just chosen; the frame after it lays the ribbon out at
    // normal size again before the language box is clicked.
    d.ui.ui_state.interfaceScale = 100;
    d.frame();
    ASSERT_TRUE(d.click("Interface language"));
    ASSERT_TRUE(d.click("Deutsch", true));
    EXPECT_EQ(d.ui.ui_state.language, UiLanguage::De);
}

// The View tab's interface columns in every language: a caption wider than
// its box (Spanish, Portuguese, Russian) keeps a gap before the next
// column's caption, and the language box widens to show its longest name
// whole ("Portugu\xC3\xAAs (Brasil)"), never cut with an ellipsis.
TEST(FullRibbon, TheViewTabsInterfaceColumnsFitInEveryLanguage) {
    Desk d;
    // The cast relies on the languages being numbered from 0 without gaps up to kUiLanguageCount,
    // so a language added to the enum is covered here without a change.
    for (int i = 0; i < kUiLanguageCount; ++i) {
        const UiLanguage lang = static_cast<UiLanguage>(i);
        SCOPED_TRACE(std::string(language_code(lang)));
        d.ui.ui_state.language = lang;
        d.ui.ui_state.ribbonTab = "View";
        // Two frames after each switch: a change to Japanese has the window rebuild its fonts,
        // which uses up one frame, and the texts can be measured on the next.
        d.frame();
        d.frame();
        // The rectangle a drawn text covers, or would cover whole.
        const auto drawn = [&](std::string_view text, bool whole = false) -> std::optional<toolkit::Rect> {
            // Takes the first shape with exactly this text and measures it again through the
            // window's context, because the shape carries an origin but no size.
            for (const toolkit::Shape& s : d.last.output.shapes.shapes)
                if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && t->text == text) {
                    // Without the shape's own layout limits the text gets the width it needs in
                    // full; with them it gets the width it was drawn at, perhaps shortened.
                    const auto layout = whole ? d.window.ctx().layout_text(t->text, t->font)
                                              : d.window.ctx().layout_text(t->text, t->font, t->layout);
                    return toolkit::Rect{t->origin.x, t->origin.y, layout->size().width, layout->size().height};
                }
            return std::nullopt;
        };
        const auto size_caption = drawn(translate(lang, "Interface size"));
        const auto language_caption = drawn(translate(lang, "Interface language"));
        ASSERT_TRUE(size_caption && language_caption);
        // Measures the captions, not the boxes under them: the caption may be wider than its box,
        // and at least 6 points must stay free before the next one.
        EXPECT_GE(language_caption->x - size_caption->right(), 6);
        const toolkit::WidgetRecord* size_box = d.find(std::string(translate(lang, "Interface size")));
        const toolkit::WidgetRecord* language_box = d.find(std::string(translate(lang, "Interface language")));
        ASSERT_TRUE(size_box && language_box);
        EXPECT_LT(size_box->rect.right(), language_box->rect.x);
        // Measured whole on purpose: a name cut with an ellipsis would fit its box as drawn and
        // hide the problem, while its full width would run past the limit below.
        const auto name = drawn(native_language_name(lang), true);
        ASSERT_TRUE(name);
        // The last 20 points of the box belong to the arrow. For a box whose right edge is at 400,
        // the full name has to end at 380 or before.
        EXPECT_LE(name->right(), language_box->rect.right() - 20);  // left of the arrow
    }
}

TEST(FullRibbon, ChartDesignActsOnTheSelectedChartAndGoesWithIt) {
    Desk d;
    fill_list(d);
    d.ui.ui_state.ribbonTab = "Chart Design";
    d.frame();
    EXPECT_EQ(d.find("Add Chart Element"), nullptr);  // no chart: an empty body
    auto chart = execute_command_text_error(d.ui.engine, "insert.chart", Json{{"type", "column"}});
    ASSERT_TRUE(chart.ok());
    const std::uint32_t c = (*chart)["chart"].get<std::uint32_t>();
    // The chart was inserted through the engine, so the test selects it in the window itself; the
    // tab's controls act on this selected object.
    d.ui.selected_object = c;
    // The chart's id is known only at run time, so the expected arguments are built here. They are
    // named locals because the rows keep pointers into them. For chart 1 the legend's text is
    // {"chart":1,"legend":"top"}.
    const std::string id = Json{{"chart", c}}.dump();
    const std::string legend = Json{{"chart", c}, {"legend", "top"}}.dump();
    const std::string line = Json{{"chart", c}, {"type", "line"}, {"subtype", "markers"}}.dump();
    const std::string bar = Json{{"chart", c}, {"type", "bar"}, {"subtype", ""}}.dump();
    const std::string labels = Json{{"chart", c}, {"dataLabels", true}}.dump();
    const Row rows[] = {
        {"Add Chart Element", "Legend: Top", "chart.set", legend.c_str()},
        {"Add Chart Element", "Data Labels: Show", "chart.set", labels.c_str()},
        {"Change Chart Type", "Line", "chart.set", line.c_str()},
        {"Change Chart Type", "Bar", "chart.set", bar.c_str()},
        {"Switch Row/Column", nullptr, "chart.switchRowColumn", id.c_str()},
        {"Select Data", nullptr, "dialog:selectData", nullptr},
        {"Edit chart title", nullptr, "dialog:chartTitle", nullptr},
    };
    run_rows(d, "Chart Design", rows);
    d.ui.task_pane = "watch";
    d.frame();
    ASSERT_TRUE(d.click("Format Chart pane"));
    EXPECT_EQ(d.ui.task_pane, "formatChart");
    ASSERT_TRUE(d.click("Delete chart"));
    EXPECT_EQ(d.last_command(), (Json{{"command", "chart.delete"}, {"params", Json::parse(id)}}));
    // Deleting the chart also clears the selection, and with no chart selected the tab leaves the
    // strip.
    EXPECT_FALSE(d.ui.selected_object);
    EXPECT_EQ(d.find("tab Chart Design"), nullptr);
}

TEST(FullRibbon, TableDesignEditsTheActiveCellsTable) {
    Desk d;
    fill_list(d);
    d.ui.ui_state.ribbonTab = "Table Design";
    d.frame();
    // The tab was forced open with no table in the workbook, so its body has no controls.
    EXPECT_EQ(d.find("Header Row"), nullptr);  // outside every table: an empty body
    set(d, "insert.table", Json::object());
    set(d, "selection.set", Json{{"range", "A2"}});
    // Read from the workbook instead of assumed, since the engine picks the name and it appears in
    // most of the expected arguments.
    const std::string name = d.ui.engine.active_document()->workbook->sheets[0]->tables.at(0).name;
    const auto on = [&](bool v) { return Json{{"table", name}, {"on", v}}.dump(); };
    const std::string table = Json{{"table", name}}.dump();
    // A toggle sends the state it changes to, so these values follow from how a new table starts:
    // header row and banded rows on, the others off. Header Row is clicked twice, first sending
    // false and then true, which leaves the header in place for the rows after it.
    const std::string header = on(false), header_on = on(true), total = on(true), banded = on(false),
                      first = on(true), last = on(true), cols = on(true);
    const Row rows[] = {
        {"Header Row", nullptr, "table.headerRow", header.c_str()},
        {"Header Row", nullptr, "table.headerRow", header_on.c_str()},
        {"Total Row", nullptr, "table.totalRow", total.c_str()},
        {"Banded Rows", nullptr, "table.bandedRows", banded.c_str()},
        {"First Column", nullptr, "table.firstColumn", first.c_str()},
        {"Last Column", nullptr, "table.lastColumn", last.c_str()},
        {"Banded Columns", nullptr, "table.bandedColumns", cols.c_str()},
        {"Table Styles", "TableStyleLight9", "table.style", R"({"style":"TableStyleLight9"})"},
        {"Remove Duplicates", nullptr, "data.removeDuplicates", "{}"},
        {"Insert Slicer", nullptr, "table.insertSlicer", table.c_str()},
    };
    run_rows(d, "Table Design", rows);
    // A header row with its filter buttons off shows unchecked.
    set(d, "table.headerRow", Json{{"table", name}, {"on", true}});
    set(d, "data.filter", Json::object());
    d.frame();
    // Confirms the starting point: the filter command above took the buttons off this table while
    // its header row stayed on.
    ASSERT_FALSE(d.ui.engine.active_document()->workbook->sheets[0]->tables.at(0).filter_button);
    const toolkit::WidgetRecord* header_box = d.find("Header Row");
    ASSERT_NE(header_box, nullptr);
    // A widget that reports no checked state counts as checked here, so the check fails unless the
    // box says plainly that it is off.
    EXPECT_FALSE(header_box->info->selected.value_or(true));
    // The name field (its keys its own, not the grid's): an unchanged commit
    // sends nothing, a new name renames.
    d.ui.ui_state.ribbonTab = "Table Design";
    d.frame();
    // Finds the name field by its type and its current text, clicks into it, types and presses
    // Enter. It looks for the name the table had at the start, so it can't be used again after the
    // rename.
    const auto commit_name = [&](const char* typed) {
        const toolkit::WidgetRecord* field = nullptr;
        for (const toolkit::WidgetRecord& w : d.last.output.widgets)
            if (w.info && w.info->type == toolkit::WidgetType::TextEdit && w.info->value == name) field = &w;
        ASSERT_NE(field, nullptr);
        // Four points inside the right edge, so the caret lands behind the last letter and typed
        // text is appended. The point is worked out now because field points into the last frame's
        // widgets, which the next frame replaces.
        const toolkit::Point at{field->rect.x + field->rect.width - 4, field->rect.y + field->rect.height / 2};
        d.frame({toolkit::PointerMoved{at}});
        d.frame({toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, true, {}}});
        d.frame({toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, false, {}}});
        // An empty text sends no typing event, which makes the commit an Enter on an unchanged
        // name.
        if (*typed) d.frame({toolkit::TextEvent{typed}});
        d.frame({toolkit::KeyEvent{toolkit::Key::Enter, std::nullopt, true, false, {}},
                 toolkit::KeyEvent{toolkit::Key::Enter, std::nullopt, false, false, {}}});
        d.frame();
    };
    std::size_t n = d.ui.engine.command_log.size();
    commit_name("");
    EXPECT_EQ(d.ui.engine.command_log.size(), n);
    commit_name("X");
    // From the caret at the end, "X" extends the name: Table1 would become Table1X. The command
    // carries the old name to find the table and the new one to give it.
    EXPECT_EQ(d.last_command(), (Json{{"command", "table.rename"}, {"params", {{"table", name}, {"name", name + "X"}}}}));
    const std::string table_renamed = Json{{"table", name + "X"}}.dump();
    ASSERT_TRUE(d.click("Convert to Range"));
    EXPECT_EQ(d.last_command(), (Json{{"command", "table.convertToRange"}, {"params", Json::parse(table_renamed)}}));
}

TEST(FullRibbon, TabKeyTipsShowTheirLettersAndOpenTheirMenus) {
    Desk d;
    // Shows a tab as if the given letters had been typed and collects the badges drawn, told from
    // other texts by their font and size. They come back sorted, so the expected lists are
    // alphabetical and don't depend on the layout.
    const auto badges = [&](const char* tab, const char* typed) {
        d.ui.ui_state.ribbonTab = tab;
        d.ui.key_tips.typed = typed;
        d.frame();
        std::vector<std::string> out;
        for (const toolkit::Shape& s : d.last.output.shapes.shapes)
            if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && t->font.family == "ui-bold" && t->font.size == 10.5)
                out.push_back(t->text);
        std::ranges::sort(out);
        return out;
    };
    using V = std::vector<std::string>;
    // A badge shows the letters still to type, without those already given: the tip A F F appears
    // as "FF" once A is typed.
    EXPECT_EQ(badges("Data", "A"), (V{"C", "E", "FF", "GG", "M", "PNG", "SA", "SD", "SS", "T", "UU", "V", "Y"}));
    // V was a badge one step earlier; once it is typed too, nothing is left to show.
    EXPECT_EQ(badges("Data", "AV"), V{});
    EXPECT_EQ(badges("Insert", "N"), (V{"C1", "CM", "D", "HF", "HI", "I2", "N1", "P", "Q", "R", "SA", "T", "V"}));
    EXPECT_EQ(badges("Review", "R"), (V{"C", "D", "N", "PS", "S"}));
    // Ruler's two key tips share only "W": no badge until "WV".
    EXPECT_EQ(badges("View", "W"), (V{"F", "G", "I", "J", "L", "P", "Q", "VF", "VG", "VH"}));
    // After one more letter "VF", "VG" and "VH" shrink to "F", "G" and "H", and the ruler's tip
    // appears as "R".
    EXPECT_EQ(badges("View", "WV"), (V{"F", "G", "H", "R"}));
    // No chart is selected, so the tab has no controls to put badges on.
    EXPECT_EQ(badges("Chart Design", "J"), V{});
    // The family's key tip N C 1 opens its menu without a click.
    d.ui.key_tips.typed = "N";
    d.ui.ui_state.ribbonTab = "Insert";
    d.frame();
    for (toolkit::Key k : {toolkit::Key::C, toolkit::Key::Num1})
        d.frame({toolkit::KeyEvent{k, std::nullopt, true, false, {}}, toolkit::KeyEvent{k, std::nullopt, false, false, {}}});
    d.frame();
    // Finishing a key tip ends the mode: typed goes back to empty-handed, which is different from
    // an empty string, the state in which tips are shown but no letter has been given.
    EXPECT_FALSE(d.ui.key_tips.typed);
    EXPECT_NE(d.find("Stacked Column", true), nullptr);
    // W J zooms to 100 % once; W V F flips the formula bar once.
    const auto keys = [&](std::initializer_list<toolkit::Key> letters) {
        d.ui.ui_state.ribbonTab = "View";
        d.ui.key_tips.typed = "W";
        d.frame();
        for (toolkit::Key k : letters)
            d.frame({toolkit::KeyEvent{k, std::nullopt, true, false, {}}, toolkit::KeyEvent{k, std::nullopt, false, false, {}}});
        d.frame();
        d.frame();
    };
    set(d, "view.zoom", Json{{"percent", 150}});
    std::size_t n = d.ui.engine.command_log.size();
    keys({toolkit::Key::J});
    // Exactly one more entry: a tip that acted on both the press and the release, or again in a
    // following frame, would give n + 2. The zoom was set to 150 before, so going to 100 is a real
    // change.
    EXPECT_EQ(d.ui.engine.command_log.size(), n + 1);
    EXPECT_EQ(d.last_command(), (Json{{"command", "view.zoom"}, {"params", {{"percent", 100}}}}));
    const bool bar = d.ui.engine.prefs.formulaBar;
    keys({toolkit::Key::V, toolkit::Key::F});
    // Compared with the value from before, since a tip that ran twice would flip the bar and flip
    // it back.
    EXPECT_EQ(d.ui.engine.prefs.formulaBar, !bar);
}

// The P of Page Layout, a tab this ribbon has not, keeps the tab shown and
// lets its longer tips go on: P S P opens Page Setup, with no refusal
// stopping the letters after P.
TEST(FullRibbon, ATabKeyTipTheRibbonLacksLetsItsLongerTipsRun) {
    Desk d;
    d.ui.ui_state.ribbonTab = "Data";
    // An empty string turns the key tips on before any letter is typed.
    d.ui.key_tips.typed = "";
    d.frame();
    for (toolkit::Key k : {toolkit::Key::P, toolkit::Key::S, toolkit::Key::P})
        d.frame({toolkit::KeyEvent{k, std::nullopt, true, false, {}}, toolkit::KeyEvent{k, std::nullopt, false, false, {}}});
    d.frame();
    // The streamed text is evaluated only if the check fails, and then the message box is there,
    // so reading its body is fine.
    EXPECT_FALSE(d.ui.message_box) << d.ui.message_box->body;
    ASSERT_TRUE(d.ui.dialog);
    EXPECT_EQ(d.ui.dialog->kind, "pageSetup");
    EXPECT_EQ(d.ui.ui_state.ribbonTab, "Data");
    EXPECT_FALSE(d.ui.key_tips.typed);
}

// An id may arrive as an integer or as a whole floating-point number up to 4294967295. One more
// than that, a negative number, a fraction, a string, a missing key and a value that is no object
// each give no id.
TEST(FullRibbon, InsertedChartIdsAreWholeThirtyTwoBitNumbers) {
    EXPECT_EQ(inserted_chart_id(Json{{"chart", 7}}), 7u);
    EXPECT_EQ(inserted_chart_id(Json{{"chart", 4294967295.0}}), 4294967295u);
    for (const Json& bad : {Json::object(), Json(3), Json{{"chart", -1}}, Json{{"chart", 2.5}},
                            Json{{"chart", 4294967296LL}}, Json{{"chart", "7"}}})
        EXPECT_FALSE(inserted_chart_id(bad)) << bad.dump();
}

TEST(FullRibbon, UseInFormulaStartsOrExtendsTheEditWithTheName) {
    Desk d;
    fill_list(d);
    set(d, "formulas.defineName", Json{{"name", "Sales"}, {"refersTo", "=Sheet1!$B$2:$B$4"}});
    set(d, "selection.set", Json{{"range", "D1"}});
    d.ui.ui_state.ribbonTab = "Formulas";
    d.frame();
    ASSERT_TRUE(d.click("Use in Formula"));
    ASSERT_TRUE(d.click("Sales", true));
    d.frame();
    ASSERT_TRUE(d.ui.cell_edit);
    // With no edit open, choosing the name starts one on the active cell and puts the "=" in
    // front.
    EXPECT_EQ(d.ui.cell_edit->text, "=Sales");
    d.press_key(toolkit::Key::Escape);
    d.frame();
    // Chosen while a formula is typed in the formula bar, the name goes in at
    // its caret, the edit left on its cell though the selection moved.
    ASSERT_TRUE(begin_cell_edit(d.ui, std::string("=SUM("), true));
    // The last argument of begin_cell_edit places the edit in the formula bar, which the
    // in_formula_bar check below confirms.
    d.frame();
    set(d, "selection.set", Json{{"range", "F7"}});
    d.frame();
    ASSERT_TRUE(d.click("Use in Formula"));
    ASSERT_TRUE(d.click("Sales", true));
    d.frame();
    ASSERT_TRUE(d.ui.cell_edit);
    EXPECT_EQ(d.ui.cell_edit->text, "=SUM(Sales");
    // Row 0 and column 3, counted from zero, are D1, where the edit began, although F7 is the
    // selected cell by now.
    EXPECT_EQ(d.ui.cell_edit->row, 0u);
    EXPECT_EQ(d.ui.cell_edit->column, 3u);
    EXPECT_TRUE(d.ui.cell_edit->in_formula_bar);
    // A category lists exactly its catalogue entries, in catalogue order.
    const std::vector<std::string> logical = functions_of_category("Logical");
    ASSERT_FALSE(logical.empty());
    EXPECT_NE(std::ranges::find(logical, "IF"), logical.end());
    EXPECT_EQ(std::ranges::find(logical, "SUM"), logical.end());
}

// A function chosen from a category while a formula is being typed in the
// formula bar goes into that formula at its caret: the edit stays on its
// cell (not the active cell the clicks moved to) and in the bar, which
// keeps the keys, so Escape still closes it.
TEST(FullRibbon, AFunctionChosenDuringAnEditGoesIntoItsFormula) {
    Desk d;
    set(d, "selection.set", Json{{"range", "D1"}});
    d.ui.ui_state.ribbonTab = "Formulas";
    d.frame();
    ASSERT_TRUE(begin_cell_edit(d.ui, std::string("=SUM("), true));
    d.frame();
    set(d, "selection.set", Json{{"range", "F7"}});
    d.frame();
    ASSERT_TRUE(d.click("Logical"));
    ASSERT_TRUE(d.click("IF", true));
    d.frame();
    ASSERT_TRUE(d.ui.cell_edit);
    // A function goes in with its opening parenthesis, ready for its arguments, whereas a defined
    // name goes in bare.
    EXPECT_EQ(d.ui.cell_edit->text, "=SUM(IF(");
    EXPECT_EQ(d.ui.cell_edit->row, 0u);
    EXPECT_EQ(d.ui.cell_edit->column, 3u);
    EXPECT_TRUE(d.ui.cell_edit->in_formula_bar);
    d.press_key(toolkit::Key::Escape);
    d.frame();
    EXPECT_FALSE(d.ui.cell_edit);
}

TEST(FullRibbon, TheTitleBarsHomeHasItsKeyTipAndAHostThatKeepsTheBookHidesTheFileControls) {
    Desk d;
    d.ui.key_tips.typed = "";
    d.frame();
    bool badge = false;
    for (const toolkit::Shape& s : d.last.output.shapes.shapes)
        if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && t->text == "1") badge = true;
    EXPECT_TRUE(badge);
    d.frame({toolkit::KeyEvent{toolkit::Key::Num1, std::nullopt, true, false, {}},
             toolkit::KeyEvent{toolkit::Key::Num1, std::nullopt, false, false, {}}});
    d.frame();
    ASSERT_TRUE(d.ui.dialog);
    EXPECT_EQ(d.ui.dialog->kind, "start");
    d.ui.dialog.reset();
    d.frame();
    for (const char* name : {"AutoSave", "Save (Ctrl+S)", "File"}) EXPECT_NE(d.find(name), nullptr) << name;
    // The function does nothing when called; that the host provides one at all is what takes the
    // file controls away.
    d.ui.host.save_to_host = [] {};
    d.frame();
    for (const char* name : {"AutoSave", "Save (Ctrl+S)", "File"}) EXPECT_EQ(d.find(name), nullptr) << name;
    ASSERT_TRUE(d.click("More commands"));
    // The menu has to follow the same rule as the title bar: its file commands go, while Sort and
    // the Undo button stay.
    EXPECT_EQ(d.find("New Workbook", true), nullptr);
    EXPECT_EQ(d.find("Print\xE2\x80\xA6", true), nullptr);
    EXPECT_NE(d.find("Sort A to Z", true), nullptr);
    EXPECT_NE(d.find("Undo (Ctrl+Z)"), nullptr);
}

TEST(FullRibbon, InsertChartListsItsChoicesAndADoubleClickAccepts) {
    Desk d;
    fill_list(d);
    d.ui.ui_state.ribbonTab = "Insert";
    open_dialog(d.ui, "recommendedCharts", Json{{"tab", "All Charts"}});
    d.frame();
    d.frame();  // the dialog's window settles where it is centred
    ASSERT_TRUE(d.ui.dialog);
    EXPECT_EQ(d.ui.dialog->selected, 0u);
    const toolkit::WidgetRecord* pie = d.find("Pie", true);
    ASSERT_NE(pie, nullptr);
    const std::size_t before = d.ui.engine.command_log.size();
    // The 2 makes this a double click, which both picks the chart and accepts it: the dialog is
    // gone afterwards without its OK being pressed.
    d.frame(Desk::click_at({pie->rect.x + pie->rect.width / 2, pie->rect.y + pie->rect.height / 2}, 2));
    d.frame();
    EXPECT_FALSE(d.ui.dialog);
    ASSERT_GT(d.ui.engine.command_log.size(), before);
    EXPECT_EQ(d.last_command()["command"], "insert.chart");
    EXPECT_EQ(d.last_command()["params"]["type"], "pie");
}

}  // namespace
}  // namespace kg::sheet::ui
