/*
 * Works the full ribbon through a headless desk: clicks and keys go in as events, a frame is run,
 * and the outcome is read from the engine's command log, the UI state or the widgets drawn. Setup
 * often goes straight to the engine, followed by a frame where the ribbon must show the new state
 * before it is used. Widgets are found by label, so a changed label breaks the tests that name it.
 * Where no command may run, the log's length is compared before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/cmd/format/format_commands.h"
#include "components/model/workbook/builtin_cell_styles.h"
#include "components/model/workbook/sheet_access.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/ribbon/full/style_galleries.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/tests/full_ribbon_desk.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "formats/opc/zip.h"
#include "platform/clock/clock.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {
namespace {

// The rows share one desk, so their order counts: the Borders button first applies "bottom", the
// menu then picks "thickBottom", and the next plain click must repeat that last choice.
TEST(FullRibbon, EveryHomeControlRunsItsCommandWithItsArguments) {
    Desk d;
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set", Json{{"cell", "A1"}, {"input", "10"}}).ok());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set", Json{{"cell", "A2"}, {"input", "20"}}).ok());
    d.frame();
    struct Row {
        const char* control;
        const char* entry;  // a menu entry it opens, or null
        // Null where opening is all that is checked: the Top/Bottom Rules row passes once both
        // clicks land.
        const char* command;
        const char* params;
    };
    // clang-format off
    const Row rows[] = {
        {"Bold (Ctrl+B)", nullptr, "home.bold", "{}"},
        {"Italic (Ctrl+I)", nullptr, "home.italic", "{}"},
        {"Underline (Ctrl+U)", nullptr, "home.underline", "{}"},
        {"Underline (Ctrl+U) \xE2\x96\xBE", "Double Underline", "home.underline", R"({"style":"double"})"},
        {"Strikethrough", nullptr, "home.strikethrough", "{}"},
        {"Increase Font Size", nullptr, "home.increaseFontSize", "{}"},
        {"Decrease Font Size", nullptr, "home.decreaseFontSize", "{}"},
        {"Borders", nullptr, "home.borders", R"({"preset":"bottom"})"},
        {"Borders \xE2\x96\xBE", "Thick Bottom Border", "home.borders", R"({"preset":"thickBottom"})"},
        {"Borders", nullptr, "home.borders", R"({"preset":"thickBottom"})"},
        {"Fill Color", nullptr, "home.fillColor", R"({"color":"#FFFF00"})"},
        {"Font Color", nullptr, "home.fontColor", R"({"color":"#C00000"})"},
        {"Top Align", nullptr, "home.alignTop", "{}"},
        {"Middle Align", nullptr, "home.alignMiddle", "{}"},
        {"Bottom Align", nullptr, "home.alignBottom", "{}"},
        {"Orientation", "Angle Clockwise", "home.orientation", R"({"angle":"clockwise"})"},
        {"Orientation", "Horizontal", "home.orientation", R"({"angle":0})"},
        {"Wrap Text", nullptr, "home.wrapText", "{}"},
        {"Align Left", nullptr, "home.alignLeft", "{}"},
        {"Center", nullptr, "home.alignCenter", "{}"},
        {"Align Right", nullptr, "home.alignRight", "{}"},
        {"Increase Indent", nullptr, "home.increaseIndent", "{}"},
        {"Decrease Indent", nullptr, "home.decreaseIndent", "{}"},
        {"Merge & Center \xE2\x96\xBE", "Merge Across", "home.mergeAcross", "{}"},
        {"Accounting Number Format", nullptr, "home.accounting", "{}"},
        {"Percent Style", nullptr, "home.percent", "{}"},
        {"Comma Style", nullptr, "home.comma", "{}"},
        {"Increase Decimal", nullptr, "home.increaseDecimal", "{}"},
        {"Decrease Decimal", nullptr, "home.decreaseDecimal", "{}"},
        {"Format Painter (double-click to keep it on)", nullptr, "edit.formatPainter", "{}"},
        {"Cell Styles", "Good", "home.cellStyle", R"({"name":"Good"})"},
        {"Conditional Formatting", "Top/Bottom Rules", nullptr, nullptr},
        {"Insert", "Insert Sheet Rows", "home.insertRows", "{}"},
        {"Delete", "Delete Sheet Rows", "home.deleteRows", "{}"},
        {"Format", "AutoFit Column Width", "home.autofitColumnWidth", "{}"},
        {"AutoSum (Ctrl+Shift+T) \xE2\x96\xBE", "AVERAGE", "formulas.autoSum", R"({"function":"AVERAGE"})"},
        {"Fill", "Down", "edit.fillDown", "{}"},
        {"Clear", "Clear Formats", "edit.clearFormats", "{}"},
        {"Sort & Filter", "Sort Z to A", "data.sortDescending", "{}"},
        {"Format as Table", "TableStyleMedium2", "home.formatAsTable", R"({"style":"TableStyleMedium2"})"},
        {"More commands", "Calculate Now", "formulas.calculateNow", "{}"},
    };
    // clang-format on
    for (const Row& r : rows) {
        // Names the row in any failure below, since the asserts themselves are the same for all
        // rows.
        SCOPED_TRACE(std::string(r.control) + " / " + (r.entry ? r.entry : "-"));
        (void)execute_command_text_error(d.ui.engine, "selection.set", Json{{"range", "A1:A2"}});
        d.frame();
        // Counted after the selection is set, so growth beyond it comes from the clicks. More than
        // one new entry is accepted; the last is the one compared.
        const std::size_t before = d.ui.engine.command_log.size();
        ASSERT_TRUE(d.click(r.control));
        if (r.entry) {
            ASSERT_TRUE(d.click(r.entry, true)) << "no entry";
        }
        if (!r.command) continue;
        ASSERT_GT(d.ui.engine.command_log.size(), before);
        EXPECT_EQ(d.last_command(), (Json{{"command", r.command}, {"params", Json::parse(r.params)}}));
    }
    // Menu entries that open dialogs: the quick rule of "New Rule…", Go To.
    ASSERT_TRUE(d.click("Conditional Formatting"));
    ASSERT_TRUE(d.click("New Rule\xE2\x80\xA6", true));
    ASSERT_TRUE(d.ui.dialog);
    EXPECT_EQ(d.ui.dialog->kind, "cfQuick");
    // The dialog is closed by clearing its state, and a frame is drawn without it before the next
    // control is clicked.
    d.ui.dialog.reset();
    d.frame();
    ASSERT_TRUE(d.click("Find & Select"));
    ASSERT_TRUE(d.click("Go To\xE2\x80\xA6", true));
    ASSERT_TRUE(d.ui.dialog);
    EXPECT_EQ(d.ui.dialog->kind, "goTo");
    d.ui.dialog.reset();
    d.frame();
    // The text and the Enter go in separate frames, so the box has taken the text before the key
    // arrives. The last frame lets the ribbon draw the outcome.
    const auto type_and_enter = [&](const char* text) {
        d.frame({toolkit::TextEvent{text}});
        d.frame({toolkit::KeyEvent{toolkit::Key::Enter, std::nullopt, true, false, {}},
                 toolkit::KeyEvent{toolkit::Key::Enter, std::nullopt, false, false, {}}});
        d.frame();
    };
    // "More Number Formats…" (the list's last entry, filtered to) opens
    // Format Cells on its Number page, no command.
    const std::size_t n = d.ui.engine.command_log.size();
    ASSERT_TRUE(d.click("Number Format"));
    type_and_enter("more");
    ASSERT_TRUE(d.ui.dialog);
    EXPECT_EQ(d.ui.dialog->kind, "formatCells");
    EXPECT_EQ(d.ui.dialog->tab, "Number");
    EXPECT_EQ(d.ui.engine.command_log.size(), n);
    d.ui.dialog.reset();
    d.frame();
    // A font name typed that the list lacks changes nothing; a size typed is taken.
    ASSERT_TRUE(d.click("Font"));
    type_and_enter("Wingdingz");
    EXPECT_EQ(d.ui.engine.command_log.size(), n);
    ASSERT_TRUE(d.click("Font Size"));
    type_and_enter("13");
    EXPECT_EQ(d.last_command(), (Json{{"command", "home.fontSize"}, {"params", {{"size", 13.0}}}}));
}

// Each box opens with its highlight on the value it shows: Enter at once
// changes nothing, Down then Enter takes the next entry.
TEST(FullRibbon, TheBoxesOpenOnTheirOwnValue) {
    Desk d;
    // The first pair spells out its type, which fixes the element type of the whole braced list;
    // the other two could not be deduced from their braces. The values give A1 something of its
    // own for the boxes to show.
    for (const auto& [id, args] : {std::pair<const char*, Json>{"cell.set", {{"cell", "A1"}, {"input", "0.5"}}},
                                   {"home.fontName", {{"name", "Georgia"}}},
                                   {"home.numberFormat", {{"format", "0%"}}}})
        ASSERT_TRUE(execute_command_text_error(d.ui.engine, id, args).ok()) << id;
    d.frame();
    const auto key = [&](toolkit::Key k) {
        d.frame({toolkit::KeyEvent{k, std::nullopt, true, false, {}}, toolkit::KeyEvent{k, std::nullopt, false, false, {}}});
        d.frame();
    };
    // Taken once for the three boxes, so a command run by any of them shows as a longer log from
    // there on.
    const std::size_t n = d.ui.engine.command_log.size();
    for (const char* box : {"Font", "Font Size", "Number Format"}) {
        ASSERT_TRUE(d.click(box)) << box;
        key(toolkit::Key::Enter);
        EXPECT_EQ(d.ui.engine.command_log.size(), n) << box << ": " << d.last_command();
    }
    ASSERT_TRUE(d.click("Font"));
    // One step from Georgia is Helvetica. Had the list opened on its first entry, Down would give
    // another name.
    key(toolkit::Key::ArrowDown);
    key(toolkit::Key::Enter);
    EXPECT_EQ(d.last_command(), (Json{{"command", "home.fontName"}, {"params", {{"name", "Helvetica"}}}}));
    ASSERT_TRUE(d.click("Font Size"));
    // The other direction: Up must give 10, so the box opened on the entry just after 10.
    key(toolkit::Key::ArrowUp);
    key(toolkit::Key::Enter);
    EXPECT_EQ(d.last_command(), (Json{{"command", "home.fontSize"}, {"params", {{"size", 10.0}}}}));
}

// A click on a ribbon or status bar button runs it and leaves the keys with
// the sheet, as toolbars do: Enter then moves the cell cursor rather than
// pressing the button again; a box typed into still takes its Enter.
TEST(FullRibbon, AClickedButtonLeavesTheKeysWithTheSheet) {
    Desk d;
    const auto key = [&](toolkit::Key k) {
        d.frame({toolkit::KeyEvent{k, std::nullopt, true, false, {}}, toolkit::KeyEvent{k, std::nullopt, false, false, {}}});
        d.frame();
    };
    const auto active = [&] { return cell_ref_to_a1(d.ui.engine.active_document()->selection.active_cell); };
    for (const char* button : {"Bold (Ctrl+B)", "Zoom In"}) {
        // The cursor is not put back between the two buttons, so its place is compared with the
        // one before the click and not with a fixed cell.
        const std::string before = active();
        ASSERT_TRUE(d.click(button)) << button;
        // Taken after the click, so the button's own command is not counted and Enter must add
        // exactly one, a move by one row. If the button kept the focus, Enter would press it again
        // and the last command would be the button's.
        const std::size_t n = d.ui.engine.command_log.size();
        key(toolkit::Key::Enter);
        EXPECT_EQ(d.ui.engine.command_log.size(), n + 1) << button;
        EXPECT_EQ(d.last_command(), (Json{{"command", "selection.move"}, {"params", {{"dc", 0}, {"dr", 1}}}})) << button;
        EXPECT_NE(active(), before) << button;
    }
    // The opposite case: the box is being typed into, so the same Enter sets the size and does not
    // move the cursor.
    ASSERT_TRUE(d.click("Font Size"));
    d.frame({toolkit::TextEvent{"13"}});
    key(toolkit::Key::Enter);
    EXPECT_EQ(d.last_command(), (Json{{"command", "home.fontSize"}, {"params", {{"size", 13.0}}}}));
}

// An open menu has the keys: the arrows walk its entries (the cell cursor
// stays), typing is not typed into the cell behind it, Enter chooses.
TEST(FullRibbon, AnOpenMenuTakesTheKeysFromTheGrid) {
    Desk d;
    ASSERT_TRUE(d.click("Conditional Formatting"));
    const auto key = [&](toolkit::Key k) { d.press_key(k); };
    const auto focused = [&] { return d.focused_name(); };
    // The first Down lands on the first entry and not the second, so opening the menu by a click
    // has not already put the focus there.
    key(toolkit::Key::ArrowDown);
    EXPECT_EQ(focused(), "Highlight Cells Rules");
    key(toolkit::Key::ArrowDown);
    EXPECT_EQ(focused(), "Top/Bottom Rules");
    // Typed text would start an edit in the active cell if it reached the grid, so both the cursor
    // and the absence of an edit are checked after it.
    d.frame({toolkit::TextEvent{"x"}});
    d.frame();
    EXPECT_EQ(cell_ref_to_a1(d.ui.engine.active_document()->selection.active_cell), "A1");
    EXPECT_FALSE(d.ui.cell_edit);
    // The walk counts from the foot of the menu: End, then two Ups, makes the rule entry the third
    // from last. An entry added below it changes this count, one added above does not.
    key(toolkit::Key::End);
    key(toolkit::Key::ArrowUp);
    key(toolkit::Key::ArrowUp);
    EXPECT_EQ(focused(), "New Rule\xE2\x80\xA6");
    key(toolkit::Key::Enter);
    ASSERT_TRUE(d.ui.dialog);
    EXPECT_EQ(d.ui.dialog->kind, "cfQuick");
}

// A ribbon button reached by Tab and chosen by Space runs its command and
// types nothing: the space is not typed into the active cell as well. Tab
// walks on from a focused field (the name box), round to the ribbon; Tab in
// the cells stays theirs.
TEST(FullRibbon, SpaceOnAFocusedButtonIsNoTyping) {
    Desk d;
    ASSERT_TRUE(d.click("Name box"));
    std::string focused;
    // The bound of 60 makes a Tab walk that never meets Bold fail at the assert below, where it
    // would otherwise loop without end.
    for (int i = 0; i < 60 && focused != "Bold (Ctrl+B)"; ++i) {
        d.frame({toolkit::KeyEvent{toolkit::Key::Tab, std::nullopt, true, false, {}}});
        d.frame();
        // Cleared each round, so a frame in which no labelled widget has the focus does not keep
        // the former name.
        focused.clear();
        for (const toolkit::WidgetRecord& w : d.last.output.widgets)
            if (w.focused && w.info) focused = w.info->label;
    }
    ASSERT_EQ(focused, "Bold (Ctrl+B)");
    // One press of the space bar gives both a key event and the text " ". They are sent together
    // to check that the button takes the key while the text starts no edit.
    d.frame({toolkit::KeyEvent{toolkit::Key::Space, std::nullopt, true, false, {}}, toolkit::TextEvent{" "}});
    d.frame();
    EXPECT_EQ(d.last_command(), (Json{{"command", "home.bold"}, {"params", Json::object()}}));
    EXPECT_FALSE(d.ui.cell_edit);
}

TEST(FullRibbon, FormatPainterDoubleClickKeepsItOnAndAClickWhileOnDropsIt) {
    Desk d;
    const toolkit::WidgetRecord* w = d.find("Format Painter (double-click to keep it on)");
    ASSERT_NE(w, nullptr);
    const toolkit::Point p{w->rect.x + w->rect.width / 2, w->rect.y + w->rect.height / 2};
    // The 2 is the click count. The double click must arrive as such, for that is what makes the
    // command carry "sticky" and the picked format stay on.
    d.frame(Desk::click_at(p, 2));
    ASSERT_TRUE(d.ui.engine.picked_format);
    EXPECT_TRUE(d.ui.engine.picked_format->sticky);
    EXPECT_EQ(d.last_command(), (Json{{"command", "edit.formatPainter"}, {"params", {{"sticky", true}}}}));
    const std::size_t n = d.ui.engine.command_log.size();
    d.frame();
    ASSERT_TRUE(d.click("Format Painter (double-click to keep it on)"));
    EXPECT_FALSE(d.ui.engine.picked_format);
    EXPECT_EQ(d.ui.engine.command_log.size(), n);  // switched off without a command
}

// A click on the chosen tab folds the ribbon and another unfolds it; 126 against 34 leaves 92 for
// the body. Each step starts from the state the one before left, so the steps cannot be reordered
// freely.
TEST(FullRibbon, TabClicksSelectCollapseAndExpand) {
    Desk d;
    EXPECT_EQ(ribbon_panel_height(d.ui), 126);
    ASSERT_TRUE(d.click("tab Home"));
    EXPECT_TRUE(d.ui.ui_state.ribbonCollapsed);
    EXPECT_EQ(ribbon_panel_height(d.ui), 34);
    EXPECT_EQ(d.find("Bold (Ctrl+B)"), nullptr);  // no body while collapsed
    ASSERT_TRUE(d.click("tab Home"));
    EXPECT_FALSE(d.ui.ui_state.ribbonCollapsed);
    // Folded again, so that the click on Data meets a collapsed ribbon.
    ASSERT_TRUE(d.click("tab Home"));
    ASSERT_TRUE(d.click("tab Data"));  // another tab while collapsed: selected and expanded
    EXPECT_EQ(d.ui.ui_state.ribbonTab, "Data");
    EXPECT_FALSE(d.ui.ui_state.ribbonCollapsed);
    EXPECT_EQ(d.find("Bold (Ctrl+B)"), nullptr);  // the Data tab's own body
    EXPECT_NE(d.find("Sort A to Z"), nullptr);
    // A double click on another tab of an expanded ribbon selects it and
    // leaves the ribbon collapsed.
    const toolkit::WidgetRecord* view = d.find("tab View");
    ASSERT_NE(view, nullptr);
    // The end state is that of two single clicks under the rules above: the first selects View,
    // the second falls on a tab now chosen and collapses the ribbon.
    d.frame(Desk::click_at({view->rect.x + view->rect.width / 2, view->rect.y + 10}, 2));
    EXPECT_EQ(d.ui.ui_state.ribbonTab, "View");
    EXPECT_TRUE(d.ui.ui_state.ribbonCollapsed);
}

// The state is set on a bare SpreadsheetUi before anything is drawn, and the one frame that
// follows has to cope with it. A stored "View" and a collapsed flag stand for what normal mode may
// have left behind.
TEST(FullRibbon, DataSheetModeHasNoTabsAndAlwaysShowsTheCompactRibbonExpanded) {
    SpreadsheetUi ui = desk_ui();
    ui.data_sheet = true;
    ui.ui_state.ribbonTab = "View";
    ui.ui_state.ribbonCollapsed = true;
    EXPECT_EQ(ribbon_panel_height(ui), 126);  // its title row (the logo, the chart's title) where the tabs would be
    platform::TestClock clock;
    toolkit::HeadlessWindow window(desk_fonts(), clock, {1440, 900, 1, toolkit::Color::rgb(0xFFFFFF)});
    // Drawing writes to the stored state: "View" and collapsed go in, "Home" and expanded come
    // out.
    auto f = window.run_frame({}, [&](toolkit::Context& ctx) { ribbon_tabs(ui, ctx); });
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(ui.ui_state.ribbonTab, "Home");
    EXPECT_FALSE(ui.ui_state.ribbonCollapsed);
    EXPECT_EQ(toolkit::widget_labelled(*f, "tab Home"), nullptr);
    EXPECT_NE(toolkit::widget_labelled(*f, "Increase Font Size"), nullptr);
}

// contextual_tabs answers from the current state, so it is checked without a frame. The chosen tab
// in ui_state is different: it is corrected while a frame is drawn, so those checks come after
// one.
TEST(FullRibbon, ContextualTabsFollowTheActiveCellsTableAndTheSelectedChart) {
    Desk d;
    EXPECT_TRUE(contextual_tabs(d.ui).empty());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set", Json{{"cell", "A1"}, {"input", "Name"}}).ok());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set", Json{{"cell", "A2"}, {"input", "x"}}).ok());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "selection.set", Json{{"range", "A1:A2"}}).ok());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "insert.table", Json::object()).ok());
    EXPECT_EQ(contextual_tabs(d.ui), std::vector<std::string>{"Table Design"});
    d.frame();
    EXPECT_NE(d.find("tab Table Design"), nullptr);
    // A chart selected over the table is the selection: its tab replaces the
    // table's, the chosen one included, and back when the cells are chosen.
    auto chart = execute_command_text_error(d.ui.engine, "insert.chart", Json{{"type", "column"}});
    ASSERT_TRUE(chart.ok());
    d.ui.ui_state.ribbonTab = "Table Design";
    // The command's answer holds the new chart's id; setting it here selects the chart as the UI
    // would see it, with the active cell still in the table.
    d.ui.selected_object = (*chart)["chart"].get<std::uint32_t>();
    EXPECT_EQ(contextual_tabs(d.ui), std::vector<std::string>{"Chart Design"});
    d.frame();
    EXPECT_EQ(d.find("tab Table Design"), nullptr);
    EXPECT_EQ(d.ui.ui_state.ribbonTab, "Chart Design");
    d.ui.selected_object.reset();
    d.frame();
    EXPECT_EQ(d.ui.ui_state.ribbonTab, "Table Design");
    // D9 lies outside the table at A1:A2, and with no chart selected either, no contextual tab is
    // left.
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "selection.set", Json{{"range", "D9"}}).ok());
    EXPECT_TRUE(contextual_tabs(d.ui).empty());
}

TEST(FullRibbon, TheTitleBarsUndoFollowsTheWorkbookAndItsDragMovesTheWindow) {
    Desk d;
    // The click has to land, so the button is drawn even with an empty history; the log then shows
    // that it ran nothing.
    ASSERT_TRUE(d.click("Undo (Ctrl+Z)"));
    EXPECT_TRUE(d.ui.engine.command_log.empty());  // nothing to undo: inert
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set", Json{{"cell", "B2"}, {"input", "5"}}).ok());
    d.frame();
    ASSERT_TRUE(d.click("Undo (Ctrl+Z)"));
    EXPECT_EQ(d.last_command()["command"], "edit.undo");
    // The undo list: "Can't Undo" with nothing left; the k-th entry undoes k.
    ASSERT_TRUE(d.click("Undo list"));
    EXPECT_NE(d.find("Can't Undo", true), nullptr);
    // Closes the list, so the next click on it opens it afresh with the new entries.
    d.frame({toolkit::KeyEvent{toolkit::Key::Escape, std::nullopt, true, false, {}}});
    // Three commands leave bold second from the top of the history. Choosing its line takes back
    // italic and bold together, hence 2 steps.
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set", Json{{"cell", "B1"}, {"input", "1"}}).ok());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "home.bold", Json::object()).ok());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "home.italic", Json::object()).ok());
    d.frame();
    ASSERT_TRUE(d.click("Undo list"));
    const auto& undo = d.ui.engine.active_document()->undo;
    // Built before the click, because undoing changes the very list that the reference looks into.
    const std::string second = "Undo " + undo[undo.size() - 2].label;
    ASSERT_TRUE(d.click(second, true));
    EXPECT_EQ(d.last_command(), (Json{{"command", "edit.undo"}, {"params", {{"steps", 2}}}}));
    // A drag on the band moves the window by the pointer's way; a double
    // click maximises it.
    const toolkit::WidgetRecord* band = d.find("drag_title");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->rect.height, 38);
    // The pointer of a window system stays on the press point as the
    // window follows it: each step's way is the window's.
    const toolkit::Point from{700, 20};
    d.frame({toolkit::PointerMoved{from}, toolkit::PointerButtonEvent{from, toolkit::PointerButton::Primary, true, {}}});
    // Each round moves the pointer by (10, 5) and puts it back, so four rounds add up to the (40,
    // 20) expected below. If the way were measured from the pointer's last place and not from the
    // press point, each step back would cancel the step out.
    for (int i = 0; i < 4; ++i) {
        d.frame({toolkit::PointerMoved{{from.x + 10, from.y + 5}}});
        d.frame({toolkit::PointerMoved{from}});
    }
    d.frame({toolkit::PointerButtonEvent{from, toolkit::PointerButton::Primary, false, {}}});
    EXPECT_EQ(d.window.outer_position(), (toolkit::Point{40, 20}));
    EXPECT_FALSE(d.window.maximized());
    // The second point is on the band too, clear of the drag's start, and the 2 again makes it a
    // double click.
    d.frame(Desk::click_at({900, 20}, 2));
    EXPECT_TRUE(d.window.maximized());
}

// The undo list shows the newest 20 entries: with 21, the 20th is its last
// line and undoes 20 steps; the oldest is not offered.
TEST(FullRibbon, TheUndoListEndsAtItsTwentiethEntry) {
    // 21 edits are one more than the list holds, the smallest number that shows where it ends.
    Desk d;
    for (int i = 1; i <= 21; ++i)
        ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set", Json{{"cell", "A" + std::to_string(i)}, {"input", std::to_string(i)}}).ok());
    d.frame();
    ASSERT_TRUE(d.click("Undo list"));
    const auto& undo = d.ui.engine.active_document()->undo;
    ASSERT_EQ(undo.size(), 21U);
    // Counts from the newest, starting at 1: with 21 entries line(20) is undo[1] and line(21) is
    // undo[0], the oldest. An entry's action text is shown, or its label when the action is empty.
    const auto line = [&](std::size_t k) {
        const UndoEntry& e = undo[undo.size() - k];
        return "Undo " + (e.action.empty() ? e.label : e.action);
    };
    // If the two lines read alike, the oldest could not be seen to be absent while the 20th is
    // there.
    ASSERT_NE(line(20), line(21));
    EXPECT_EQ(d.find(line(21), true), nullptr);
    ASSERT_TRUE(d.click(line(20), true));
    EXPECT_EQ(d.last_command(), (Json{{"command", "edit.undo"}, {"params", {{"steps", 20}}}}));
}

// With "A" typed, the three tips cover the cases: "ASA" has "SA" still to type, "A" has nothing
// left, and "HB" does not begin with what was typed.
TEST(FullRibbon, KeyTipBadgesShowTheLettersStillToTypeInThePalettesColours) {
    SpreadsheetUi ui = desk_ui();
    // Each call draws in a window of its own, so nothing remains from the palette before. It hands
    // back the drawn texts with their colours, and the whole frame for a look at the boxes behind
    // them.
    const auto badges = [&](std::optional<std::string> typed, bool dark) {
        ui.key_tips.typed = std::move(typed);
        platform::TestClock clock;
        toolkit::HeadlessWindow window(desk_fonts(), clock, {400, 200, 1, toolkit::Color::rgb(0xFFFFFF)});
        auto f = window.run_frame({}, [&](toolkit::Context& ctx) {
            apply_ui_visuals(ctx, dark);
            toolkit::CentralPanel().show(ctx, [&](toolkit::Ui& area) {
                ribbon_key_tips(ui, area, "ASA", 100, 50);
                ribbon_key_tips(ui, area, "A", 200, 50);
                ribbon_key_tips(ui, area, "HB", 300, 50);
            });
        });
        std::vector<std::pair<std::string, toolkit::Color>> out;
        for (const toolkit::Shape& s : f->output.shapes.shapes)
            if (const auto* t = std::get_if<toolkit::TextShape>(&s)) out.emplace_back(t->text, t->color);
        return std::make_pair(out, std::move(*f));
    };
    // With no value in typed, no badge text is drawn at all.
    EXPECT_TRUE(badges(std::nullopt, false).first.empty());
    auto [light, frame] = badges("A", false);
    ASSERT_EQ(light.size(), 1u);  // "A" itself is complete, "HB" is another tab's
    EXPECT_EQ(light[0].first, "SA");
    EXPECT_EQ(light[0].second, toolkit::Color::rgb(0x242424));
    // Fill and outline are gathered apart, as they may come in one shape or in two. The fill
    // counts only if it spans x = 100, where "ASA" was placed, so a white box elsewhere does not
    // pass for it.
    bool fill = false, border = false;
    for (const toolkit::Shape& s : frame.output.shapes.shapes)
        if (const auto* r = std::get_if<toolkit::RectShape>(&s)) {
            fill |= r->fill == toolkit::Color::rgb(0xFFFFFF) && r->rect.x < 100 && r->rect.right() > 100;
            border |= r->stroke && r->stroke->color == toolkit::Color::rgb(0x616161);
        }
    EXPECT_TRUE(fill && border);
    auto dark = badges("A", true).first;
    ASSERT_EQ(dark.size(), 1u);
    EXPECT_EQ(dark[0].second, toolkit::Color::rgb(0xEEEEEE));
}

TEST(FullRibbon, StyleGalleriesHoldTheirStylesAndTheTilesReadTheWorkbook) {
    std::size_t tiles = 0;
    for (const CellStyleSection& s : cell_style_sections_for_tests()) tiles += s.styles.size();
    // 47 tiles in all. The sum alone is checked, so a style moved from one section to another goes
    // unnoticed here.
    EXPECT_EQ(tiles, 4u + 8 + 6 + 24 + 5);
    EXPECT_EQ(cell_style_border_width(BorderStyle::Thick), 3);
    EXPECT_EQ(cell_style_border_width(BorderStyle::None), 0);
    EXPECT_EQ(cell_style_border_width(BorderStyle::Double), 3);
    // The first argument picks the group, 1 for Medium and 2 for Dark; the second is the number as
    // it stands in the name, counted from 1.
    EXPECT_EQ(table_style_name(1, 2), "TableStyleMedium2");
    EXPECT_EQ(table_style_name(2, 11), "TableStyleDark11");
    // A name the workbook lacks is drawn in the built-in style; a name no
    // one knows in the default format.
    Workbook wb;
    EXPECT_EQ(cell_style_for_tile(wb, "Good"), builtin_cell_style("Good", wb.theme).value());
    // Gives the line above its worth: if the built-in Good equalled the default format, falling
    // back to the default would pass there too.
    EXPECT_NE(cell_style_for_tile(wb, "Good"), default_style());
    EXPECT_EQ(cell_style_for_tile(wb, "No Such Style"), default_style());
    Desk d;
    ASSERT_TRUE(d.click("Format as Table"));
    EXPECT_NE(d.find("TableStyleLight21", true), nullptr);
    EXPECT_NE(d.find("TableStyleDark11", true), nullptr);
    // Dark11 is found and Dark12 is not, so the dark group ends at 11.
    EXPECT_EQ(d.find("TableStyleDark12", true), nullptr);
}

// A book that calls its Normal "Standard" (built-in style 0 in its file)
// shows that one Normal once, under its own name and in its own look, and
// the tile applies it as the Normal.
TEST(FullRibbon, TheCellStylesGalleryShowsALocalisedNormalOnce) {
    Workbook made = new_workbook();
    made.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(1), nullptr, 0});
    // The book is written out, its styles part is replaced inside the zip and the result is read
    // back, so the style comes through the real reader. The other parts stay as the writer made
    // them.
    auto entries = formats::opc::read_zip(*io::write_xlsx_workbook(made));
    ASSERT_TRUE(entries);
    // The one font is bold, the mark by which the tile's look can be told from the built-in
    // Normal.
    for (auto& e : *entries)
        if (e.name == "xl/styles.xml")
            e.data = "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fonts count=\"1\">"
                     "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts><fills count=\"1\"><fill>"
                     "<patternFill patternType=\"none\"/></fill></fills><borders count=\"1\"><border/></borders>"
                     "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\"/></cellStyleXfs><cellXfs count=\"1\">"
                     "<xf numFmtId=\"0\" fontId=\"0\" xfId=\"0\"/></cellXfs><cellStyles count=\"1\">"
                     "<cellStyle name=\"Standard\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    auto read = io::read_xlsx_workbook(*formats::opc::write_zip(*entries));
    ASSERT_TRUE(read);
    Desk d;
    // The book read from the file takes the place of the desk's own, and a frame is run so that
    // the ribbon draws from it.
    d.ui.engine.active_document()->workbook = std::make_shared<Workbook>(read->workbook);
    d.frame();
    const auto count = [&d](const std::string& name) {
        return std::count_if(d.last.output.widgets.begin(), d.last.output.widgets.end(),
                             [&](const toolkit::WidgetRecord& w) { return w.info && w.info->label == name; });
    };
    // A widget outside the gallery may also be labelled "Normal". The count before opening is the
    // base, and the open gallery must not add to it.
    const auto normals_outside = count("Normal");
    ASSERT_TRUE(d.click("Cell Styles"));
    EXPECT_EQ(count("Standard"), 1);
    EXPECT_EQ(count("Normal"), normals_outside);
    // Bold comes from the file's font, so the tile is drawn in the book's look.
    EXPECT_EQ(cell_style_for_tile(*d.ui.engine.active_document()->workbook, "Standard").font.bold, true);
    ASSERT_TRUE(d.click("Standard", true));
    EXPECT_EQ(d.last_command(), (Json{{"command", "home.cellStyle"}, {"params", {{"name", "Standard"}}}}));
    const Workbook& now = *d.ui.engine.active_document()->workbook;
    // The Normal is kept under an empty style name. Finding "" after applying "Standard" shows
    // that A1 took the Normal itself and not a separate style of that name.
    EXPECT_EQ(now.styles.get(effective_style_id(now.sheet(0), 0, 0)).named_style, "");
}

}  // namespace
}  // namespace kg::sheet::ui
