// The dialog host in frames of a headless window: Escape, Enter, clicks on
// the window's widgets, and the return to the dialog that opened another.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/test_files.h"
#include "base/test_waits.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/io/style_from_json.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"
#include "cmake/kg_test_data_dir.h"

namespace kg::sheet::ui {

namespace {

struct HostWindow {
    platform::TestClock clock;
    toolkit::HeadlessWindow window;
    SpreadsheetUi ui;
    HostWindow()
        : window(*toolkit::FontSet::create(toolkit::installed_font_families()), clock, {}),
          ui(new_spreadsheet_ui(Engine(all_commands()), {})) {
        ui.engine.new_untitled_workbook();
        frame();
        frame();
    }
    toolkit::HeadlessFrame frame(std::vector<toolkit::Event> events = {}) {
        clock.advance_ms(16);
        auto f = window.run_frame(std::move(events), [&](toolkit::Context& ctx) {
            update_spreadsheet_ui(ui, ctx);
            show_spreadsheet_ui(ui, ctx);
        });
        EXPECT_TRUE(f.ok());
        return std::move(*f);
    }
    // Opens a dialog and draws it until it stands still (its window is sized
    // in the first frame, a grid's columns in the second, and a window is
    // centred on the size of the frame before).
    void open(const std::string& kind, Json args = Json::object()) {
        open_dialog(ui, kind, std::move(args));
        frame();
        frame();
        frame();
        last = frame();
    }
    void key(toolkit::Key k) {
        frame({toolkit::KeyEvent{k, std::nullopt, true, false, {}}, toolkit::KeyEvent{k, std::nullopt, false, false, {}}});
        frame();
        frame();
        last = frame();
    }
    // The `index`-th widget of that name (from 0); with `below_ribbon`, only
    // those under the title bar and the ribbon count (how many of the
    // ribbon's controls show depends on the window's width).
    void click(const std::string& name, std::size_t index = 0, bool below_ribbon = false) {
        const toolkit::WidgetRecord* found = nullptr;
        for (const toolkit::WidgetRecord& r : last.output.widgets)
            if (r.info && r.info->label == name && (!below_ribbon || r.rect.y >= 164) && !found && index-- == 0)
                found = &r;
        ASSERT_NE(found, nullptr) << name;
        const toolkit::Point at{found->rect.x + found->rect.width / 2, found->rect.y + found->rect.height / 2};
        frame({toolkit::PointerMoved{at}});
        frame({toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, true, {}},
               toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, false, {}}});
        // A window that changed its size is centred again a frame later.
        frame();
        frame();
        last = frame();
    }
    // Draws frames while the Solver dialog's run solves on its thread, then
    // until the window stands still. The bound only keeps a broken build
    // from hanging: a loaded machine may take many seconds for the run.
    void finish_solving() {
        (void)test_waits::eventually([&] {
            if (!ui.dialog || !ui.dialog->solver_worker) return true;
            frame();
            return false;
        }, std::chrono::milliseconds(1));
        frame();
        frame();
        last = frame();
    }
    float row_height_of_a1() const { return row_height(ui.engine.active_document()->workbook->sheet(0), 0); }
    toolkit::HeadlessFrame last;
};

}  // namespace

TEST(DialogHost, EscapeClosesWithoutApplyingAndEnterApplies) {
    HostWindow w;
    w.open("rowHeight");
    set_dialog_field(*w.ui.dialog, "height", 44);
    w.key(toolkit::Key::Escape);
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(w.row_height_of_a1(), 20.0f);
    w.open("rowHeight");
    set_dialog_field(*w.ui.dialog, "height", 44);
    w.key(toolkit::Key::Enter);
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(w.row_height_of_a1(), 44.0f);
    // Cancel and the title bar's close button change nothing either.
    w.open("rowHeight");
    set_dialog_field(*w.ui.dialog, "height", 60);
    w.click(" Cancel ");
    EXPECT_FALSE(w.ui.dialog);
    w.open("rowHeight");
    set_dialog_field(*w.ui.dialog, "height", 60);
    w.click("\xE2\x9C\x95");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(w.row_height_of_a1(), 44.0f);
}

// A box of a dialog ticked by Space (the focus on it) is no OK: the dialog
// stays open, and the space goes into no cell. Enter with the focus on the
// box is the dialog's default action, as in any dialog: OK, the box untouched.
TEST(DialogHost, ABoxTickedByAKeyLeavesTheDialogOpen) {
    HostWindow w;
    w.open("sort");
    const toolkit::WidgetRecord* box = nullptr;
    for (const toolkit::WidgetRecord& r : w.last.output.widgets)
        if (r.info && r.info->label == "My list has headers") box = &r;
    ASSERT_NE(box, nullptr);
    w.window.ctx().memory().request_focus(box->id);
    w.last = w.frame();
    const auto press = [&](toolkit::Key k) {
        std::vector<toolkit::Event> events = {toolkit::KeyEvent{k, std::nullopt, true, false, {}}};
        if (k == toolkit::Key::Space) events.push_back(toolkit::TextEvent{" "});
        events.push_back(toolkit::KeyEvent{k, std::nullopt, false, false, {}});
        w.frame(events);
        w.last = w.frame();
    };
    const bool was = w.ui.dialog->values["header"].get<bool>();
    press(toolkit::Key::Space);
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_NE(w.ui.dialog->values["header"].get<bool>(), was);
    EXPECT_FALSE(w.ui.cell_edit);
    EXPECT_TRUE(w.ui.engine.command_log.empty() || w.ui.engine.command_log.back().id != "data.sort");
    press(toolkit::Key::Enter);
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_FALSE(w.ui.cell_edit);
    ASSERT_FALSE(w.ui.engine.command_log.empty());
    EXPECT_EQ(w.ui.engine.command_log.back().id, "data.sort");
    EXPECT_EQ(w.ui.engine.command_log.back().args.value("header", was), !was);  // as Space left it
}

TEST(DialogHost, AFailedOkKeepsTheDialogWithTheErrorUnderItsTitle) {
    HostWindow w;
    w.open("renameSheet");
    set_dialog_field(*w.ui.dialog, "name", "a/b?");
    w.key(toolkit::Key::Enter);
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->values["name"], "a/b?");
    ASSERT_TRUE(w.ui.message_box);
    EXPECT_EQ(w.ui.message_box->title, "Rename Sheet");
}

// A form whose first control is a text box opens with the keys in it (New
// Name's name; a password under its note): what is typed first lands there.
// One that starts with a choice or a number keeps them on OK.
TEST(DialogHost, AFormOpensWithTheKeysInItsFirstTextBox) {
    struct Case {
        const char* kind;
        Json args;
        const char* key;
        bool typed_lands;
    };
    for (const Case& c : {Case{"defineName", Json::object(), "name", true},
                          Case{"openPassword", Json{{"path", "/books/Budget.xlsx"}}, "password", true},
                          Case{"rowHeight", Json::object(), "height", false}, Case{"pasteSpecial", Json::object(), "what", false}}) {
        SCOPED_TRACE(c.kind);
        HostWindow w;
        w.open(c.kind, c.args);
        ASSERT_TRUE(w.ui.dialog);
        const Json before = w.ui.dialog->values.value(c.key, Json());
        w.frame({toolkit::TextEvent{"Rate"}});
        w.frame();
        ASSERT_TRUE(w.ui.dialog);
        EXPECT_EQ(w.ui.dialog->values.value(c.key, Json()), c.typed_lands ? Json("Rate") : before);
        EXPECT_FALSE(w.ui.cell_edit);  // the keys stayed in the dialog
    }
}

