// Where the keys go in the whole window: the cells keep Tab while they have
// the keys, the keys come back to them when a dialog closes, and F6 moves
// them between the window's regions.
#include "components/core/cell_ref.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/grid/grid_view.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/tests/full_ribbon_desk.h"

namespace kg::sheet::ui {

namespace {

toolkit::KeyEvent key_down(toolkit::Key key, toolkit::Modifiers m = {}) { return {key, std::nullopt, true, false, m}; }

std::string cursor_cell(const Desk& d) { return cell_ref_to_a1(d.ui.engine.active_document()->selection.active_cell); }

std::string typed_at(const Desk& d, const char* a1) {
    const auto cell = parse_cell_ref(a1);
    const Workbook& wb = *d.ui.engine.active_document()->workbook;
    return cell_input_text_at(*wb.sheets[wb.active_sheet], cell->row, cell->col);
}

// The label of the widget that holds the keyboard focus, empty for none.
std::string focused_widget(const Desk& d) {
    for (const toolkit::WidgetRecord& w : d.last.output.widgets)
        if (w.focused) return w.info ? w.info->label : "(unnamed)";
    return "";
}

void enter_text(Desk& d, const std::string& text) {
    d.frame({toolkit::TextEvent{text}});
    d.frame({key_down(toolkit::Key::Enter)});
    d.frame();
}

}  // namespace

// Tab and Shift+Tab move the cell cursor and nothing else: no button of the
// ribbon or the quick access bar takes the focus on the way, so the Space
// and the typing after them go into the cell.
TEST(WindowKeyboardFocus, TabInTheCellsMovesOnlyTheCellCursor) {
    Desk d;
    for (int i = 0; i < 3; ++i) {
        d.frame({key_down(toolkit::Key::Tab)});
        d.frame();
    }
    EXPECT_EQ(cursor_cell(d), "D1");
    EXPECT_EQ(focused_widget(d), "");
    d.frame({key_down(toolkit::Key::Space), toolkit::TextEvent{" "}});
    d.frame();
    ASSERT_TRUE(d.ui.cell_edit);
    EXPECT_EQ(d.ui.cell_edit->text, " ");
    d.frame({key_down(toolkit::Key::Escape)});
    d.frame();
    d.frame({key_down(toolkit::Key::Tab, {.shift = true})});
    d.frame();
    EXPECT_EQ(cursor_cell(d), "C1");
    EXPECT_EQ(focused_widget(d), "");
    enter_text(d, "x");
    EXPECT_EQ(typed_at(d, "C1"), "x");
}

// A click on a cell gives the cells the focus, and they keep Tab: Tab and
// Shift+Tab move the cell cursor, not the focus to the scroll bar or the
// formula bar, and Ctrl+Z after them still undoes.
TEST(WindowKeyboardFocus, TabAfterAClickOnACellMovesTheCellCursor) {
    Desk d;
    enter_text(d, "5");
    const auto at = cell_screen_center(d.ui.grid, d.ui.engine, *parse_cell_ref("C3"));
    ASSERT_TRUE(at);
    d.frame(Desk::click_at(*at));
    d.frame();
    ASSERT_EQ(cursor_cell(d), "C3");
    d.frame({key_down(toolkit::Key::Tab)});
    d.frame();
    EXPECT_EQ(cursor_cell(d), "D3");
    d.frame({key_down(toolkit::Key::Tab, {.shift = true})});
    d.frame({key_down(toolkit::Key::Tab, {.shift = true})});
    d.frame();
    EXPECT_EQ(cursor_cell(d), "B3");
    EXPECT_TRUE(focused_widget(d).empty() || focused_widget(d) == "Sheet1") << focused_widget(d);
    d.frame({key_down(toolkit::Key::Z, {.ctrl = true})});
    d.frame();
    EXPECT_EQ(typed_at(d, "A1"), "");
}

// A dialog opened from a ribbon button hands the keys back to the cells
// when it closes, by Cancel or by Escape.
TEST(WindowKeyboardFocus, TheCellsTakeTheKeysAgainAfterADialogCloses) {
    Desk d;
    ASSERT_TRUE(d.click("tab Data"));
    for (const bool by_escape : {false, true}) {
        SCOPED_TRACE(by_escape ? "closed by Escape" : "closed by Cancel");
        ASSERT_TRUE(d.click("Custom Sort"));
        ASSERT_TRUE(d.ui.dialog);
        if (by_escape) {
            d.frame({key_down(toolkit::Key::Escape)});
            d.frame();
        } else {
            ASSERT_TRUE(d.click(" Cancel "));
        }
        ASSERT_FALSE(d.ui.dialog);
        EXPECT_EQ(focused_widget(d), "");
        const std::string cell = cursor_cell(d);
        enter_text(d, "7");
        EXPECT_EQ(typed_at(d, cell.c_str()), "7");
        // Tab still walks the cells, not the ribbon.
        d.frame({key_down(toolkit::Key::Tab)});
        d.frame();
        EXPECT_EQ(focused_widget(d), "");
    }
}

// The Name Manager, opened by the keys from its ribbon button: its Edit…
// opens the define-name form in its place; when the form closes the
// manager comes back with the focus on Edit…, and when the manager closes
// the focus goes back to the ribbon button.
TEST(WindowKeyboardFocus, AFormOpenedFromTheNameManagerHandsTheFocusBackToItsOpener) {
    Desk d;
    ASSERT_TRUE(execute_ui_command(d.ui, "formulas.defineName", Json{{"name", "Rate"}, {"refersTo", "=Sheet1!$B$2"}}).ok());
    ASSERT_TRUE(d.click("tab Formulas"));
    d.window.ctx().memory().request_focus(d.find("Name Manager")->id);
    d.frame({key_down(toolkit::Key::Enter)});
    d.frame();
    ASSERT_TRUE(d.ui.dialog);
    d.frame();
    ASSERT_TRUE(d.click("Rate"));
    ASSERT_TRUE(d.click("Edit\xE2\x80\xA6"));
    d.frame();
    ASSERT_TRUE(d.ui.dialog);
    ASSERT_EQ(d.ui.dialog->kind, "defineName");
    d.frame({key_down(toolkit::Key::Escape)});
    d.frame();
    d.frame();
    ASSERT_TRUE(d.ui.dialog);
    EXPECT_EQ(d.ui.dialog->kind, "nameManager");
    EXPECT_EQ(focused_widget(d), "Edit\xE2\x80\xA6");
    d.frame({key_down(toolkit::Key::Escape)});
    d.frame();
    d.frame();
    EXPECT_FALSE(d.ui.dialog);
    EXPECT_EQ(focused_widget(d), "Name Manager");
}

// F6 takes the keyboard from the cells into an open task pane (its first
// control, the focus drawn), Tab walks the pane and wraps inside it, and
// Escape hands the keys back to the cells. F6 goes on to the ribbon's
// current tab and the bars below the cells, then round to the cells;
// Shift+F6 goes the other way. Over a dialog F6 moves nothing.
TEST(WindowKeyboardFocus, F6MovesBetweenTheCellsATaskPaneTheRibbonAndTheBars) {
    Desk d;
    d.ui.task_pane = "watch";
    d.frame();
    d.frame();
    const auto press = [&](toolkit::Key key, toolkit::Modifiers m = {}) {
        d.frame({key_down(key, m)});
        d.frame();
        return focused_widget(d);
    };
    const auto region_of_focus = [&]() -> std::optional<toolkit::Id> {
        for (const toolkit::WidgetRecord& w : d.last.output.widgets)
            if (w.focused) return w.region;
        return std::nullopt;
    };
    EXPECT_EQ(press(toolkit::Key::F6), "Close");
    EXPECT_TRUE(d.window.ctx().focus_visible());
    EXPECT_EQ(press(toolkit::Key::Tab), "Add Watch (active cell)");
    EXPECT_EQ(press(toolkit::Key::Tab), "Close");
    EXPECT_EQ(press(toolkit::Key::Tab, {.shift = true}), "Add Watch (active cell)");
    EXPECT_EQ(press(toolkit::Key::Escape), "");
    enter_text(d, "5");
    EXPECT_EQ(typed_at(d, "A1"), "5");

    // The whole round, forth and back.
    ASSERT_EQ(press(toolkit::Key::F6), "Close");
    const std::optional<toolkit::Id> pane = region_of_focus();
    EXPECT_NE(press(toolkit::Key::F6), "");
    const std::optional<toolkit::Id> ribbon = region_of_focus();
    EXPECT_EQ(ribbon, ribbon_focus_region());
    EXPECT_NE(press(toolkit::Key::F6), "");
    const std::optional<toolkit::Id> bars = region_of_focus();
    EXPECT_NE(bars, pane);
    EXPECT_NE(bars, ribbon);
    EXPECT_EQ(press(toolkit::Key::F6), "");
    EXPECT_NE(press(toolkit::Key::F6, {.shift = true}), "");
    EXPECT_EQ(region_of_focus(), bars);
    EXPECT_NE(press(toolkit::Key::F6, {.shift = true}), "");
    EXPECT_EQ(region_of_focus(), ribbon);
    // Escape from a ribbon control gives the cells the keys too.
    EXPECT_EQ(press(toolkit::Key::Escape), "");

    ASSERT_TRUE(d.click("tab Data"));
    ASSERT_TRUE(d.click("Custom Sort"));
    ASSERT_TRUE(d.ui.dialog);
    const std::string in_dialog = focused_widget(d);
    EXPECT_EQ(press(toolkit::Key::F6), in_dialog);
    ASSERT_TRUE(d.ui.dialog);
}

// The status bar's zoom slider, reached by F6 and Tab, is named "Zoom" with
// the zoom as its value and steps by the arrow keys as the buttons beside
// it do; the cells' cursor stays where it was.
TEST(WindowKeyboardFocus, TheZoomSliderIsNamedAndStepsByTheArrows) {
    Desk d;
    const auto press = [&](toolkit::Key key, toolkit::Modifiers m = {}) {
        d.frame({key_down(key, m)});
        d.frame();
        return focused_widget(d);
    };
    const auto zoom = [&] {
        const Workbook& wb = *d.ui.engine.active_document()->workbook;
        return wb.sheets[wb.active_sheet]->zoom;
    };
    EXPECT_NE(press(toolkit::Key::F6), "");  // the ribbon
    EXPECT_NE(press(toolkit::Key::F6), "");  // the bars below the cells
    for (int i = 0; i < 60 && focused_widget(d) != "Zoom"; ++i) press(toolkit::Key::Tab);
    ASSERT_EQ(focused_widget(d), "Zoom");
    const toolkit::WidgetRecord* slider = d.find("Zoom");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->info->type, toolkit::WidgetType::Slider);
    EXPECT_EQ(slider->info->value, "100%");
    EXPECT_EQ(d.find("Zoom Level")->info->value, "100%");
    press(toolkit::Key::ArrowRight);
    EXPECT_EQ(zoom(), 110);
    EXPECT_EQ(d.find("Zoom")->info->value, "110%");
    press(toolkit::Key::ArrowLeft);
    press(toolkit::Key::ArrowDown);
    EXPECT_EQ(zoom(), 90);
    EXPECT_EQ(focused_widget(d), "Zoom");
    EXPECT_EQ(cursor_cell(d), "A1");
}

}  // namespace kg::sheet::ui
