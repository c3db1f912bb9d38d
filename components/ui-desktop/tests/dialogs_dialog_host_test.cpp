// The dialog host in frames of a headless window: Escape, Enter, clicks on
// the window's widgets, and the return to the dialog that opened another.
#include <gtest/gtest.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/engine/workbook/sheet_geometry.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/dialog_bodies.h"
#include "components/ui-desktop/dialogs/dialog_host.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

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
    // The `index`-th widget of that name (from 0).
    void click(const std::string& name, std::size_t index = 0) {
        const toolkit::WidgetRecord* found = nullptr;
        for (const toolkit::WidgetRecord& r : last.output.widgets)
            if (r.info && r.info->label == name && !found && index-- == 0) found = &r;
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

TEST(DialogHost, AFailedOkKeepsTheDialogWithTheErrorUnderItsTitle) {
    HostWindow w;
    w.open("renameSheet");
    set_dialog_field(*w.ui.dialog, "name", "a/b?");
    w.key(toolkit::Key::Enter);
    ASSERT_TRUE(w.ui.dialog);
    EXPECT_EQ(w.ui.dialog->values["name"], "a/b?");
    ASSERT_TRUE(w.ui.message_box);
    EXPECT_EQ(w.ui.message_box->first, "Rename Sheet");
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
    EXPECT_EQ(w.ui.dialog->kind, "nameManager") << (w.ui.message_box ? w.ui.message_box->second : "");
    w.last = w.frame();
    bool listed = false;
    for (const toolkit::WidgetRecord& r : w.last.output.widgets) listed = listed || (r.info && r.info->label == "Rate");
    EXPECT_TRUE(listed);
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

TEST(DialogHost, SortLevelsAreAddedRemovedAndSentAsKeys) {
    HostWindow w;
    w.open("sort");
    w.click("+ Add Level");
    ASSERT_EQ(w.ui.dialog->values["levels"].size(), 2u);
    w.click("+ Add Level");
    ASSERT_EQ(w.ui.dialog->values["levels"].size(), 3u);
    EXPECT_EQ(w.ui.dialog->values["levels"][2], (Json{{"by", "values"}, {"column", "B"}, {"order", "asc"}}));
    w.click("\xE2\x9C\x95", 1);  // the first level's remove button (the title bar's close comes first)
    ASSERT_TRUE(w.ui.dialog);
    ASSERT_EQ(w.ui.dialog->values["levels"].size(), 2u);
    EXPECT_EQ(w.ui.dialog->values["levels"][0]["column"], "B");
    // The last level stays.
    w.click("\xE2\x9C\x95", 1);
    w.click("\xE2\x9C\x95", 1);
    ASSERT_TRUE(w.ui.dialog);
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
    EXPECT_EQ(rule_row_text(0, Json::parse(R"({"rule":{"CellIs":{}},"ranges":["A1:A10","C1:C10"]})")),
              "1. CellIs  applies to A1:A10,C1:C10");
    EXPECT_EQ(rule_row_text(2, Json::parse(R"({"rule":{}})")), "3.   applies to ");
}

}  // namespace kg::sheet::ui