// Enter in a note's box is the form's OK, as anywhere in the form: the note
// is made with the text typed and no line break after it.
TEST(DialogHost, EnterInANotesBoxMakesTheNote) {
    HostWindow w;
    w.open("comment", Json{{"threaded", false}});
    w.frame({toolkit::TextEvent{"Check the total"}});
    w.key(toolkit::Key::Enter);
    EXPECT_FALSE(w.ui.dialog);
    w.open("comment", Json{{"threaded", false}});
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->values["text"], "Check the total");
}

TEST(DialogHost, TheNameManagersNewFormReturnsToItWhenClosed) {
    HostWindow w;
    w.open("nameManager");
    w.click("New\xE2\x80\xA6");
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->kind, "defineName");
    w.key(toolkit::Key::Escape);
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->kind, "nameManager");
    // A name made through the form shows in the manager's table.
    w.click("New\xE2\x80\xA6");
    set_dialog_field(*w.ui.dialog, "name", "Rate");
    set_dialog_field(*w.ui.dialog, "refersTo", "=Sheet1!$B$2");
    w.key(toolkit::Key::Enter);
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->kind, "nameManager") << (w.ui.message_box ? w.ui.message_box->body : "");
    w.last = w.frame();
    bool listed = false;
    for (const toolkit::WidgetRecord& r : w.last.output.widgets) listed = listed || (r.info && r.info->label == "Rate");
    EXPECT_TRUE(listed);
}

// The rules manager reads the rules each frame without a command in the
// log (the Action Journal keeps the user's own history), newest rule
// first, and its buttons are commands.
TEST(DialogHost, TheRulesManagerReadsTheRulesWithoutLoggingAndItsButtonsRunCommands) {
    HostWindow w;
    for (const char* range : {"A1:A10", "C1:C10"})
        ASSERT_TRUE(execute_command_text_error(w.ui.engine, "home.conditionalFormat",
                                               Json{{"range", range}, {"rule", {{"type", "cellIs"}, {"operator", "greaterThan"}, {"formula", "5"}}}})
                        .ok());
    const std::size_t logged = w.ui.engine.command_log.size();
    w.open("manageRules");
    for (int i = 0; i < 5; ++i) w.last = w.frame();
    EXPECT_EQ(w.ui.engine.command_log.size(), logged);
    bool second = false;
    for (const toolkit::WidgetRecord& r : w.last.output.widgets)
        second = second || (r.info && r.info->label.starts_with("2. ") && r.info->label.ends_with("applies to A1:A10"));
    EXPECT_TRUE(second);
    w.click("Delete", 0, true);  // the first row's
    ASSERT_EQ(w.ui.engine.command_log.size(), logged + 1);
    EXPECT_EQ(w.ui.engine.command_log.back().id, "home.manageRules");
    EXPECT_EQ(w.ui.engine.command_log.back().args, (Json{{"delete", 0}}));
}

TEST(DialogHost, FormatCellsAppliesItsWorkingStyleOnlyOnOk) {
    HostWindow w;
    w.open("formatCells", Json{{"tab", "Font"}});
    w.click("Bold");
    w.click("Protection");
    w.click("Hidden");
    EXPECT_EQ(w.ui.dialog->values["style"]["font"]["bold"], true);  // kept across tabs
    w.click(" Cancel ");
    EXPECT_EQ(execute_command_text_error(w.ui.engine, "cell.get", Json::object())->value("style", Json())["font"]["bold"], false);
    w.open("formatCells", Json{{"tab", "Font"}});
    w.click("Bold");
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(execute_command_text_error(w.ui.engine, "cell.get", Json::object())->value("style", Json())["font"]["bold"], true);
}

// The Font tab's colour is the Fill tab's palette: a tint of a theme colour
// becomes the font's colour, "Automatic" clears it.
TEST(DialogHost, FormatCellsFontColourOffersTheThemeColoursAndTints) {
    HostWindow w;
    w.open("formatCells", Json{{"tab", "Font"}});
    const std::string tint = palette_color_text(default_theme().colors, {2, 4});
    w.click(tint);
    auto style = io::style_from_json_value(w.ui.dialog->values["style"]);
    ASSERT_TRUE(style.ok());
    EXPECT_EQ(style->font.color, kg::sheet::Color::from_rgb(*parse_hex_color(tint) & 0xFFFFFF)) << tint;
    w.click("Automatic");
    style = io::style_from_json_value(w.ui.dialog->values["style"]);
    ASSERT_TRUE(style.ok());
    EXPECT_EQ(style->font.color, kg::sheet::Color::automatic());
}

TEST(DialogHost, FormatCellsBorderStylesAreNamedWithTheirSide) {
    HostWindow w;
    w.open("formatCells", Json{{"tab", "Border"}});
    w.click("Bottom double");
    w.click("Diagonal \xE2\x86\x97 dashed");
    const Json borders = w.ui.dialog->values["style"]["borders"];
    EXPECT_EQ(borders["bottom"]["style"], "Double");
    EXPECT_EQ(borders["diag_up"]["style"], "Dashed") << borders.dump();
    EXPECT_EQ(borders["top"]["style"], "None");
    bool marked = false;
    for (const toolkit::WidgetRecord& r : w.last.output.widgets)
        marked = marked || (r.info && r.info->label == "Bottom double" && r.info->selected == std::optional<bool>(true));
    EXPECT_TRUE(marked);
}

// Tab walks the Sort dialog's controls round and round, never the ribbon
// or the grid behind it; the focus starts on OK and goes back to the
// window's control that held it once the dialog closes.
TEST(DialogHost, TabStaysInsideTheSortDialog) {
    HostWindow w;
    w.last = w.frame();
    const toolkit::WidgetRecord* behind = nullptr;
    for (const toolkit::WidgetRecord& r : w.last.output.widgets)
        if (!behind && r.sense.focusable && r.info && r.info->type == toolkit::WidgetType::Button && r.info->enabled) behind = &r;
    ASSERT_NE(behind, nullptr);
    const toolkit::Id opener = behind->id;
    w.window.ctx().memory().request_focus(opener);
    w.open("sort");
    const toolkit::Id layer = dialog_window_id("sort");
    const auto layer_of_focus = [&](const toolkit::HeadlessFrame& f) -> std::optional<toolkit::Id> {
        const auto& focused = w.window.ctx().memory().focused;
        for (const toolkit::WidgetRecord& r : f.output.widgets)
            if (focused && r.id == *focused) return r.layer.id;
        return std::nullopt;
    };
    std::vector<toolkit::Id> stops;
    for (const toolkit::WidgetRecord& r : w.last.output.widgets)
        if (r.layer.id == layer && r.sense.focusable && r.info && r.info->enabled) stops.push_back(r.id);
    ASSERT_GT(stops.size(), 3u);
    ASSERT_TRUE(w.window.ctx().memory().focused);
    const toolkit::WidgetRecord* ok = nullptr;
    for (const toolkit::WidgetRecord& r : w.last.output.widgets)
        if (r.id == *w.window.ctx().memory().focused) ok = &r;
    ASSERT_NE(ok, nullptr);
    EXPECT_NE(ok->info->label.find("OK"), std::string::npos) << ok->info->label;
    std::vector<toolkit::Id> visited;
    for (std::size_t i = 0; i < stops.size() + 2; ++i) {
        const auto f = w.frame({toolkit::KeyEvent{toolkit::Key::Tab, std::nullopt, true, false, {}},
                                toolkit::KeyEvent{toolkit::Key::Tab, std::nullopt, false, false, {}}});
        ASSERT_EQ(layer_of_focus(f), layer) << "Tab " << i + 1;
        visited.push_back(*w.window.ctx().memory().focused);
    }
    for (const toolkit::Id& stop : stops) EXPECT_NE(std::find(visited.begin(), visited.end(), stop), visited.end());
    ASSERT_TRUE(w.ui.dialog);
    w.key(toolkit::Key::Escape);
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(w.window.ctx().memory().focused, opener);
    // The window's control focused behind the open dialog takes no Enter:
    // the dialog's OK does.
    w.open("sort");
    w.window.ctx().memory().request_focus(opener);
    w.key(toolkit::Key::Enter);
    EXPECT_FALSE(w.ui.dialog);
    ASSERT_FALSE(w.ui.engine.command_log.empty());
    EXPECT_EQ(w.ui.engine.command_log.back().id, "data.sort");
}

TEST(DialogHost, SortLevelsAreAddedRemovedAndSentAsKeys) {
    HostWindow w;
    w.open("sort");
    w.click("+ Add Level");
    ASSERT_EQ(w.ui.dialog->values["levels"].size(), 2u);
    w.click("+ Add Level");
    ASSERT_EQ(w.ui.dialog->values["levels"].size(), 3u);
    EXPECT_EQ(w.ui.dialog->values["levels"][2], (Json{{"by", "values"}, {"column", "B"}, {"order", "asc"}}));
    w.click("Delete Level");  // the first level's cross
    ASSERT_TRUE(w.ui.dialog);
    ASSERT_EQ(w.ui.dialog->values["levels"].size(), 2u);
    EXPECT_EQ(w.ui.dialog->values["levels"][0]["column"], "B");
    // The last level stays.
    w.click("Delete Level");
    w.click("Delete Level");
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->values["levels"].size(), 1u);
    // The cross's name goes through the window's language; no table holds
    // it, so German names it in English.
    w.ui.ui_state.language = UiLanguage::De;
    w.frame();
    w.last = w.frame();
    w.click("Delete Level");
    EXPECT_EQ(w.ui.dialog->values["levels"].size(), 1u);
}

TEST(DialogHost, PasteSpecialLettersPickWithoutBeingTyped) {
    HostWindow w;
    w.open("pasteSpecial");
    const auto press = [&](toolkit::Key k, const char* text) {
        w.frame({toolkit::KeyEvent{k, std::nullopt, true, false, {}}, toolkit::TextEvent{text},
                 toolkit::KeyEvent{k, std::nullopt, false, false, {}}});
    };
    press(toolkit::Key::V, "v");
    EXPECT_EQ(w.ui.dialog->values["what"], "values");
    EXPECT_FALSE(w.ui.cell_edit);  // the letter reached no other widget
    press(toolkit::Key::E, "e");
    EXPECT_EQ(w.ui.dialog->values["transpose"], true);
    press(toolkit::Key::E, "e");
    EXPECT_EQ(w.ui.dialog->values["transpose"], false);
    // With Ctrl held a letter is not the dialog's.
    w.frame({toolkit::KeyEvent{toolkit::Key::F, std::nullopt, true, false, toolkit::Modifiers{false, true, false, false, true}}});
    EXPECT_EQ(w.ui.dialog->values["what"], "values");
}

TEST(DialogBodies, ListTexts) {
    SpreadsheetUi ui = new_spreadsheet_ui(Engine(all_commands()), {});
    const Json sumif{{"name", "SUMIF"}, {"description", "Adds the cells specified by a given condition."}};
    const Json avg{{"name", "MEAN"}, {"description", "Returns the Average of its arguments."}};
    EXPECT_TRUE(function_matches_search(ui, "", Json::object()));
    EXPECT_TRUE(function_matches_search(ui, "sum", sumif));
    EXPECT_TRUE(function_matches_search(ui, "average", avg));
    EXPECT_FALSE(function_matches_search(ui, "average", sumif));
    EXPECT_FALSE(function_matches_search(ui, "sum", Json{{"name", 3}}));
    // The row's phrase follows the language; the sheet's parts stay as they are.
    const Json rule = Json::parse(R"({"rule":{"CellIs":{}},"ranges":["A1:A10","C1:C10"]})");
    EXPECT_EQ(rule_row_text(0, rule, UiLanguage::En), "1. CellIs  applies to A1:A10,C1:C10");
    EXPECT_EQ(rule_row_text(0, rule, UiLanguage::Pt), "1. CellIs  aplica-se a A1:A10,C1:C10");
    EXPECT_EQ(rule_row_text(2, Json::parse(R"({"rule":{}})"), UiLanguage::Pt), "3.   aplica-se a ");
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

namespace {

void run_engine(SpreadsheetUi& ui, const char* id, const std::string& args) {
    auto r = execute_command_text_error(ui.engine, id, Json::parse(args));
    ASSERT_TRUE(r) << id << ": " << r.error();
}

Json cell_input(SpreadsheetUi& ui, const char* cell) {
    auto r = execute_command_text_error(ui.engine, "cell.get", Json{{"cell", cell}});
    return r ? dialog_arg(*r, "input") : Json(nullptr);
}

}  // namespace

TEST(WhatIfDialogs, GoalSeekRunsOnOkAndReportsWithANoticeOrTheMessageBox) {
    HostWindow w;
    run_engine(w.ui, "cell.set", R"({"cell":"A1","input":"1"})");
    run_engine(w.ui, "cell.set", R"({"cell":"B1","input":"=A1*4"})");
    w.open("goalSeek");
    set_dialog_field(*w.ui.dialog, "set", "B1");
    set_dialog_field(*w.ui.dialog, "to", "10");
    set_dialog_field(*w.ui.dialog, "changing", "A1");
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    ASSERT_TRUE(w.ui.toast);
    EXPECT_EQ(w.ui.toast->english(), "Goal Seeking found a solution: 2.5");
    EXPECT_EQ(cell_input(w.ui, "A1"), "2.5");
    // An error closes the dialog too, shown under the dialog's name.
    w.open("goalSeek");
    set_dialog_field(*w.ui.dialog, "set", "A1");  // not a formula cell
    set_dialog_field(*w.ui.dialog, "changing", "A1");
    w.key(toolkit::Key::Enter);
    EXPECT_FALSE(w.ui.dialog);
    ASSERT_TRUE(w.ui.message_box);
    EXPECT_EQ(w.ui.message_box->title, "Goal Seek");
    EXPECT_EQ(w.ui.message_box->body.find("`: "), std::string::npos);
    // Cancel runs nothing.
    w.ui.message_box.reset();
    w.open("goalSeek");
    set_dialog_field(*w.ui.dialog, "set", "B1");
    set_dialog_field(*w.ui.dialog, "to", "40");
    set_dialog_field(*w.ui.dialog, "changing", "A1");
    w.click(" Cancel ");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(cell_input(w.ui, "A1"), "2.5");
}

TEST(WhatIfDialogs, SolverBuildsConstraintsAndSolveOpensTheResults) {
    HostWindow w;
    run_engine(w.ui, "cell.set", R"({"cell":"A1","input":"1"})");
    run_engine(w.ui, "cell.set", R"({"cell":"B1","input":"=A1*3"})");
    w.open("solver");
    set_dialog_field(*w.ui.dialog, "newLhs", "  A1 ");
    set_dialog_field(*w.ui.dialog, "newRhs", " 7");
    w.click("Add");
    EXPECT_EQ(w.ui.dialog->values["constraints"].dump(), R"(["A1 <= 7"])");
    EXPECT_EQ(w.ui.dialog->values["newLhs"], "");
    EXPECT_EQ(w.ui.dialog->values["newRhs"], "");
    // int takes no right side even when one is typed; an empty left side adds nothing.
    set_dialog_field(*w.ui.dialog, "newOp", "int");
    set_dialog_field(*w.ui.dialog, "newLhs", "A1");
    set_dialog_field(*w.ui.dialog, "newRhs", "3");
    w.click("Add");
    w.click("Add");
    EXPECT_EQ(w.ui.dialog->values["constraints"].dump(), R"(["A1 <= 7","A1 int"])");
    w.ui.dialog->selected = 1;
    w.click("Delete", 0, true);  // the dialog's
    EXPECT_EQ(w.ui.dialog->values["constraints"].dump(), R"(["A1 <= 7"])");
    // A blank objective makes Solve do nothing.
    set_dialog_field(*w.ui.dialog, "objective", "   ");
    w.click("  Solve  ");
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->kind, "solver");
    set_dialog_field(*w.ui.dialog, "objective", "B1");
    set_dialog_field(*w.ui.dialog, "variables", "A1");
    w.click("  Solve  ");
    w.finish_solving();
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->kind, "solverResults");
    EXPECT_EQ(w.ui.dialog->values["changed"], true);
    EXPECT_EQ(w.ui.dialog->values["status"], "converged");  // ended by itself, not stopped
    EXPECT_NEAR(std::stod(cell_input(w.ui, "A1").get<std::string>()), 7, 1e-6);
    // Restore Original Values undoes the run; no report was asked for.
    w.click("Restore Original Values");
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(cell_input(w.ui, "A1"), "1");
    EXPECT_EQ(w.ui.engine.active_document()->workbook->sheet_count(), 1u);
}

TEST(WhatIfDialogs, SolverResultsWriteTheChosenReports) {
    HostWindow w;
    run_engine(w.ui, "cell.set", R"({"cell":"A1","input":"1"})");
    run_engine(w.ui, "cell.set", R"({"cell":"B1","input":"=A1*3"})");
    w.open("solver");
    set_dialog_field(*w.ui.dialog, "objective", "B1");
    set_dialog_field(*w.ui.dialog, "variables", "A1");
    set_dialog_field(*w.ui.dialog, "constraints", Json::array({"A1 <= 5"}));
    confirm_open_dialog(w.ui);
    w.frame();
    w.frame();
    w.last = w.frame();
    ASSERT_TRUE(w.ui.dialog);
    w.click("Limits");
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(cell_input(w.ui, "A1"), "5");  // kept
    const Workbook& book = *w.ui.engine.active_document()->workbook;
    ASSERT_EQ(book.sheet_count(), 2u);
    const std::string names = book.sheet(0).name + "," + book.sheet(1).name;
    EXPECT_NE(names.find("Limits"), std::string::npos) << names;
}

TEST(ChartAndSearchDialogs, SelectDataSendsOnlyWhatChanged) {
    DialogState s = new_dialog_state("selectData", "Select Data Source",
                                     Json{{"categories", "=Sheet1!A2:A3"}, {"categories0", "=Sheet1!A2:A3"}, {"chart", 3},
                                          {"names", {"N", "S", "E"}}, {"range", "=Sheet1!A1:D3"}, {"range0", "=Sheet1!A1:D3"},
                                          {"remove", Json::array()}});
    struct Case {
        const char* changes;
        const char* sent;
    };
    const Case cases[] = {
        {"{}", R"({"chart":3})"},
        {R"({"remove":[1,"x",-2]})", R"({"chart":3,"removeSeries":[1]})"},
        {R"({"range":"=Sheet1!A1:C3","remove":[1]})", R"({"categories":"=Sheet1!A2:A3","chart":3,"range":"=Sheet1!A1:C3"})"},
        {R"({"range":"=Sheet1!A1:C3","categories":""})", R"({"categories":"","chart":3,"range":"=Sheet1!A1:C3"})"},
        {R"({"range":"=Sheet1!A1:C3","categories":"","categories0":""})", R"({"chart":3,"range":"=Sheet1!A1:C3"})"},
        {R"({"categories":"=Sheet1!B2:B3"})", R"({"categories":"=Sheet1!B2:B3","chart":3})"},
    };
    for (const Case& c : cases) {
        DialogState t = s;
        const Json changes = Json::parse(c.changes);
        for (const auto& [key, value] : changes.items()) t.values[key] = value;
        EXPECT_EQ(select_data_arguments(t).dump(), c.sent) << c.changes;
    }
}

TEST(ChartAndSearchDialogs, SelectDataRemovesASeriesOfTheChart) {
    HostWindow w;
    int row = 0;
    for (const char* line : {"Month,North,South", "Jan,4,5", "Feb,6,7"}) {
        ++row;
        std::string text = line;
        for (int col = 0; col < 3; ++col) {
            const std::size_t comma = text.find(',');
            run_engine(w.ui, "cell.set", Json{{"cell", std::string(1, static_cast<char>('A' + col)) + std::to_string(row)},
                                              {"input", text.substr(0, comma)}}.dump());
            text = comma == std::string::npos ? "" : text.substr(comma + 1);
        }
    }
    run_engine(w.ui, "selection.set", R"({"range":"A1:C3"})");
    run_engine(w.ui, "insert.chart", R"({"type":"column"})");
    const auto charts_now = [&]() -> const std::vector<Chart>& { return w.ui.engine.active_document()->workbook->sheet(0).charts; };
    const std::uint32_t id = charts_now().at(0).id;
    w.open("selectData", Json{{"chart", id}});
    ASSERT_TRUE(w.ui.dialog);
    // OK without a change runs nothing.
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    const std::size_t commands = w.ui.engine.command_log.size();
    w.open("selectData", Json{{"chart", id}});
    w.click("Remove", 1);
    EXPECT_EQ(w.ui.dialog->values["remove"].dump(), "[1]");
    // One series left: its Remove is disabled, so a click changes nothing.
    w.click("Remove", 0);
    EXPECT_EQ(w.ui.dialog->values["remove"].dump(), "[1]");
    w.click("Keep");
    EXPECT_EQ(w.ui.dialog->values["remove"].dump(), "[]");
    w.click("Remove", 1);
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_GT(w.ui.engine.command_log.size(), commands);
    ASSERT_EQ(charts_now().size(), 1u);
    EXPECT_EQ(charts_now()[0].series.size(), 1u);
    // A range that does not read keeps the dialog open with the error.
    w.open("selectData", Json{{"chart", id}});
    set_dialog_field(*w.ui.dialog, "range", "=nonsense!!");
    w.click("   OK   ");
    ASSERT_TRUE(w.ui.dialog);
    ASSERT_TRUE(w.ui.message_box);
    EXPECT_EQ(w.ui.message_box->title, "Select Data Source");
}

// Without the desktop's picker, Insert Picture's Browse… opens the window's
// own file dialog; the path chosen there comes back into Insert Picture.
TEST(ChartAndSearchDialogs, InsertPictureBrowsesThroughTheWindowsOwnDialog) {
    HostWindow w;
    w.open("insertPicture", Json{{"placement", "overCells"}});
    w.click("Browse\xE2\x80\xA6");
    ASSERT_TRUE(w.ui.dialog);
    ASSERT_EQ(w.ui.dialog->kind, "fileChooser");
    const std::string picture = std::string(KG_TEST_DATA_DIR) + "/../../icons/data/app_logo.png";
    w.frame({toolkit::TextEvent{picture}, toolkit::KeyEvent{toolkit::Key::Enter, std::nullopt, true, false, {}}});
    w.frame();
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->kind, "insertPicture") << w.ui.dialog->values.dump();
    EXPECT_EQ(w.ui.dialog->values["alt"], "app_logo.png");
    EXPECT_TRUE(w.ui.dialog->values["path"].get<std::string>().ends_with("/app_logo.png"));
}

// Find and Replace opens with "Find what" focused: the first keys typed are
// the search, with no click on the field first.
TEST(ChartAndSearchDialogs, FindAndReplaceTakesTheFirstKeys) {
    HostWindow w;
    open_dialog(w.ui, "find", Json::object());
    w.frame({toolkit::TextEvent{"sal"}});
    w.frame({toolkit::TextEvent{"es"}});
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->values["what"], "sales");
}

bool draws_text(const toolkit::HeadlessFrame& f, const std::string& text) {
    return std::any_of(f.output.shapes.shapes.begin(), f.output.shapes.shapes.end(), [&](const toolkit::Shape& s) {
        const auto* t = std::get_if<toolkit::TextShape>(&s);
        return t && t->text == text;
    });
}

// Find and Replace speaks the interface language: its controls are named
// and drawn as the Portuguese table holds them, the count of Find All is
// filled in after the lookup, the text searched for stays as typed, and a
// switch back to English shows at once.
TEST(ChartAndSearchDialogs, FindAndReplaceShowsTheTablesTexts) {
    HostWindow w;
    run_engine(w.ui, "cell.set", R"({"cell":"A1","input":"Localizar"})");
    run_engine(w.ui, "cell.set", R"({"cell":"B2","input":"localizar"})");
    w.ui.ui_state.language = UiLanguage::Pt;
    w.open("find");
    set_dialog_field(*w.ui.dialog, "what", "Localizar");
    w.click("Substituir");
    w.click("Localizar Tudo");
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->tab, "Replace");
    for (const char* shown : {"Localizar:", "Substituir por:", "Substituir Tudo", "Localizar Próxima",
                              "Diferenciar maiúsculas de minúsculas", "2 célula(s) encontrada(s)"})
        EXPECT_TRUE(draws_text(w.last, shown)) << shown;
    EXPECT_EQ(w.ui.dialog->values["what"], "Localizar");
    w.ui.ui_state.language = UiLanguage::En;
    const toolkit::HeadlessFrame english = w.frame();
    for (const char* shown : {"Find what:", "Replace All", "2 cell(s) found"}) EXPECT_TRUE(draws_text(english, shown)) << shown;
}

// A toast of the window's own text is looked up as its key: a language
// whose table lacks it shows the English text and notes the key, while a
// text from outside (a command's refusal) is never noted.
TEST(ChartAndSearchDialogs, TheWindowsOwnToastsAreNotedWhereATableLacksThem) {
    HostWindow w;
    run_engine(w.ui, "cell.set", R"({"cell":"A1","input":"ab"})");
    w.ui.ui_state.language = UiLanguage::De;
    record_untranslated(true);
    w.open("find");
    set_dialog_field(*w.ui.dialog, "what", "a");
    set_dialog_field(*w.ui.dialog, "with", "x");
    w.click("Replace");
    w.click("Replace All");
    ASSERT_TRUE(w.ui.toast);
    EXPECT_EQ(w.ui.toast->source, HeldText::Source::Own);
    w.frame();
    EXPECT_TRUE(draws_text(w.frame(), "All done. We made 1 replacements."));
    w.ui.toast = HeldText{"command `x` is not available right now: busy", {}};
    w.frame();
    w.frame();
    const std::vector<std::string> missed = untranslated_keys();
    record_untranslated(false);
    EXPECT_NE(std::find(missed.begin(), missed.end(), "de\tAll done. We made {count} replacements."), missed.end());
    EXPECT_EQ(std::count_if(missed.begin(), missed.end(), [](const std::string& k) { return k.find("`x`") != std::string::npos; }), 0);
}

TEST(ChartAndSearchDialogs, CommandSearchFindsEnabledCommandsByPartOfTheirNames) {
    SpreadsheetUi ui = new_spreadsheet_ui(Engine(all_commands()), {});
    const auto ids = [&](const char* query) {
        std::vector<std::string> found;
        for (const CommandSearchItem& item : command_search_items(query, ui)) found.push_back(item.id);
        return found;
    };
    const auto has = [](const std::vector<std::string>& found, const char* id) {
        return std::find(found.begin(), found.end(), id) != found.end();
    };
    // Without a workbook the commands that need one are not offered.
    EXPECT_FALSE(has(ids("freeze"), "view.freezePanes"));
    ui.engine.new_untitled_workbook();
    struct Case {
        const char* query;
        const char* finds;
    };
    const Case cases[] = {
        {"freeze", "view.freezePanes"}, {"FREEZE", "view.freezePanes"}, {"bold", "home.bold"},
        {"goal", "data.goalSeek"},      {"solver", "data.solver"},      {"chart.select", "chart.selectData"},
        {"data anal", "data.analysisToolPak"},
    };
    for (const Case& c : cases) EXPECT_TRUE(has(ids(c.query), c.finds)) << c.query;
    EXPECT_EQ(ids("").size(), 40u);
    EXPECT_EQ(ids("FrEeZe"), ids("freeze"));
    EXPECT_TRUE(ids("no such command at all").empty());
    const auto items = command_search_items("goal seek", ui);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].label, "Goal Seek\xE2\x80\xA6");
    EXPECT_EQ(items[0].menu, "Data \xE2\x80\xBA Forecast \xE2\x80\xBA What-If Analysis");
}

TEST(ChartAndSearchDialogs, CommandSearchRunsTheHighlightedCommandOnEnter) {
    HostWindow w;
    w.open("commandSearch");
    w.ui.dialog->query = "bold";
    w.frame();
    w.last = w.frame();
    const std::size_t count = command_search_items("bold", w.ui).size();
    ASSERT_GE(count, 1u);
    for (std::size_t i = 0; i < count + 2; ++i) w.key(toolkit::Key::ArrowDown);
    EXPECT_EQ(w.ui.dialog->selected, count - 1);
    for (std::size_t i = 0; i < count + 2; ++i) w.key(toolkit::Key::ArrowUp);
    EXPECT_EQ(w.ui.dialog->selected, 0u);
    // A choice the query left past the list comes back to its first item.
    w.ui.dialog->selected = count + 5;
    w.key(toolkit::Key::ArrowUp);
    EXPECT_EQ(w.ui.dialog->selected, 0u);
    const std::string first = command_search_items("bold", w.ui)[0].id;
    w.key(toolkit::Key::Enter);
    EXPECT_FALSE(w.ui.dialog);
    ASSERT_FALSE(w.ui.engine.command_log.empty());
    EXPECT_EQ(w.ui.engine.command_log.back().id, first);
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

TEST(DialogHost, WebLinksOpenedInADialogGoToTheHostsLinkOpener) {
    platform::TestClock clock;
    toolkit::HeadlessWindow window(*toolkit::FontSet::create(toolkit::installed_font_families()), clock, {});
    std::vector<std::string> opened;
    UiHostCallbacks host;
    host.open_link = [&](const std::string& url) { opened.push_back(url); };
    SpreadsheetUi hosted = new_spreadsheet_ui(Engine(all_commands()), std::move(host));
    SpreadsheetUi alone = new_spreadsheet_ui(Engine(all_commands()), {});
    for (SpreadsheetUi* ui : {&hosted, &alone}) {
        clock.advance_ms(16);
        auto f = window.run_frame({}, [&](toolkit::Context& ctx) {
            ctx.open_url("https://example.com/a");
            ctx.open_url("mailto:team@example.com");
            hand_links_to_host(*ui, ctx);
        });
        ASSERT_TRUE(f.ok());
        // With an opener the toolkit opens nothing itself; without one the
        // addresses stay in its output.
        EXPECT_EQ(f->output.open_urls.size(), ui == &hosted ? 0u : 2u);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/a", "mailto:team@example.com"}));
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

namespace {

std::string logo_path() { return std::string(test_support::data_dir()) + "/../../icons/data/app_logo.png"; }

}  // namespace

TEST(PictureAndCopyDialogs, InsertPictureTakesAPathOrThePickersFile) {
    HostWindow w;
    std::vector<std::shared_ptr<PictureSlot>> slots;
    w.ui.host.pick_picture_path = [] { return std::optional<std::string>(logo_path()); };
    w.open("insertPicture", Json{{"placement", "cell"}});
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->title, "Place Picture in Cell");
    EXPECT_TRUE(std::any_of(w.last.output.widgets.begin(), w.last.output.widgets.end(), [](const toolkit::WidgetRecord& r) {
        return r.info && r.info->label == "Fits inside the selected cell and moves with its content.";
    }));
    w.key(toolkit::Key::Escape);
    w.open("insertPicture");
    w.ui.dialog->values["base64"] = "AAAA";
    w.click("Browse\xE2\x80\xA6");
    EXPECT_EQ(w.ui.dialog->values["path"], logo_path());
    EXPECT_EQ(w.ui.dialog->values["alt"], "app_logo.png");
    EXPECT_FALSE(w.ui.dialog->values.contains("base64"));
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_FALSE(w.ui.message_box) << w.ui.message_box->body;
    EXPECT_EQ(w.ui.engine.active_document()->workbook->sheet(0).images.size(), 1u);

    // The picker on another thread: its file arrives through the slot.
    w.ui.host.pick_picture_async = [&](std::shared_ptr<PictureSlot> slot) { slots.push_back(std::move(slot)); };
    w.open("insertPicture");
    w.click("Browse\xE2\x80\xA6");
    ASSERT_EQ(slots.size(), 1u);
    ASSERT_TRUE(w.ui.dialog->picture_slot);
    slots[0]->put({"too big.png", std::vector<std::uint8_t>(16 * 1024 * 1024 + 1)});
    w.frame();
    ASSERT_TRUE(w.ui.message_box);
    EXPECT_EQ(w.ui.message_box->body, "Choose a PNG or JPEG no larger than 16 MB.");
    EXPECT_FALSE(w.ui.dialog->values.contains("base64"));
    EXPECT_FALSE(w.ui.dialog->picture_slot);
    w.ui.message_box.reset();
    w.click("Browse\xE2\x80\xA6");
    ASSERT_EQ(slots.size(), 2u);
    slots[1]->put({"exact.png", std::vector<std::uint8_t>(16 * 1024 * 1024)});
    w.frame();
    EXPECT_FALSE(w.ui.message_box);
    EXPECT_EQ(w.ui.dialog->values["alt"], "exact.png");
    EXPECT_FALSE(w.ui.dialog->values.contains("path"));
    EXPECT_EQ(w.ui.dialog->values["base64"].get<std::string>().size(), 4u * ((16u * 1024 * 1024 + 2) / 3));
}

TEST(PictureAndCopyDialogs, SaveACopyAsksForAPathAndLeavesTheDocumentOnItsFile) {
    HostWindow w;
    const test_files::TempFolder folder("kg-save-copy");
    const std::string target = folder.file("copy.csv");
    std::vector<std::string> suggested;
    w.ui.host.pick_save_path = [&](const std::string& name) {
        suggested.push_back(name);
        return std::optional<std::string>(target);
    };
    run_engine(w.ui, "cell.set", R"({"cell":"A1","input":"copied"})");
    w.open("saveCopy");
    EXPECT_TRUE(std::any_of(w.last.output.widgets.begin(), w.last.output.widgets.end(),
                            [](const toolkit::WidgetRecord& r) { return r.info && r.info->label == "Save a copy as .xlsx"; }));
    w.key(toolkit::Key::Escape);
    w.open("saveCopy", Json{{"format", "csv"}});
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(suggested, std::vector<std::string>{"Copy.csv"});
    std::FILE* f = std::fopen(target.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char text[16] = {};
    EXPECT_GT(std::fread(text, 1, sizeof text - 1, f), 0u);
    std::fclose(f);
    EXPECT_EQ(std::string(text).substr(0, 6), "copied");

    // A copy as a workbook leaves the document where it was: its file, its
    // title and its unsaved change stay; the copy holds the change.
    const std::string own = folder.file("own.xlsx"), copy = folder.file("copy.xlsx");
    run_engine(w.ui, "file.save", Json{{"path", own}}.dump());
    run_engine(w.ui, "cell.set", R"({"cell":"A1","input":"changed"})");
    const OpenWorkbook* doc = w.ui.engine.active_document();
    ASSERT_NE(doc, nullptr);
    const std::string title = document_title(*doc);
    w.ui.host.pick_save_path = [&](const std::string&) { return std::optional<std::string>(copy); };
    w.open("saveCopy");
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    doc = w.ui.engine.active_document();
    EXPECT_EQ(doc->path, own);
    EXPECT_EQ(document_title(*doc), title);
    EXPECT_TRUE(doc->modified());
    run_engine(w.ui, "file.open", Json{{"path", copy}}.dump());
    const OpenWorkbook* opened = w.ui.engine.active_document();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->path, copy);
    const Cell* a1 = opened->workbook->sheet(0).cells.get(0, 0);
    ASSERT_TRUE(a1 != nullptr && a1->value.is_text());
    EXPECT_EQ(a1->value.as_text(), "changed");
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

TEST(InfoDialogs, MacroRowsResultsAndTheJournal) {
    const std::pair<const char*, const char*> rows[] = {
        {R"({"name":"a","steps":1})", "\xE2\x80\x94 1 step"},
        {R"({"name":"a","steps":3})", "\xE2\x80\x94 3 steps"},
        {R"({"name":"a"})", "\xE2\x80\x94 0 steps"},
        {R"({"name":"a","steps":2.5})", "\xE2\x80\x94 0 steps"},
        {R"({"name":"a","kind":"vba","steps":4})", "\xE2\x80\x94 VBA project (preserved, not run)"},
    };
    for (const auto& [entry, text] : rows) EXPECT_EQ(macro_row_text(Json::parse(entry)), text) << entry;
    EXPECT_EQ(json_result_text(std::nullopt), "null");
    EXPECT_EQ(json_result_text(Json{{"cells", 2}}), "{\n  \"cells\": 2\n}");
    SpreadsheetUi ui = new_spreadsheet_ui(Engine(all_commands()), {});
    ui.engine.new_untitled_workbook();
    for (int i = 0; i < 600; ++i) run_engine(ui, "cell.set", Json{{"cell", "A1"}, {"input", std::to_string(i)}}.dump());
    const std::vector<std::string> lines = journal_lines(ui);
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines.front(), R"(cell.set {"cell":"A1","input":"599"})");
    EXPECT_EQ(lines.back(), R"(cell.set {"cell":"A1","input":"100"})");
}

TEST(InfoDialogs, ThePickListOffersTheTextsAboveAndEntersOne) {
    HostWindow w;
    for (const char* cell : {R"({"cell":"B1","input":"x"})", R"({"cell":"B3","input":"b"})", R"({"cell":"B4","input":"a"})",
                             R"({"cell":"B5","input":"b"})", R"({"cell":"B6","input":"B"})"})
        run_engine(w.ui, "cell.set", cell);
    run_engine(w.ui, "selection.set", R"({"range":"B7"})");
    EXPECT_EQ(pick_list_values(w.ui), (std::vector<std::string>{"B", "a", "b"}));  // stops at the empty B2
    run_engine(w.ui, "selection.set", R"({"range":"B1"})");
    EXPECT_TRUE(pick_list_values(w.ui).empty());
    run_engine(w.ui, "selection.set", R"({"range":"B3"})");
    EXPECT_TRUE(pick_list_values(w.ui).empty());
    run_engine(w.ui, "selection.set", R"({"range":"B7"})");
    w.open("pickList");
    w.click("a");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(cell_input(w.ui, "B7"), "a");
}

}  // namespace kg::sheet::ui

#include "components/engine/cmd/spelling/word_list.h"

namespace kg::sheet::ui {

namespace {

bool shows_label(const toolkit::HeadlessFrame& frame, const std::string& text) {
    for (const toolkit::WidgetRecord& r : frame.output.widgets)
        if (r.info && r.info->label == text) return true;
    return false;
}

struct SmallWordList {
    SmallWordList() { override_system_word_list(std::make_shared<const WordList>(word_list_from_text("hello\nworld\nhelp\n"))); }
    ~SmallWordList() { override_system_word_list(nullptr); }
};

}  // namespace

TEST(SpellingDialog, WalksTheIssuesMovingTheSelectionAndChangesOnlyAfterAPick) {
    SmallWordList words;
    HostWindow w;
    run_engine(w.ui, "cell.set", R"({"cell":"B2","input":"helo world"})");
    run_engine(w.ui, "cell.set", R"({"cell":"B4","input":"wrld helo"})");
    run_engine(w.ui, "selection.set", R"({"cell":"A1"})");
    w.open("spelling");
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_TRUE(shows_label(w.last, "Not in Dictionary (B2):"));
    EXPECT_EQ(active_cell_text(w.ui), "B2");
    // Moved once, not once a frame: the journal holds the test's own
    // selection.set and one of the dialog's.
    for (int i = 0; i < 5; ++i) w.frame();
    const auto& log = w.ui.engine.command_log;
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const CommandLogEntry& e) { return e.id == "selection.set"; }), 2);
    EXPECT_FALSE(shows_label(w.last, "Change"));  // nothing picked yet
    w.click("hello");
    w.click("Change");
    EXPECT_EQ(cell_input(w.ui, "B2"), "hello world");
    // The next issue: the pick stays and so Change is offered at once.
    EXPECT_TRUE(shows_label(w.last, "Not in Dictionary (B4):"));
    EXPECT_EQ(active_cell_text(w.ui), "B4");
    EXPECT_TRUE(shows_label(w.last, "Change"));
    w.click("Add to Dictionary");  // "wrld"
    EXPECT_TRUE(shows_label(w.last, "helo"));
    w.click("Ignore Once");
    EXPECT_EQ(cell_input(w.ui, "B4"), "wrld helo");
    EXPECT_TRUE(shows_label(w.last, "The spelling check is complete for the entire sheet."));
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    // The added word is known from now on; Change All changes every "helo".
    run_engine(w.ui, "cell.set", R"({"cell":"C1","input":"helo"})");
    w.open("spelling");
    EXPECT_TRUE(shows_label(w.last, "Not in Dictionary (C1):"));
    w.click("hello");
    w.click("Change All");
    EXPECT_EQ(cell_input(w.ui, "B4"), "wrld hello");
    EXPECT_EQ(cell_input(w.ui, "C1"), "hello");
    // The list was fixed when the dialog opened: B4's issue still comes.
    EXPECT_TRUE(shows_label(w.last, "Not in Dictionary (B4):"));
    w.click("Ignore Once");
    EXPECT_TRUE(shows_label(w.last, "The spelling check is complete for the entire sheet."));
}

TEST(SpellingDialog, ACleanSheetEndsAtOnceAndAFailedCheckShowsItsMessageOnly) {
    {
        SmallWordList words;
        HostWindow w;
        run_engine(w.ui, "cell.set", R"({"cell":"A1","input":"hello world"})");
        w.open("spelling");
        EXPECT_TRUE(shows_label(w.last, "The spelling check is complete for the entire sheet."));
    }
    override_system_word_list(std::make_shared<const WordList>());
    HostWindow w;
    w.open("spelling");
    EXPECT_TRUE(shows_label(w.last, "No dictionary is available on this system (Spreadsheet editor uses the system word list)."));
    EXPECT_FALSE(shows_label(w.last, "   OK   "));
    override_system_word_list(nullptr);
    // An issue without suggestions offers only Ignore Once and Add to Dictionary.
    DialogState s = new_dialog_state("spelling", "Spelling", Json::object());
    s.data = Json::parse(R"({"issues":[{"word":"zzx","cell":"A1"},{"word":7},"bad"]})");
    const std::vector<SpellingIssue> issues = spelling_issues(s);
    ASSERT_EQ(issues.size(), 3u);
    EXPECT_TRUE(issues[0].suggestions.empty());
    EXPECT_EQ(issues[1].word, "");
    EXPECT_EQ(issues[2].cell, "");
}

TEST(InsertChartDialog, PreviewsTheChoiceAndInsertsItOnADoubleClick) {
    HostWindow w;
    for (const char* input : {R"({"cell":"A1","input":"Month"})", R"({"cell":"B1","input":"Sales"})",
                              R"({"cell":"A2","input":"Jan"})", R"({"cell":"B2","input":"4"})",
                              R"({"cell":"A3","input":"Feb"})", R"({"cell":"B3","input":"6"})"})
        run_engine(w.ui, "cell.set", input);
    // Drawing objects before the chart: the new chart is selected by its id,
    // not by its place among them.
    run_engine(w.ui, "insert.shape", R"({"kind":"ellipse","at":"E2"})");
    run_engine(w.ui, "insert.shape", R"({"kind":"rectangle","at":"E8"})");
    run_engine(w.ui, "selection.set", R"({"range":"A1:B3"})");
    w.open("recommendedCharts");
    ASSERT_TRUE(w.ui.dialog);
    w.click("All Charts");
    EXPECT_EQ(w.ui.dialog->values["type"], "column");
    EXPECT_EQ(w.ui.dialog->values["subtype"], "");
    const auto preview = chart_preview(w.ui, w.ui.dialog->values);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->second.kind, ChartKind::ColumnClustered);
    EXPECT_TRUE(w.ui.engine.active_document()->workbook->sheet(0).charts.empty());  // a preview inserts nothing
    // A double click on Pie picks it, inserts it and closes in one go.
    const toolkit::WidgetRecord* pie = nullptr;
    for (const toolkit::WidgetRecord& r : w.last.output.widgets)
        if (r.info && r.info->label == "Pie") pie = &r;
    ASSERT_NE(pie, nullptr);
    const toolkit::Point at{pie->rect.x + pie->rect.width / 2, pie->rect.y + pie->rect.height / 2};
    w.frame({toolkit::PointerMoved{at}});
    const auto press = [&](bool down) { return toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, down, {}}; };
    w.frame({press(true), press(false)});
    w.frame({press(true), press(false)});
    w.frame();
    EXPECT_FALSE(w.ui.dialog);
    const Sheet& sheet = w.ui.engine.active_document()->workbook->sheet(0);
    ASSERT_EQ(sheet.charts.size(), 1u);
    EXPECT_EQ(sheet.charts[0].kind, ChartKind::Pie);
    EXPECT_EQ(w.ui.selected_object, std::optional<std::uint32_t>(static_cast<std::uint32_t>(sheet.charts[0].id)));
    ASSERT_EQ(sheet.shapes.size(), 2u);
    w.frame();
    ASSERT_TRUE(w.ui.grid.selected_object);
    EXPECT_EQ(w.ui.grid.selected_object->kind, "chart");
    EXPECT_EQ(w.ui.grid.selected_object->id, sheet.charts[0].id);
}

TEST(InsertChartDialog, AnInsertErrorKeepsTheDialogOpenUnderItsTitle) {
    HostWindow w;
    run_engine(w.ui, "cell.set", R"({"cell":"A1","input":"1"})");
    w.open("recommendedCharts");
    ASSERT_TRUE(w.ui.dialog);
    DialogState state = *w.ui.dialog;
    w.ui.selected_object = 7;
    // The workbook went away: nothing to preview or insert.
    run_engine(w.ui, "file.close", R"({"force":true})");
    EXPECT_FALSE(chart_preview(w.ui, state.values));
    bool keep_open = true;
    EXPECT_TRUE(recommended_chart_insert(w.ui, state, keep_open).is_null());
    EXPECT_TRUE(keep_open);
    ASSERT_TRUE(w.ui.message_box);
    EXPECT_EQ(w.ui.message_box->title, "Insert Chart");
    EXPECT_EQ(w.ui.message_box->body.find("`: "), std::string::npos);
    EXPECT_EQ(w.ui.selected_object, std::optional<std::uint32_t>(7));
}

TEST(InfoDialogs, TheAgentsDialogCountsTheEngineCommands) {
    HostWindow w;
    const std::vector<std::string> lines = agent_control_lines(w.ui);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], std::to_string(all_commands().size()) +
                            " engine commands are available. See docs/tools.md and components/ui-desktop/control/README.md.");
    // It names only programs and commands that exist.
    EXPECT_EQ(lines[1].find("mcp"), std::string::npos) << lines[1];
    w.open("agents");
    EXPECT_TRUE(shows_label(w.last, lines[0]));
    EXPECT_FALSE(shows_label(w.last, "   OK   "));
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

TEST(WhatIfDialogs, ALongSolveShowsItsProgressAndStopOffersTheBestSoFar) {
    HostWindow w;
    run_engine(w.ui, "range.setValues", R"({"range":"A1","values":[[1,1],[null,null],["=3*A1+5*B1","=2*B1"],["=3*A1+2*B1",18]]})");
    const auto open_long_model = [&] {
        w.open("solver");
        set_dialog_field(*w.ui.dialog, "objective", "A3");
        set_dialog_field(*w.ui.dialog, "variables", "A1:B1");
        set_dialog_field(*w.ui.dialog, "constraints", Json::array({"A1:B1 <= 10", "A1 <= 4", "B3 <= 12", "A4 <= B4"}));
        set_dialog_field(*w.ui.dialog, "method", "evolutionary");
        // Far more trials than the test waits for: only Stop ends it soon.
        set_dialog_field(*w.ui.dialog, "maxEvaluations", 200000);
        set_dialog_field(*w.ui.dialog, "generationsWithoutImprovement", 100000);
        w.frame();  // the longer description widens the window
        w.frame();
        w.last = w.frame();
    };
    open_long_model();
    w.click("  Solve  ");
    ASSERT_TRUE(w.ui.dialog && w.ui.dialog->solver_worker);
    // The window keeps drawing: the count of trials grows frame by frame
    // (the bound only keeps a broken build from hanging).
    std::string progress;
    (void)test_waits::eventually([&] {
        w.last = w.frame();
        for (const toolkit::WidgetRecord& r : w.last.output.widgets)
            if (r.info && r.info->label.starts_with("Solving")) progress = r.info->label;
        return !progress.empty() && progress.find("\xE2\x80\xA6 0 trial") == std::string::npos;
    });
    EXPECT_TRUE(progress.ends_with(" trial solutions")) << progress;
    EXPECT_EQ(cell_input(w.ui, "A1"), "1");  // nothing written while solving
    w.click(" Stop ");
    w.finish_solving();
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->kind, "solverResults");
    EXPECT_EQ(w.ui.dialog->values["message"], "Solver stopped at your request; the best solution found satisfies the constraints.");
    EXPECT_LT(w.ui.dialog->values["evaluations"].get<std::uint64_t>(), 200000u);
    const Json best = w.ui.dialog->values["values"];
    // Restore Original Values takes the run back.
    w.click("Restore Original Values");
    w.click("   OK   ");
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(cell_input(w.ui, "A1"), "1");
    ASSERT_TRUE(best.is_object() && best.contains("A1"));
    // Closing the dialog mid-run stops it and changes nothing.
    open_long_model();
    w.click("  Solve  ");
    ASSERT_TRUE(w.ui.dialog && w.ui.dialog->solver_worker);
    w.key(toolkit::Key::Escape);
    EXPECT_FALSE(w.ui.dialog);
    EXPECT_EQ(cell_input(w.ui, "A1"), "1");
}

}  // namespace kg::sheet::ui
namespace kg::sheet::ui {
namespace {

// The rectangle of the dialog's window in the last frame.
std::optional<toolkit::Rect> dialog_rect(const toolkit::HeadlessFrame& f, std::string_view kind) {
    for (const toolkit::WidgetRecord& r : f.output.widgets)
        if (r.layer.id == dialog_window_id(kind) && r.info && r.info->type == toolkit::WidgetType::Modal) return r.rect;
    return std::nullopt;
}

TEST(DialogHost, FormatCellsKeepsItsSizeAndPlaceAcrossItsTabs) {
    HostWindow w;
    w.open("formatCells");
    const auto first = dialog_rect(w.last, "formatCells");
    ASSERT_TRUE(first);
    for (const char* tab : {"Font", "Protection", "Border", "Alignment", "Fill", "Number"}) {
        SCOPED_TRACE(tab);
        std::size_t index = 0;  // the dialog's tab, not a ribbon control of that name
        for (const toolkit::WidgetRecord& r : w.last.output.widgets) {
            if (r.info && r.info->label == tab && r.layer.id == dialog_window_id("formatCells")) break;
            if (r.info && r.info->label == tab) ++index;
        }
        w.click(tab, index);
        ASSERT_TRUE(w.ui.dialog);
        EXPECT_EQ(w.ui.dialog->tab, tab);
        EXPECT_EQ(dialog_rect(w.last, "formatCells"), first);
    }
}

}  // namespace
}  // namespace kg::sheet::ui
