#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "base/test_files.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/engine/tests/large_list_book.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/ui-desktop/commands/open_workbook.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/text_box_editor.h"
#include "components/ui-desktop/commands/text_box_commit.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {

namespace {

SpreadsheetUi make_ui() {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
    return ui;
}

struct Window {
    platform::TestClock clock;
    toolkit::HeadlessWindow window;
    Window() : window(*toolkit::FontSet::create(toolkit::installed_font_families()), clock, {}) {}
    toolkit::HeadlessFrame frame(SpreadsheetUi& ui, std::vector<toolkit::Event> events = {}, double advance_ms = 16) {
        clock.advance_ms(advance_ms);
        auto f = window.run_frame(std::move(events), [&](toolkit::Context& ctx) {
            update_spreadsheet_ui(ui, ctx);
            show_spreadsheet_ui(ui, ctx);
        });
        EXPECT_TRUE(f.ok());
        return std::move(*f);
    }
    // The first frames: fonts installed, the grid laid out.
    void settle(SpreadsheetUi& ui) {
        frame(ui);
        frame(ui);
    }
};

// The dashed outlines of a frame (the copied cells' border).
std::vector<toolkit::RectShape> dashed_rects(const toolkit::HeadlessFrame& f) {
    std::vector<toolkit::RectShape> out;
    for (const toolkit::Shape& s : f.output.shapes.shapes)
        if (const auto* r = std::get_if<toolkit::RectShape>(&s); r && r->stroke && !r->stroke->dashes.empty()) out.push_back(*r);
    return out;
}

}  // namespace

// The recent list holds each file once, the newest first, and 20 at most:
// a list of n files, one more opened (new, or the one at `again`) -> its
// length, its first and its last.
TEST(SpreadsheetUi, TheRecentListKeepsTheNewestTwentyEachOnce) {
    const struct {
        std::size_t n;
        std::optional<std::size_t> again;
        std::size_t size;
        const char* first;
        const char* last;
    } cases[] = {
        {0, std::nullopt, 1, "/new.xlsx", "/new.xlsx"},
        {19, std::nullopt, 20, "/new.xlsx", "/18.xlsx"},
        {20, std::nullopt, 20, "/new.xlsx", "/18.xlsx"},
        {20, 19, 20, "/19.xlsx", "/18.xlsx"},
        {20, 0, 20, "/0.xlsx", "/19.xlsx"},
    };
    for (const auto& c : cases) {
        UiState state;
        // The list as opened oldest first: "/0.xlsx" is the newest of n.
        for (std::size_t i = c.n; i-- > 0;) remember_recent_file(state, "/" + std::to_string(i) + ".xlsx");
        remember_recent_file(state, c.again ? "/" + std::to_string(*c.again) + ".xlsx" : "/new.xlsx");
        ASSERT_EQ(state.recent.size(), c.size) << c.n;
        EXPECT_EQ(state.recent.front(), c.first) << c.n;
        EXPECT_EQ(state.recent.back(), c.last) << c.n;
        EXPECT_EQ(std::set<std::string>(state.recent.begin(), state.recent.end()).size(), c.size) << c.n;
    }
}

TEST(SpreadsheetUi, CopiedCellsKeepAMovingBorderUntilTheClipboardIsCleared) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    ASSERT_TRUE(execute_command_text_error(ui.engine, "edit.copy", Json{{"range", "B2:C3"}}).ok());
    const toolkit::HeadlessFrame first = w.frame(ui);
    const auto ants = dashed_rects(first);
    ASSERT_EQ(ants.size(), 1u);
    const Sheet& sheet = ui.engine.active_document()->workbook->sheet(0);
    EXPECT_EQ(ants[0].rect, range_screen_rect(*ui.grid.last_layout, sheet, RangeRef{{1, 1}, {2, 2}}).inflated(0.5));
    EXPECT_EQ(ants[0].stroke->dashes, (std::vector<double>{4, 4}));
    ASSERT_TRUE(first.output.repaint_after.has_value());
    EXPECT_LE(*first.output.repaint_after, 0.06 + 1e-9);
    // The border marches: a later frame starts its dashes elsewhere.
    const auto later = dashed_rects(w.frame(ui, {}, 50));
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NE(later[0].stroke->dash_offset, ants[0].stroke->dash_offset);
    ASSERT_TRUE(execute_command_text_error(ui.engine, "edit.clearClipboard", Json::object()).ok());
    EXPECT_TRUE(dashed_rects(w.frame(ui)).empty());
}

// A wheel notch with Ctrl zooms one step of the zoom table; two fingers
// spread to twice their distance zoom twice as far in. Animated, the zoom
// eases there over a few frames.
TEST(SpreadsheetUi, AWheelNotchZoomsAStepAndAPinchByItsFactor) {
    using toolkit::TouchEvent;
    using toolkit::TouchPhase;
    toolkit::Modifiers ctrl;
    ctrl.ctrl = ctrl.command = true;
    for (const bool pinch : {false, true})
        for (const bool animations : {true, false}) {
            SCOPED_TRACE(std::string(pinch ? "a pinch" : "a notch") + (animations ? ", animated" : ""));
            SpreadsheetUi ui = make_ui();
            ui.ui_state.animations = animations;
            Window w;
            w.settle(ui);
            const toolkit::Rect cells = *ui.grid.shown_cells_rect;
            const toolkit::Point at{cells.x + 200, cells.y + 100};
            if (pinch) {
                w.frame(ui, {TouchEvent{1, TouchPhase::Down, {at.x - 40, at.y}}, TouchEvent{2, TouchPhase::Down, {at.x + 40, at.y}}});
                w.frame(ui, {TouchEvent{1, TouchPhase::Move, {at.x - 80, at.y}}, TouchEvent{2, TouchPhase::Move, {at.x + 80, at.y}}});
            } else {
                w.frame(ui, {toolkit::PointerMoved{at}, toolkit::WheelEvent{{0, 40}, ctrl}});
            }
            const std::uint16_t to = pinch ? 200 : 120;
            const std::uint16_t after_one = ui.engine.active_document()->workbook->sheet(0).zoom;
            if (animations) {
                EXPECT_GT(after_one, 100);
                EXPECT_LT(after_one, to);
            } else {
                EXPECT_EQ(after_one, to);
            }
            for (int i = 0; i < 30; ++i) w.frame(ui);
            EXPECT_EQ(ui.engine.active_document()->workbook->sheet(0).zoom, to);
        }
}

TEST(SpreadsheetUi, EditedReferencesAndDragsShowOverTheCells) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    ASSERT_TRUE(execute_command_text_error(ui.engine, "selection.set", Json{{"range", "A1:B2"}}).ok());
    const Sheet& sheet = ui.engine.active_document()->workbook->sheet(0);
    const auto rects = [](const toolkit::HeadlessFrame& f, double width, toolkit::Color color) {
        std::vector<toolkit::RectShape> out;
        for (const toolkit::Shape& s : f.output.shapes.shapes)
            if (const auto* r = std::get_if<toolkit::RectShape>(&s);
                r && r->stroke && r->stroke->width == width && r->stroke->color == color)
                out.push_back(*r);
        return out;
    };
    const auto handles = [](const toolkit::HeadlessFrame& f) {
        int n = 0;
        for (const toolkit::Shape& s : f.output.shapes.shapes)
            if (const auto* r = std::get_if<toolkit::RectShape>(&s); r && r->rect.width == 8 && r->rect.height == 8 &&
                                                                      r->fill == toolkit::Color::rgb(0xFFFFFF))
                ++n;
        return n;
    };
    EXPECT_EQ(handles(w.frame(ui)), 1);

    // "=A1+Sheet2!B2" edited on this sheet: only A1 gets a box.
    ASSERT_TRUE(begin_cell_edit(ui, "=A1+Sheet2!B2", false));
    const toolkit::HeadlessFrame editing = w.frame(ui);
    const auto boxes = rects(editing, 1.5, reference_color(0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rect, cell_screen_rect(*ui.grid.last_layout, sheet, 0, 0));
    EXPECT_TRUE(rects(editing, 1.5, reference_color(1)).empty());
    EXPECT_EQ(handles(editing), 0);  // no fill handle while the editor is open
    cancel_cell_edit(ui);

    // Moving A1:B2 so that its top-left lands on C5 outlines C5:D6.
    ui.grid.drag = GridDrag{GridDrag::Kind::SelectionMove, {}, {4, 2}, 0, true};
    const auto moved = rects(w.frame(ui), 2, toolkit::Color::rgb(0x6E6E6E));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].rect, range_screen_rect(*ui.grid.last_layout, sheet, RangeRef{{4, 2}, {5, 3}}));
    // The fill handle's target: a dashed outline; an invalid target shows nothing.
    ui.grid.drag = GridDrag{GridDrag::Kind::Fill, RangeRef{{0, 0}, {5, 1}}, {}, 0, true};
    const auto fill = rects(w.frame(ui), 1.5, toolkit::Color::rgb(0x5A5A5A));
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].stroke->dashes, (std::vector<double>{4, 3}));
    ui.grid.drag->valid = false;
    EXPECT_TRUE(rects(w.frame(ui), 1.5, toolkit::Color::rgb(0x5A5A5A)).empty());
}

// Presses at `from` (with `mods` held), moves to `to` in four steps and
// releases there.
void drag_pointer(Window& w, SpreadsheetUi& ui, toolkit::Point from, toolkit::Point to, toolkit::Modifiers mods = {}) {
    w.frame(ui, {toolkit::PointerMoved{from}, toolkit::PointerButtonEvent{from, toolkit::PointerButton::Primary, true, mods}});
    for (int i = 1; i <= 4; ++i)
        w.frame(ui, {toolkit::PointerMoved{{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}}});
    w.frame(ui, {toolkit::PointerButtonEvent{to, toolkit::PointerButton::Primary, false, mods}});
    w.frame(ui);
}

namespace {

// The selection as "A1:C3,E5" and its active cell.
std::string selected_ranges(const SpreadsheetUi& ui) {
    const Selection& sel = ui.engine.active_document()->selection;
    std::string out;
    for (const RangeRef& r : sel.ranges) out += (out.empty() ? "" : ",") + range_ref_to_a1(r);
    return out + " @" + cell_ref_to_a1(sel.active_cell);
}

toolkit::Point cell_centre(const SpreadsheetUi& ui, const char* a1) {
    const auto cell = parse_cell_ref(a1);
    EXPECT_TRUE(cell.has_value());
    return *cell_screen_center(ui.grid, ui.engine, *cell);
}

}  // namespace

TEST(SpreadsheetUi, ADragFromACellSelectsTheRangeToThePointer) {
    toolkit::Modifiers shift, ctrl;
    shift.shift = true;
    ctrl.ctrl = ctrl.command = true;
    struct Case {
        const char* name;
        const char* setup;  // commands run first: "id {json}" lines
        const char* from;
        const char* to;
        toolkit::Modifiers mods;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "", "A1", "C3", {}, "A1:C3 @A1"},
        {"upwards and left", "", "D5", "B2", {}, "B2:D5 @D5"},
        {"ctrl adds a range", "selection.set {\"cell\":\"A1\"}", "C3", "D5", ctrl, "A1,C3:D5 @C3"},
        {"shift extends from the anchor", "selection.set {\"cell\":\"B2\"}", "D4", "E6", shift, "B2:E6 @B2"},
        {"a merge is covered", "home.mergeCells {\"range\":\"B3:C4\"}", "A1", "B3", {}, "A1:C4 @A1"},
        {"right to left", "view.rightToLeft {\"on\":true}", "A1", "C3", {}, "A1:C3 @A1"},
        {"frozen panes", "view.freezePanes {\"cell\":\"B2\"}", "A1", "C3", {}, "A1:C3 @A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadsheetUi ui = make_ui();
        Window w;
        std::string_view setup = c.setup;
        if (!setup.empty()) {
            const std::size_t space = setup.find(' ');
            ASSERT_TRUE(execute_command_text_error(ui.engine, setup.substr(0, space), *kg::parse_json(setup.substr(space + 1))).ok());
        }
        w.settle(ui);
        const std::size_t undo = ui.engine.active_document()->undo.size();
        drag_pointer(w, ui, cell_centre(ui, c.from), cell_centre(ui, c.to), c.mods);
        EXPECT_EQ(selected_ranges(ui), c.expected);
        EXPECT_FALSE(ui.grid.selection_drag_active);
        EXPECT_EQ(ui.engine.active_document()->undo.size(), undo);  // a selection is no edit
    }
}

TEST(SpreadsheetUi, ACellDragPastTheCellsStopsAtTheirEdgeAndScrolls) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    const GridLayout before = *ui.grid.last_layout;
    const toolkit::Point from = cell_centre(ui, "B2");
    // Down below the cells (over the sheet tabs): the sheet scrolls toward
    // the pointer and the range ends on the last row shown at the bottom edge.
    drag_pointer(w, ui, from, {from.x, before.viewport.bottom() + 20});
    const GridLayout& l = *ui.grid.last_layout;
    EXPECT_GT(l.scroll_y, before.scroll_y);
    const CellRef edge = cell_at_point(l, {from.x, l.cell_area.bottom() - 1});
    EXPECT_EQ(selected_ranges(ui), "B2:" + cell_ref_to_a1(edge) + " @B2");
}

// Clicks that do more than select: the corner box takes the whole sheet, a
// check box cell toggles, a link is followed from the left four fifths of
// its cell (a place in the book is gone to, an outside address asks first).
TEST(SpreadsheetUi, CornerCheckBoxAndLinkClicks) {
    SpreadsheetUi ui = make_ui();
    Window w;
    for (const auto& [id, args] : {std::pair<const char*, Json>{"home.numberFormat", {{"range", "B2"}, {"format", "checkbox"}}},
                                   {"insert.link", {{"cell", "C3"}, {"target", "Sheet1!F40"}, {"text", "go"}}},
                                   {"insert.link", {{"cell", "C4"}, {"target", "https://example.org/"}, {"text", "web"}}},
                                   {"insert.link", {{"cell", "C5"}, {"target", "file:///etc/passwd"}, {"text", "file"}}}})
        ASSERT_TRUE(execute_command_text_error(ui.engine, id, args).ok()) << id;
    (void)execute_command_text_error(ui.engine, "selection.set", Json{{"cell", "A1"}});
    w.settle(ui);
    const auto click = [&](toolkit::Point p, toolkit::Modifiers mods = {}) {
        w.frame(ui, {toolkit::PointerMoved{p}, toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, true, mods},
                     toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, false, mods}}, 600);
        w.frame(ui, {}, 600);
    };
    const auto value_of = [&](const char* a1) { return execute_command_text_error(ui.engine, "cell.get", Json{{"cell", a1}})->at("value"); };
    const GridLayout& l = *ui.grid.last_layout;
    click({l.cell_area.x - l.row_header_width / 2, l.cell_area.y - l.column_header_height / 2});
    EXPECT_EQ(selected_ranges(ui), "A1:XFD1048576 @A1");
    click(cell_centre(ui, "B2"));
    EXPECT_EQ(value_of("B2"), true);
    toolkit::Modifiers ctrl;
    ctrl.ctrl = ctrl.command = true;
    click(cell_centre(ui, "B2"), ctrl);  // only added to the selection
    EXPECT_EQ(value_of("B2"), true);
    // C3 at 85 % of its width selects; at its middle it goes to F40.
    const Rect c3 = cell_screen_rect(*ui.grid.last_layout, ui.engine.active_document()->workbook->sheet(0), 2, 2);
    click({c3.x + 0.85 * c3.width, c3.y + c3.height / 2});
    EXPECT_EQ(selected_ranges(ui), "C3 @C3");
    click(cell_centre(ui, "C3"));
    EXPECT_EQ(cell_ref_to_a1(ui.engine.active_document()->selection.active_cell), "F40");
    EXPECT_FALSE(ui.dialog.has_value());
    (void)execute_command_text_error(ui.engine, "selection.set", Json{{"cell", "A1"}});
    w.frame(ui);
    w.frame(ui);
    // A scheme other than http, https and mailto is refused, with the reason.
    click(cell_centre(ui, "C5"));
    EXPECT_FALSE(ui.dialog.has_value());
    ASSERT_TRUE(ui.message_box.has_value());
    EXPECT_EQ(ui.message_box->title, "Hyperlink");
    EXPECT_EQ(ui.message_box->body, "Links of type \"file:\" aren't opened. Only http, https and mailto links are allowed.");
    ui.message_box.reset();
    w.frame(ui);  // the box's modal layer goes
    click(cell_centre(ui, "C4"));
    ASSERT_TRUE(ui.dialog.has_value());
    EXPECT_EQ(ui.dialog->kind, "openLink");
}

// Extending the selection by keys brings its moving corner into view (the
// active cell stays at the anchor): Shift+Down past the bottom edge, Shift+
// PageDown, Alt+Shift+PageDown (a screen to the right); Ctrl+Shift+Home
// back to A1 scrolls back.
TEST(SpreadsheetUi, KeysThatExtendTheSelectionRevealItsMovingCorner) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    const auto press = [&](toolkit::Key k, toolkit::Modifiers m, int times = 1) {
        for (int i = 0; i < times; ++i)
            w.frame(ui, {toolkit::KeyEvent{k, std::nullopt, true, false, m}, toolkit::KeyEvent{k, std::nullopt, false, false, m}});
        w.frame(ui);
        w.frame(ui);
    };
    const auto shown = [&](const char* a1) {
        const GridLayout& l = *ui.grid.last_layout;
        const Rect r = cell_screen_rect(l, ui.engine.active_document()->workbook->sheet(0), parse_cell_ref(a1)->row,
                                        parse_cell_ref(a1)->col);
        return r.y >= l.cell_area.y && r.bottom() <= l.viewport.bottom() && r.x >= l.cell_area.x && r.right() <= l.viewport.right();
    };
    toolkit::Modifiers shift, alt_shift, ctrl_shift;
    shift.shift = true;
    alt_shift.alt = alt_shift.shift = true;
    ctrl_shift.ctrl = ctrl_shift.command = ctrl_shift.shift = true;
    press(toolkit::Key::ArrowDown, shift, 45);
    EXPECT_EQ(selected_ranges(ui), "A1:A46 @A1");
    EXPECT_TRUE(shown("A46"));
    EXPECT_GT(ui.grid.last_layout->scroll_y, 0);
    press(toolkit::Key::PageDown, shift);
    const std::string after_page = selected_ranges(ui);
    const std::string corner = after_page.substr(3, after_page.find(' ') - 3);
    EXPECT_NE(corner, "A46");
    EXPECT_TRUE(shown(corner.c_str())) << corner;
    press(toolkit::Key::PageDown, alt_shift, 2);
    const std::string wide = selected_ranges(ui);
    const std::string right = wide.substr(3, wide.find(' ') - 3);
    EXPECT_NE(right.front(), 'A') << wide;
    EXPECT_TRUE(shown(right.c_str())) << right;
    EXPECT_GT(ui.grid.last_layout->scroll_x, 0);
    press(toolkit::Key::Home, ctrl_shift);
    EXPECT_EQ(selected_ranges(ui), "A1 @A1");
    EXPECT_EQ(ui.grid.last_layout->scroll_y, 0);
    EXPECT_EQ(ui.grid.last_layout->scroll_x, 0);
}

// Alt+Down opens the cell's list (when the rule that applies to it is a
// list with an in-cell drop-down) or its filter menu, Shift+F10 the cell menu, Ctrl+Shift+P prints at once
// (here with no printer chosen, which the message says).
TEST(SpreadsheetUi, KeysOpenTheCellsPopupsAndPrint) {
    SpreadsheetUi ui = make_ui();
    Window w;
    for (const auto& [id, args] :
         {std::pair<const char*, Json>{"cell.set", {{"cell", "A1"}, {"input", "Name"}}},
          {"cell.set", {{"cell", "A2"}, {"input", "x"}}},
          {"data.filter", {{"range", "A1:A2"}}},
          {"data.validation", {{"range", "C3"}, {"type", "list"}, {"formula1", "\"low,high\""}}}})
        ASSERT_TRUE(execute_command_text_error(ui.engine, id, args).ok()) << id;
    // The filter header A1's first rule (the one that applies) is a whole
    // number; a list rule after it holds A1 too, as a workbook read from a
    // file may have them: A1 has no list, so Alt+Down opens its filter.
    {
        OpenWorkbook* doc = ui.engine.active_document();
        auto book = std::make_shared<Workbook>(*doc->workbook);
        auto sheet = std::make_shared<Sheet>(*book->sheets[0]);
        Validation whole;
        whole.ranges = {RangeRef::cell(CellRef{0, 0})};
        whole.kind = ValidationKind::Whole;
        whole.f1 = "0";
        Validation list = whole;
        list.kind = ValidationKind::List;
        list.f1 = "\"a,b\"";
        sheet->validations.push_back(whole);
        sheet->validations.push_back(list);
        book->sheets[0] = std::move(sheet);
        doc->workbook = std::move(book);
    }
    w.settle(ui);
    const auto press = [&](toolkit::Key k, toolkit::Modifiers m) {
        w.frame(ui, {toolkit::KeyEvent{k, std::nullopt, true, false, m}, toolkit::KeyEvent{k, std::nullopt, false, false, m}});
    };
    toolkit::Modifiers alt, shift, ctrl_shift;
    alt.alt = true;
    shift.shift = true;
    ctrl_shift.ctrl = ctrl_shift.command = ctrl_shift.shift = true;
    using PK = GridPopupRequest::Kind;
    struct Case {
        const char* cell;
        toolkit::Key key;
        toolkit::Modifiers mods;
        std::optional<PK> popup;
    };
    const Case cases[] = {
        {"C3", toolkit::Key::ArrowDown, alt, PK::ValidationList},
        {"A1", toolkit::Key::ArrowDown, alt, PK::Filter},
        {"E5", toolkit::Key::ArrowDown, alt, std::nullopt},
        {"E5", toolkit::Key::F10, shift, PK::CellMenu},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(execute_command_text_error(ui.engine, "selection.set", Json{{"cell", c.cell}}).ok());
        ui.grid.popup_request.reset();
        w.frame(ui);
        press(c.key, c.mods);
        ASSERT_EQ(ui.grid.popup_request.has_value(), c.popup.has_value()) << c.cell;
        if (c.popup) {
            EXPECT_EQ(ui.grid.popup_request->kind, *c.popup) << c.cell;
            EXPECT_EQ(cell_ref_to_a1(ui.grid.popup_request->cell), c.cell);
        }
    }
    ui.grid.popup_request.reset();
    w.frame(ui);
    w.frame(ui);
    press(toolkit::Key::P, ctrl_shift);
    ASSERT_TRUE(ui.message_box.has_value());
    EXPECT_EQ(ui.message_box->body, "Select an available printer in File > Print before submitting.");
}

// The freeze grips are painted on the frozen edge in the headers, and not
// where freezing is not allowed (the chart's data sheet).
TEST(SpreadsheetUi, TheFreezeGripsArePaintedWhereTheyCanBeDragged) {
    for (const bool data_sheet : {false, true}) {
        SpreadsheetUi ui = make_ui();
        ui.data_sheet = data_sheet;
        ASSERT_TRUE(execute_command_text_error(ui.engine, "view.freezePanes", Json{{"cell", "C3"}}).ok());
        Window w;
        w.settle(ui);
        const toolkit::HeadlessFrame f = w.frame(ui);
        const GridLayout& l = *ui.grid.last_layout;
        std::vector<toolkit::Rect> grips;
        for (const toolkit::Shape& shape : f.output.shapes.shapes)
            if (const auto* r = std::get_if<toolkit::RectShape>(&shape);
                r && r->fill == toolkit::Color::rgb(0x969696) && (r->rect.width == 3 || r->rect.height == 3))
                grips.push_back(r->rect);
        if (data_sheet) {
            EXPECT_TRUE(grips.empty());
            continue;
        }
        ASSERT_EQ(grips.size(), 2u);
        EXPECT_DOUBLE_EQ(grips[0].x + 1.5, l.cell_area.x + l.frozen_width);
        EXPECT_DOUBLE_EQ(grips[0].height, 0.4 * l.column_header_height);
        EXPECT_DOUBLE_EQ(grips[1].y + 1.5, l.cell_area.y + l.frozen_height);
        EXPECT_DOUBLE_EQ(grips[1].width, 0.4 * l.row_header_width);
    }
}

// The wheel over the vertical scroll bar (right of the grid) scrolls the
// sheet as it does over the cells.
TEST(SpreadsheetUi, TheWheelOverTheScrollBarScrolls) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    const toolkit::Rect grid = *ui.grid.grid_rect;
    const toolkit::Point over_bar{grid.right() + 6, grid.y + grid.height / 2};
    w.frame(ui, {toolkit::PointerMoved{over_bar}});
    w.frame(ui, {toolkit::WheelEvent{{0, -120}, {}}});
    w.frame(ui);
    EXPECT_GT(ui.grid.last_layout->scroll_y, 0);
}

// A workbook still being read shows its first screen only: the wheel over
// it waits for the whole read before it scrolls, so the rows it scrolls
// onto are never shown before they are read. A pointer move does not wait.
TEST(SpreadsheetUi, TheWheelOverAWorkbookStillBeingReadWaitsForTheWholeRead) {
    const test_files::TempFolder folder("kg-first-screen-wheel");
    const std::filesystem::path path = folder / "book.xlsx";
    {
        std::ofstream out(path, std::ios::binary);
        out << cmdtest::large_list_bytes();
    }
    // The open's worker waits at its start until released: by the wheel's
    // frame, while it waits, or at the end should a check fail first.
    std::promise<void> go;
    std::once_flag released;
    const auto release = [&] { std::call_once(released, [&go] { go.set_value(); }); };
    struct Releaser {
        std::function<void()> release;
        ~Releaser() { release(); }
    } at_end{release};
    SpreadsheetUi ui = make_ui();
    ui.engine.recalc_opens_on_worker = true;
    ui.first_screen_opens = true;
    ui.engine.open_recalc_worker.started = [gate = go.get_future().share()] { gate.wait(); };
    Window w;
    w.settle(ui);
    open_workbook_path(ui, path.string());
    ASSERT_NE(ui.engine.active_document(), nullptr);
    ASSERT_TRUE(ui.engine.active_document()->reading_whole());
    w.frame(ui);
    const toolkit::Rect grid = *ui.grid.grid_rect;
    w.frame(ui, {toolkit::PointerMoved{{grid.x + grid.width / 2, grid.y + grid.height / 2}}});
    EXPECT_TRUE(ui.engine.active_document()->reading_whole());

    std::thread worker_go(release);
    w.frame(ui, {toolkit::WheelEvent{{0, -1200}, {}}});
    worker_go.join();
    EXPECT_FALSE(ui.engine.active_document()->reading_whole());
    w.frame(ui);
    EXPECT_GT(ui.grid.last_layout->scroll_y, 0);
    EXPECT_EQ(ui.engine.active_document()->workbook->sheet(0).cells.size(), 3u * cmdtest::kLargeListRows);
}

// The selection's outline at A1 keeps the outer half of its top and left
// edges (over the headers), as it does beside a freeze line.
TEST(SpreadsheetUi, TheOutlineKeepsItsEdgesAtA1AndBesideAFreezeLine) {
    for (const char* freeze : {"", "C3"}) {
        SCOPED_TRACE(freeze);
        SpreadsheetUi ui = make_ui();
        if (*freeze) {
            ASSERT_TRUE(execute_command_text_error(ui.engine, "view.freezePanes", Json{{"cell", freeze}}).ok());
        }
        ASSERT_TRUE(execute_command_text_error(ui.engine, "selection.set", Json{{"cell", *freeze ? "C3" : "A1"}}).ok());
        Window w;
        w.settle(ui);
        const toolkit::HeadlessFrame f = w.frame(ui);
        const GridLayout& l = *ui.grid.last_layout;
        const double top = l.cell_area.y + l.frozen_height - 1.5, left = l.cell_area.x + l.frozen_width - 1.5;
        // The clip in force for each shape, from the pushes and pops before it.
        std::vector<toolkit::Rect> clips{toolkit::Rect{-1e9, -1e9, 2e9, 2e9}};
        bool top_shows = false, left_shows = false;
        for (const toolkit::Shape& shape : f.output.shapes.shapes) {
            if (const auto* push = std::get_if<toolkit::PushClip>(&shape)) clips.push_back(toolkit::intersect(clips.back(), push->rect));
            else if (std::holds_alternative<toolkit::PopClip>(shape) && clips.size() > 1) clips.pop_back();
            else if (const auto* r = std::get_if<toolkit::RectShape>(&shape); r && r->fill && r->stroke == std::nullopt) {
                if (std::abs(r->rect.height - 2) < 0.01 && std::abs(r->rect.y - top) < 0.01) top_shows = top_shows || clips.back().y <= r->rect.y;
                if (std::abs(r->rect.width - 2) < 0.01 && std::abs(r->rect.x - left) < 0.01) left_shows = left_shows || clips.back().x <= r->rect.x;
            }
        }
        EXPECT_TRUE(top_shows);
        EXPECT_TRUE(left_shows);
    }
}

// Every road into the File view writes a pending cell edit first; one the
// cell refuses keeps the sheet shown.
TEST(SpreadsheetUi, EveryRoadIntoTheFileViewWritesThePendingCellEdit) {
    const std::function<void(SpreadsheetUi&)> roads[] = {
        [](SpreadsheetUi& ui) { run_ui_command(ui, "ui.backstage", Json{{"page", "info"}}); },
        [](SpreadsheetUi& ui) { run_ui_command(ui, "file.print", Json::object()); },
        [](SpreadsheetUi& ui) { open_dialog(ui, "options", Json::object()); },
        [](SpreadsheetUi& ui) { open_dialog(ui, "backstage", Json{{"page", "saveAs"}}); },
    };
    for (const auto& road : roads) {
        SpreadsheetUi ui = make_ui();
        ui.file_view_enabled = true;
        Window w;
        w.settle(ui);
        ASSERT_TRUE(begin_cell_edit(ui, "42", false));
        road(ui);
        w.frame(ui);
        EXPECT_TRUE(ui.file_view.has_value());
        EXPECT_FALSE(ui.cell_edit.has_value());
        EXPECT_EQ(execute_command_text_error(ui.engine, "cell.get", Json{{"cell", "A1"}})->at("input"), "42");
    }
    // A value the cell's rule stops: the edit stays, the File view closes.
    SpreadsheetUi ui = make_ui();
    ui.file_view_enabled = true;
    ASSERT_TRUE(execute_command_text_error(ui.engine, "data.validation",
                                           Json{{"range", "A1"}, {"type", "whole"}, {"operator", "between"}, {"formula1", "1"}, {"formula2", "9"}})
                    .ok());
    Window w;
    w.settle(ui);
    ASSERT_TRUE(begin_cell_edit(ui, "42", false));
    run_ui_command(ui, "ui.backstage", Json{{"page", "info"}});
    w.frame(ui);
    EXPECT_FALSE(ui.file_view.has_value());
    EXPECT_TRUE(ui.cell_edit.has_value());
}

// AutoSave waits while a text box is edited (its save would write the edit
// and end it under the typing), and saves once the edit is over.
TEST(SpreadsheetUi, AutoSaveWaitsForATextBoxEdit) {
    const test_files::TempFolder folder("kg-ui-autosave");
    SpreadsheetUi ui = make_ui();
    ASSERT_TRUE(execute_ui_command(ui, "file.save", Json{{"path", folder.file("auto.xlsx")}}).ok());
    ASSERT_TRUE(execute_command_text_error(ui.engine, "insert.textBox", Json{{"text", "old"}}).ok());
    Window w;
    w.settle(ui);
    const std::uint32_t id = ui.engine.active_document()->workbook->sheets[0]->shapes.back().id;
    ASSERT_TRUE(begin_text_box_edit(ui, id));
    ui.autosave = true;
    for (int i = 0; i < 3; ++i) {
        ui.last_autosave_at = 0;  // a save is due every frame
        w.frame(ui, {}, 2500);
    }
    EXPECT_TRUE(ui.text_box_edit.has_value());
    EXPECT_TRUE(ui.engine.active_document()->modified());
    cancel_text_box_edit(ui);
    ui.last_autosave_at = 0;
    w.frame(ui, {}, 2500);
    EXPECT_FALSE(ui.engine.active_document()->modified());
}

namespace {

// A saved book whose one formula (A1: =1+1) the window's open calculates.
void save_formula_book(const std::string& path) {
    Engine maker(all_commands());
    maker.new_untitled_workbook();
    ASSERT_TRUE(execute_command_text_error(maker, "cell.set", Json{{"cell", "A1"}, {"input", "=1+1"}}).ok());
    ASSERT_TRUE(execute_command_text_error(maker, "file.save", Json{{"path", path}}).ok());
}

// The window's opens calculate on its worker, each held at its start until
// this goes (made after the window, so it lets go before the window waits
// for its workers).
struct HeldFirstCalculation {
    std::promise<void> go;
    explicit HeldFirstCalculation(SpreadsheetUi& ui) {
        ui.engine.recalc_opens_on_worker = true;
        ui.engine.open_recalc_worker.started = [gate = go.get_future().share()] { gate.wait(); };
    }
    HeldFirstCalculation(const HeldFirstCalculation&) = delete;
    HeldFirstCalculation& operator=(const HeldFirstCalculation&) = delete;
    ~HeldFirstCalculation() { go.set_value(); }
};

}  // namespace

// AutoSave waits while the book's first calculation has not ended (a save
// would wait for it, and the window with it), and saves once it has. Here
// it gave way to an edit and is due; the window starts none anew.
TEST(SpreadsheetUi, AutoSaveWaitsForTheFirstCalculation) {
    const test_files::TempFolder folder("kg-ui-autosave-calc");
    const std::string path = folder.file("auto.xlsx");
    ASSERT_NO_FATAL_FAILURE(save_formula_book(path));
    SpreadsheetUi ui = make_ui();
    const HeldFirstCalculation held(ui);
    ASSERT_TRUE(execute_ui_command(ui, "file.open", Json{{"path", path}}).ok());
    ASSERT_TRUE(execute_ui_command(ui, "cell.set", Json{{"cell", "B1"}, {"input", "5"}}).ok());
    ui.engine.recalc_opens_on_worker = false;
    ASSERT_TRUE(ui.engine.active_document()->recalc_due);
    Window w;
    w.settle(ui);
    ui.autosave = true;
    ui.last_autosave_at = 0;
    w.frame(ui, {}, 2500);
    EXPECT_TRUE(ui.engine.active_document()->modified());
    ui.engine.settle_open_recalcs(true);
    ui.last_autosave_at = 0;
    w.frame(ui, {}, 2500);
    EXPECT_FALSE(ui.engine.active_document()->modified());
}

TEST(SpreadsheetUi, TheNameBoxShowsTheDraggedRangesSizeUntilTheRelease) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    const auto name_box = [](const toolkit::HeadlessFrame& f) {
        const toolkit::WidgetRecord* r = toolkit::widget_labelled(f, "Name box");
        return r && r->info && r->info->value ? *r->info->value : std::string("?");
    };
    const toolkit::Point a1 = cell_centre(ui, "A1"), b3 = cell_centre(ui, "B3");
    w.frame(ui, {toolkit::PointerMoved{a1}, toolkit::PointerButtonEvent{a1, toolkit::PointerButton::Primary, true, {}}});
    w.frame(ui, {toolkit::PointerMoved{cell_centre(ui, "B2")}});
    w.frame(ui, {toolkit::PointerMoved{b3}});
    EXPECT_EQ(name_box(w.frame(ui)), "3R x 2C");
    w.frame(ui, {toolkit::PointerButtonEvent{b3, toolkit::PointerButton::Primary, false, {}}});
    EXPECT_EQ(name_box(w.frame(ui)), "A1");
    EXPECT_EQ(selected_ranges(ui), "A1:B3 @A1");
}

TEST(SpreadsheetUi, TheFillHandleTheBorderAndPointingKeepTheirDrags) {
    SpreadsheetUi ui = make_ui();
    Window w;
    ASSERT_TRUE(execute_command_text_error(ui.engine, "cell.set", Json{{"cell", "B2"}, {"input", "7"}}).ok());
    ASSERT_TRUE(execute_command_text_error(ui.engine, "selection.set", Json{{"cell", "B2"}}).ok());
    w.settle(ui);
    const auto cell = [&](std::uint32_t row, std::uint32_t col) {
        return ui.engine.active_document()->workbook->sheet(0).cells.get(row, col);
    };
    const toolkit::Rect b2 = cell_screen_rect(*ui.grid.last_layout, ui.engine.active_document()->workbook->sheet(0), 1, 1);
    // The fill handle on B2's bottom-right corner fills down to B4.
    drag_pointer(w, ui, {b2.right(), b2.bottom()}, cell_centre(ui, "B4"));
    EXPECT_NE(cell(3, 1), nullptr);
    // The selection's border moves it: B2 to D2.
    drag_pointer(w, ui, {b2.x + 1, b2.y + b2.height / 2}, {cell_centre(ui, "D2").x, b2.y + b2.height / 2});
    EXPECT_EQ(cell(1, 1), nullptr);
    EXPECT_NE(cell(1, 3), nullptr);
    // While a formula invites a reference the drag points instead of selecting.
    ASSERT_TRUE(execute_command_text_error(ui.engine, "selection.set", Json{{"cell", "F1"}}).ok());
    ASSERT_TRUE(begin_cell_edit(ui, "=SUM(", false));
    w.frame(ui);
    drag_pointer(w, ui, cell_centre(ui, "A1"), cell_centre(ui, "B3"));
    ASSERT_TRUE(ui.cell_edit.has_value());
    EXPECT_EQ(ui.cell_edit->text, "=SUM(A1:B3");
    EXPECT_EQ(selected_ranges(ui), "F1 @F1");
}

TEST(SpreadsheetUi, EachResizeDragUndoesInOneStep) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    const auto row1 = [&] { return row_height(ui.engine.active_document()->workbook->sheet(0), 0); };
    const auto border = [&] {
        const GridLayout& l = *ui.grid.last_layout;
        return toolkit::Point{l.cell_area.x - l.row_header_width / 2, grid_row_offset(l, 1)};
    };
    const std::shared_ptr<const Workbook> original = ui.engine.active_document()->workbook;
    // Two drags of row 1's border, each over several frames (a command each).
    toolkit::Point at = border();
    drag_pointer(w, ui, at, {at.x, at.y + 24});
    EXPECT_EQ(row1(), 50);  // 20 + 24 points / 0.8
    const std::shared_ptr<const Workbook> after_first = ui.engine.active_document()->workbook;
    at = border();
    drag_pointer(w, ui, at, {at.x, at.y + 16});
    EXPECT_EQ(row1(), 70);
    // One undo takes the second drag back whole, the next the first: the
    // very workbook from before.
    ASSERT_TRUE(execute_command_text_error(ui.engine, "edit.undo", Json::object()).ok());
    EXPECT_EQ(ui.engine.active_document()->workbook, after_first);
    ASSERT_TRUE(execute_command_text_error(ui.engine, "edit.undo", Json::object()).ok());
    EXPECT_EQ(ui.engine.active_document()->workbook, original);
}

// With the history at its bound each step drops the oldest entry: the drag
// still folds into one entry, not one per step.
TEST(SpreadsheetUi, AResizeDragUndoesInOneStepWhenTheHistoryIsFull) {
    SpreadsheetUi ui = make_ui();
    Window w;
    for (std::size_t i = 0; i < kMaxUndoEntries; ++i)
        ASSERT_TRUE(execute_command_text_error(ui.engine, "cell.set", Json{{"cell", "C3"}, {"input", std::to_string(i)}}).ok());
    w.settle(ui);
    const OpenWorkbook& doc = *ui.engine.active_document();
    const std::shared_ptr<const Workbook> before = doc.workbook;
    const GridLayout& l = *ui.grid.last_layout;
    const toolkit::Point at{l.cell_area.x - l.row_header_width / 2, grid_row_offset(l, 1)};
    drag_pointer(w, ui, at, {at.x, at.y + 24});
    EXPECT_EQ(row_height(doc.workbook->sheet(0), 0), 50);
    ASSERT_EQ(doc.undo.size(), kMaxUndoEntries);
    EXPECT_NE(doc.undo[kMaxUndoEntries - 2].label, doc.undo.back().label);
    ASSERT_TRUE(execute_command_text_error(ui.engine, "edit.undo", Json::object()).ok());
    EXPECT_EQ(ui.engine.active_document()->workbook, before);
}

TEST(SpreadsheetUi, AHeaderDragPointsAtTheWholeLinesItCovers) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    ASSERT_TRUE(begin_cell_edit(ui, "=SUM(", false));
    w.frame(ui);
    const Sheet& sheet = ui.engine.active_document()->workbook->sheet(0);
    const auto header_centre = [&](std::uint32_t column) {
        const GridLayout& l = *ui.grid.last_layout;
        const toolkit::Rect r = cell_screen_rect(l, sheet, 0, column);
        return toolkit::Point{r.x + r.width / 2, l.cell_area.y - l.column_header_height / 2};
    };
    drag_pointer(w, ui, header_centre(1), header_centre(3));
    ASSERT_TRUE(ui.cell_edit.has_value());
    EXPECT_EQ(ui.cell_edit->text, "=SUM(B:D");
    // Rows, dragged upwards.
    ui.cell_edit->text = "=SUM(";
    ui.cell_edit->cursor = 5;
    ui.cell_edit->inserted_reference = false;
    const GridLayout& l = *ui.grid.last_layout;
    const double x = l.cell_area.x - l.row_header_width / 2;
    const auto row_centre = [&](std::uint32_t row) {
        const toolkit::Rect r = cell_screen_rect(*ui.grid.last_layout, sheet, row, 0);
        return r.y + r.height / 2;
    };
    drag_pointer(w, ui, {x, row_centre(5)}, {x, row_centre(2)});
    EXPECT_EQ(ui.cell_edit->text, "=SUM(3:6");
}

TEST(SpreadsheetUi, FontsAreInstalledOnceAndRebuiltOnlyForJapanese) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.frame(ui);
    EXPECT_TRUE(ui.fonts_installed);
    EXPECT_FALSE(ui.fonts_ready);  // the frame that installs them lays nothing out
    EXPECT_EQ(ui.last_frame_end, 0);
    w.frame(ui);
    EXPECT_TRUE(ui.fonts_ready);
    EXPECT_GT(ui.last_frame_end, 0);
    ui.ui_state.language = UiLanguage::De;
    w.frame(ui);
    ui.ui_state.language = UiLanguage::Fr;
    w.frame(ui);
    EXPECT_TRUE(ui.fonts_ready);
    ui.ui_state.language = UiLanguage::Ja;
    w.frame(ui);
    EXPECT_FALSE(ui.fonts_ready);
    w.frame(ui);
    EXPECT_TRUE(ui.fonts_ready);
}

TEST(SpreadsheetUi, ThemeZoomTitleAndTheLastDocument) {
    SpreadsheetUi ui = make_ui();
    Window w;
    EXPECT_FLOAT_EQ(interface_zoom(50), 0.75f);
    EXPECT_FLOAT_EQ(interface_zoom(250), 2.0f);
    ui.ui_state.interfaceScale = 150;
    ui.ui_state.dark = true;
    w.frame(ui);
    w.frame(ui);
    toolkit::Context& ctx = w.window.ctx();
    EXPECT_DOUBLE_EQ(ctx.zoom_factor(), 1.5);
    EXPECT_TRUE(ui.dark_effective);
    EXPECT_EQ(ui_palette(ctx).accent, Color::rgb(0x8AB4F8));
    EXPECT_EQ(ui_palette(ctx).warning_fill, Color::rgb(0x4A3F1E));
    EXPECT_EQ(ui.window_title, "Book1");
    run_ui_command(ui, "cell.set", Json{{"cell", "A1"}, {"value", "7"}});
    w.frame(ui);
    EXPECT_EQ(ui.window_title, "Book1 \xE2\x80\x94 Edited");
    // The mark goes through the window's language; no table holds it, so it
    // shows in English without its context.
    ui.ui_state.language = UiLanguage::De;
    w.frame(ui);
    EXPECT_EQ(ui.window_title, "Book1 \xE2\x80\x94 Edited");
    ui.ui_state.language = UiLanguage::En;
    ui.data_sheet = true;
    ui.window_title.reset();
    w.frame(ui);
    EXPECT_EQ(ui.window_title, "Book1");
    // Closing the only document leaves an untitled one at the end of the update.
    ui.engine.close_workbook(0);
    w.frame(ui);
    EXPECT_EQ(ui.engine.workbooks.size(), 1u);
}

TEST(SpreadsheetUi, OpeningAFileThatFailsShowsItsMessageAndKeepsTheWorkbook) {
    SpreadsheetUi ui = make_ui();
    open_workbook_path(ui, "/nonexistent/book.xlsx");
    ASSERT_TRUE(ui.message_box.has_value());
    EXPECT_EQ(ui.message_box->title, "CellForge");
    EXPECT_NE(ui.message_box->body.find("book.xlsx"), std::string::npos) << ui.message_box->body;
    EXPECT_EQ(ui.engine.workbooks.size(), 1u);
    EXPECT_TRUE(ui.ui_state.recent.empty());
}

TEST(SpreadsheetUi, OpenWarningsBecomeTheNotice) {
    SpreadsheetUi ui = make_ui();
    show_open_warnings(ui, Json{{"warnings", {"sheet \"Data\" is damaged; kept 1 rows"}}});
    ASSERT_TRUE(ui.notice.has_value());
    EXPECT_EQ(ui.notice->text, "sheet \"Data\" is damaged; kept 1 rows");
    EXPECT_FALSE(ui.notice->warning);
    show_open_warnings(ui, Json{{"warnings", {"a", 3, "b"}}});
    EXPECT_EQ(ui.notice->text, "2 items in this file were handled differently. First: a");
    // The macros notice follows the reader's mark, not the warning's words.
    show_open_warnings(ui, Json{{"warnings", {"the project was dropped"}}, {"macrosRemoved", true}});
    EXPECT_TRUE(ui.notice->warning);
    EXPECT_EQ(ui.notice->action, std::make_pair(std::string("What this means"), std::string("macros")));
    show_open_warnings(ui, Json{{"warnings", {"Charts, images, macros and other features are not imported."}}});
    EXPECT_FALSE(ui.notice->warning);
    EXPECT_EQ(ui.notice->text, "Charts, images, macros and other features are not imported.");
    show_open_warnings(ui, Json::object());
    EXPECT_FALSE(ui.notice.has_value());
}

// The commands of a frame (the control channel's, the panels', the editors')
// leave what they ask of the window queued; the frame carries it out once.
TEST(SpreadsheetUi, TheEngineRequestsAreCarriedOutOnceAFrame) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    run_ui_command(ui, "data.validation", Json::object());
    EXPECT_FALSE(ui.dialog.has_value());
    ASSERT_EQ(ui.engine.ui_requests.size(), 1u);
    const std::uint64_t drains = ui.ui_request_drains;
    w.frame(ui);
    EXPECT_EQ(ui.ui_request_drains, drains + 1);
    ASSERT_TRUE(ui.dialog.has_value());
    EXPECT_EQ(ui.dialog->kind, "dataValidation");
    EXPECT_TRUE(ui.engine.ui_requests.empty());
    ui.dialog.reset();
    // A command of the frame's update asks for a dialog: it shows in that frame.
    ui.drain_control_requests = [](SpreadsheetUi& app, toolkit::Context&) {
        run_ui_command(app, "data.validation", Json::object());
    };
    w.frame(ui);
    ui.drain_control_requests = nullptr;
    EXPECT_EQ(ui.ui_request_drains, drains + 2);
    ASSERT_TRUE(ui.dialog.has_value());
    EXPECT_EQ(ui.dialog->kind, "dataValidation");
    ui.dialog.reset();
    // Typing into a cell and committing it with Enter: one drain each frame.
    w.frame(ui, {toolkit::TextEvent{"7"}});
    w.frame(ui, {toolkit::KeyEvent{toolkit::Key::Enter, std::nullopt, true, false, {}}});
    EXPECT_EQ(ui.ui_request_drains, drains + 4);
    const Cell* a1 = ui.engine.active_document()->workbook->sheet(0).cells.get(0, 0);
    ASSERT_NE(a1, nullptr);
    ASSERT_TRUE(a1->value.is_number());
    EXPECT_EQ(a1->value.as_number(), 7);
}

TEST(SpreadsheetUi, SyntheticInputArrivesOneBatchAFrame) {
    SpreadsheetUi ui = make_ui();
    ui.injected_input.push_back({toolkit::TextEvent{"a"}, toolkit::TextEvent{"b"}});
    ui.injected_input.push_back({toolkit::TextEvent{"c"}});
    std::vector<toolkit::Event> events;
    pop_event_batch_into(ui, events);
    EXPECT_EQ(events.size(), 2u);
    pop_event_batch_into(ui, events);
    pop_event_batch_into(ui, events);
    EXPECT_EQ(events.size(), 3u);
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

namespace {

std::vector<std::string> labels_of(const toolkit::HeadlessFrame& f) {
    std::vector<std::string> out;
    for (const toolkit::WidgetRecord& r : f.output.widgets)
        if (r.info && !r.info->label.empty()) out.push_back(r.info->label);
    return out;
}

bool shows(const toolkit::HeadlessFrame& f, const std::string& text) {
    const auto labels = labels_of(f);
    return std::find(labels.begin(), labels.end(), text) != labels.end();
}

}  // namespace

// The window's texts are looked up in its language at every frame; the
// frame's language is kept in the context for the widgets that draw them.
TEST(SpreadsheetUi, TextsFollowTheInterfaceLanguage) {
    SpreadsheetUi ui = make_ui();
    ui.file_view_enabled = true;
    ui.message_box = {message_box_title(ui), "Nothing happened."};
    Window w;
    EXPECT_EQ(current_ui_language(w.window.ctx()), UiLanguage::En);  // none chosen yet
    w.frame(ui);
    auto f = w.frame(ui);
    EXPECT_TRUE(shows(f, "Ready")) << ::testing::PrintToString(labels_of(f));
    EXPECT_TRUE(shows(f, "File"));
    EXPECT_TRUE(shows(f, "  OK  "));
    struct Case {
        UiLanguage language;
        const char* file;
        const char* ready;
    };
    const Case cases[] = {
        {UiLanguage::De, "Datei", "Bereit"},
        {UiLanguage::Pt, "Arquivo", "Pronto"},
        {UiLanguage::Ru, "Файл", "Готово"},
        {UiLanguage::Ko, "파일", "준비"},
    };
    for (const Case& c : cases) {
        ui.ui_state.language = c.language;
        w.frame(ui);
        f = w.frame(ui);
        EXPECT_EQ(current_ui_language(w.window.ctx()), c.language);
        EXPECT_TRUE(shows(f, c.file)) << language_code(c.language) << ::testing::PrintToString(labels_of(f));
        EXPECT_TRUE(shows(f, c.ready)) << language_code(c.language);
        EXPECT_TRUE(shows(f, "  OK  ")) << "the message box's button is the same in every language";
        EXPECT_TRUE(shows(f, "CellForge")) << "the program's name stays as it is";
    }
}

// The wait of an export for the book's calculation in Japanese: its box,
// the refusal of an edit meanwhile and the toast of its cancel go through
// the window's language, which holds none of their texts, so they show in
// English; the records and the waiting command's answer are in English.
TEST(SpreadsheetUi, TheOutputWaitGoesThroughTheInterfaceLanguage) {
    const test_files::TempFolder folder("kg-ui-output-wait-ja");
    const std::string path = folder.file("book.xlsx");
    ASSERT_NO_FATAL_FAILURE(save_formula_book(path));
    SpreadsheetUi ui = make_ui();
    const HeldFirstCalculation held(ui);
    ASSERT_TRUE(execute_ui_command(ui, "file.open", Json{{"path", path}}).ok());
    ASSERT_TRUE(ui.engine.active_document()->values_unsettled());
    const UiCommandResult waiting = execute_ui_command(ui, "file.exportCsv", Json{{"path", folder.file("book.csv")}});
    ASSERT_TRUE(waiting) << waiting.error();
    ASSERT_TRUE(ui.output_wait);
    ui.ui_state.language = UiLanguage::Ja;
    Window w;
    w.frame(ui);
    const auto f = w.frame(ui);
    ASSERT_TRUE(ui.output_wait);
    EXPECT_TRUE(shows(f, "Calculating\xE2\x80\xA6")) << ::testing::PrintToString(labels_of(f));
    EXPECT_TRUE(shows(f, "The export is carried out once the book's calculation ends. Esc cancels it."))
        << ::testing::PrintToString(labels_of(f));
    EXPECT_TRUE(shows(f, "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB")) << "the ribbon is in Japanese";  // ファイル

    const auto refused = execute_ui_command_typed(ui, "cell.set", Json{{"cell", "B1"}, {"input", "5"}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(), kOutputWaitRefusalText);
    show_command_error(ui, refused.error());
    ASSERT_TRUE(ui.message_box);
    EXPECT_EQ(ui.message_box->body, kOutputWaitRefusalText);

    cancel_output_wait(ui);
    ASSERT_TRUE(ui.output_wait_ended);
    EXPECT_EQ(ui.output_wait_ended->error,
              "The export was cancelled before the book's calculation ended: nothing was written.");
    EXPECT_EQ(ui.toast, HeldText::own("The export was cancelled before the book's calculation ended: nothing was written."));
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

namespace {

std::vector<toolkit::Event> click_on(toolkit::Point p) {
    return {toolkit::PointerMoved{p}, toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, true, {}},
            toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, false, {}}};
}
std::vector<toolkit::Event> click_on(const toolkit::WidgetRecord& r) {
    return click_on({r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2});
}

const toolkit::TextShape* text_shape(const toolkit::HeadlessFrame& f, const std::string& text) {
    for (const toolkit::Shape& s : f.output.shapes.shapes)
        if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && t->text == text) return t;
    return nullptr;
}

}  // namespace

// Show Formulas in the window: the grid paints a formula as the formula bar
// shows it, with the Spanish names and ";" under the Spanish interface.
TEST(SpreadsheetUi, ShownFormulasFollowTheInterfaceLanguage) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    ASSERT_TRUE(execute_command_text_error(ui.engine, "cell.set", Json{{"cell", "A1"}, {"input", "=SUM(1,2)"}}).ok());
    ASSERT_TRUE(execute_command_text_error(ui.engine, "formulas.showFormulas", Json::object()).ok());
    EXPECT_NE(text_shape(w.frame(ui), "=SUM(1,2)"), nullptr);
    ui.ui_state.language = UiLanguage::Es;
    w.frame(ui);
    const toolkit::HeadlessFrame spanish = w.frame(ui);
    EXPECT_NE(text_shape(spanish, "=SUMA(1;2)"), nullptr);
    EXPECT_EQ(text_shape(spanish, "=SUM(1,2)"), nullptr);
}

TEST(MessageSurfaces, NoticeActionOpensItsDialogAndDismissDropsTheNotice) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    ui.notice = Notice{"Read only.", std::nullopt, false};
    auto f = w.frame(ui);
    ASSERT_NE(toolkit::widget_labelled(f, "Dismiss"), nullptr);
    EXPECT_NE(text_shape(f, "Read only."), nullptr);
    EXPECT_EQ(toolkit::widget_labelled(f, "What this means"), nullptr) << "no action, no action button";

    ui.notice = Notice{"Macros were removed.", std::make_pair(std::string("What this means"), std::string("macros")), true};
    f = w.frame(ui);
    const toolkit::WidgetRecord* action = toolkit::widget_labelled(f, "What this means");
    const toolkit::WidgetRecord* dismiss = toolkit::widget_labelled(f, "Dismiss");
    ASSERT_NE(action, nullptr);
    ASSERT_NE(dismiss, nullptr);
    EXPECT_LT(action->rect.right(), dismiss->rect.x) << "the action stands left of Dismiss";
    EXPECT_NEAR(dismiss->rect.right(), w.window.ctx().screen_rect().right() - 12, 1e-9) << "inside the bar's margin";
    const toolkit::Rect dismiss_rect = dismiss->rect;
    w.frame(ui, click_on(*action));
    ASSERT_TRUE(ui.dialog.has_value());
    EXPECT_EQ(ui.dialog->kind, "macros");
    EXPECT_TRUE(ui.notice.has_value()) << "the action leaves the notice";
    ui.dialog.reset();
    w.frame(ui);
    w.frame(ui, click_on({dismiss_rect.x + 10, dismiss_rect.y + 10}));
    EXPECT_FALSE(ui.notice.has_value());
}

TEST(MessageSurfaces, MessageBoxClosesByOkEnterOrEscapeButNotByTheBackdrop) {
    SpreadsheetUi ui = make_ui();
    Window w;
    w.settle(ui);
    const std::string long_text(60, 'x');
    for (const int way : {0, 1, 2}) {
        SCOPED_TRACE(way);
        ui.message_box = {"Text Box", long_text + " " + long_text + " " + long_text};
        w.frame(ui);
        auto f = w.frame(ui);
        const toolkit::WidgetRecord* ok = toolkit::widget_labelled(f, "  OK  ");
        ASSERT_NE(ok, nullptr);
        w.frame(ui, click_on({5, 300}));
        ASSERT_TRUE(ui.message_box.has_value()) << "a click on the dimmed window does nothing";
        // OK stays where it was: the box does not follow its own size of the last frame.
        if (way == 0) w.frame(ui, click_on(*ok));
        else w.frame(ui, {toolkit::KeyEvent{way == 1 ? toolkit::Key::Enter : toolkit::Key::Escape, std::nullopt, true, false, {}}});
        EXPECT_FALSE(ui.message_box.has_value());
    }
    // It takes only keys typed after it showed: an Enter of the frame that
    // first draws it (typed while a refused file was read) leaves it, and
    // so does one of the frame that draws a box put in place of another.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced);
        const toolkit::KeyEvent enter{toolkit::Key::Enter, std::nullopt, true, false, {}};
        ui.message_box = {"Text Box", "The first."};
        if (replaced) {
            w.frame(ui);
            ui.message_box = {"Text Box", "The second."};
        }
        w.frame(ui, {enter});
        ASSERT_TRUE(ui.message_box.has_value()) << "closed by a key typed before it showed";
        w.frame(ui, {enter});
        EXPECT_FALSE(ui.message_box.has_value());
    }
    // Nor one of the synthetic input that was still waiting when it showed.
    {
        const toolkit::KeyEvent enter{toolkit::Key::Enter, std::nullopt, true, false, {}};
        ui.message_box = {"Text Box", "Queued before."};
        ui.injected_input.push_back({enter});
        w.frame(ui);
        std::vector<toolkit::Event> events;
        pop_event_batch_into(ui, events);
        w.frame(ui, std::move(events));
        ASSERT_TRUE(ui.message_box.has_value()) << "closed by a key queued before it showed";
        ui.injected_input.push_back({enter});
        events.clear();
        pop_event_batch_into(ui, events);
        w.frame(ui, std::move(events));
        EXPECT_FALSE(ui.message_box.has_value());
    }
    // Its keys are its own: Escape closes the box and leaves the open edit below it.
    ASSERT_TRUE(begin_cell_edit(ui, std::string("=1+"), false));
    ui.message_box = {"Text Box", "There's a problem with this formula."};
    w.frame(ui);
    w.frame(ui, {toolkit::KeyEvent{toolkit::Key::Escape, std::nullopt, true, false, {}}});
    EXPECT_FALSE(ui.message_box.has_value());
    ASSERT_TRUE(ui.cell_edit.has_value());
    EXPECT_EQ(ui.cell_edit->text, "=1+");
    cancel_cell_edit(ui);

    // The body wraps beside the badge within the 380-point box; OK at its right edge.
    ui.message_box = {"Text Box", long_text + " " + long_text};
    w.frame(ui);
    const auto f = w.frame(ui);
    const toolkit::WidgetRecord* ok = toolkit::widget_labelled(f, "  OK  ");
    ASSERT_NE(ok, nullptr);
    const double box_left = w.window.ctx().screen_rect().width / 2 - 190;
    for (const toolkit::Shape& s : f.output.shapes.shapes)
        if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && t->text.starts_with("xxx")) {
            ASSERT_GT(t->layout.max_width, 0) << "wrapped";
            EXPECT_LE(t->origin.x + t->layout.max_width, box_left + 380 + 1e-6);
            EXPECT_GE(t->origin.x, box_left + 36);
        }
    EXPECT_NEAR(ok->rect.right(), box_left + 380, 1e-6);
}

TEST(MessageSurfaces, ToastShowsForTwoAndAHalfSecondsAboveTheBottomEdge) {
    SpreadsheetUi ui = make_ui();
    double now = 1e12;
    ui.now_ms = [&] { return now; };
    Window w;
    w.settle(ui);
    ui.toast = HeldText{"Saved.", {}};
    ui.toast_shown_at = now;
    now += 2500;
    w.frame(ui);
    auto f = w.frame(ui);
    ASSERT_TRUE(ui.toast.has_value());
    const toolkit::TextShape* text = text_shape(f, "Saved.");
    ASSERT_NE(text, nullptr);
    const toolkit::Rect screen = w.window.ctx().screen_rect();
    EXPECT_GE(text->origin.x, screen.width / 2 - 160);
    EXPECT_LT(text->origin.x, screen.width / 2 - 140);
    EXPECT_GE(text->origin.y, screen.bottom() - 48);
    ASSERT_TRUE(f.output.repaint_after.has_value());
    EXPECT_LE(*f.output.repaint_after, 0.2 + 1e-9) << "asks again so that it goes on time";
    now += 1;
    f = w.frame(ui);
    EXPECT_FALSE(ui.toast.has_value());
    EXPECT_EQ(text_shape(f, "Saved."), nullptr);

    // A new toast starts its time anew; a long one wraps at 320 points.
    ui.toast = HeldText{"command `x` is not available right now: " + std::string(80, 'y'), {}};
    ui.toast_shown_at = now;
    f = w.frame(ui);
    text = text_shape(f, ui.toast->english());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->layout.max_width, 320);
}

// The message box and the toast show their texts in the window's language
// where its table holds them whole, and in English where it does not, while
// the record keeps the English texts the control channel reports. A toast's
// values go in after the lookup, and a toast stored while the window spoke
// English shows in the language chosen after it. A title of the window's
// own is looked up as its key (a context before "|" is dropped, a miss is
// noted); a book's own title shows whole, never noted.
TEST(SpreadsheetUi, MessagesShowInTheInterfaceLanguage) {
    struct Case {
        UiLanguage language;
        std::string title, body;
        HeldText toast;
        std::string shown_title, shown_body, shown_toast;
        HeldText::Source title_source = HeldText::Source::Own;
        std::vector<std::string> noted = {};
    };
    const HeldText replaced{"All done. We made {count} replacements.", {{"{count}", "3"}}};
    const std::string cancelled = "The export was cancelled before the book's calculation ended: nothing was written.";
    const Case cases[] = {
        {UiLanguage::Pt, "Select Data", "Select a chart first.", replaced, "Selecionar Dados",
         "Selecione um gráfico primeiro.", "Pronto. Fizemos 3 substituições."},
        {UiLanguage::Fr, "PivotTable", "Select a chart first.", replaced, "Tableau croisé dynamique",
         "Select a chart first.", "All done. We made 3 replacements."},
        {UiLanguage::Fr, "Spreadsheet editor", "No workbook is open.", HeldText{cancelled, {}}, "Spreadsheet editor",
         "Aucun classeur n'est ouvert.", cancelled, HeldText::Source::Outside},
        {UiLanguage::De, "Chart|Select Data", "Select a chart first.", replaced, "Select Data", "Select a chart first.",
         "All done. We made 3 replacements.", HeldText::Source::Own, {"de\tChart|Select Data"}},
        {UiLanguage::Pt, "Budget|Stop", "Select a chart first.", replaced, "Budget|Stop", "Selecione um gráfico primeiro.",
         "Pronto. Fizemos 3 substituições.", HeldText::Source::Outside},
    };
    for (const Case& c : cases) {
        SpreadsheetUi ui = make_ui();
        double now = 1e12;
        ui.now_ms = [&] { return now; };
        Window w;
        w.settle(ui);
        ui.message_box = {c.title, c.body, c.title_source};
        ui.toast = c.toast;
        ui.toast_shown_at = now;
        w.frame(ui);
        EXPECT_NE(text_shape(w.frame(ui), c.toast.english()), nullptr) << "no English toast first";
        ui.ui_state.language = c.language;
        record_untranslated(true);
        w.frame(ui);
        const auto f = w.frame(ui);
        const std::vector<std::string> noted = untranslated_keys();
        record_untranslated(false);
        const std::string code(language_code(c.language));
        for (const std::string& text : {c.shown_title, c.shown_body, c.shown_toast})
            EXPECT_NE(text_shape(f, text), nullptr) << code << ": no \"" << text << "\"";
        EXPECT_EQ(ui.message_box, (MessageBox{c.title, c.body, c.title_source})) << code;
        // Whether the title was noted as a key the table lacks (the window
        // around the box notes keys of its own too).
        std::vector<std::string> title_noted;
        for (const std::string& k : noted)
            if (k == code + "\t" + c.title) title_noted.push_back(k);
        EXPECT_EQ(title_noted, c.noted) << code;
        EXPECT_EQ(ui.toast, c.toast) << code;
        EXPECT_EQ(execute_ui_command(ui, "ui.toast", Json::object())->dump(), Json({{"text", c.toast.english()}}).dump());
    }
}

TEST(MessageSurfaces, UiLanguageOfTheUiStateDocument) {
    const struct {
        const char* document;
        std::uint8_t language;
    } cases[] = {
        {R"({"language": "de"})", static_cast<std::uint8_t>(UiLanguage::De)},
        {R"({"language": "pt-BR"})", static_cast<std::uint8_t>(UiLanguage::Pt)},
        {R"({"language": "xx"})", 255},
        {R"({"language": 7})", 255},
        {R"({"dark": true})", 255},
        {R"(["de"])", 255},
    };
    for (const auto& c : cases) EXPECT_EQ(set_ui_language(Json::parse(c.document)), c.language) << c.document;
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {
namespace {

// The centre of the n-th widget labelled `label` in a frame.
std::optional<toolkit::Point> centre_of(const toolkit::HeadlessFrame& f, std::string_view label, std::size_t n = 0) {
    for (const toolkit::WidgetRecord& r : f.output.widgets)
        if (r.info && r.info->label == label && n-- == 0) return toolkit::Point{r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2};
    return std::nullopt;
}

std::vector<toolkit::Event> click(toolkit::Point p) {
    return {toolkit::PointerMoved{p}, toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, true, {}},
            toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, false, {}}};
}

const Comment& thread_at(const SpreadsheetUi& ui, std::uint32_t row, std::uint32_t col) {
    return ui.engine.active_document()->workbook->sheets[0]->comments.at(CellRef{row, col});
}

}  // namespace

// The Comments pane's cards: each thread keeps its own reply being typed,
// sent only by its Send or by Enter in its field, never when empty; a
// resolved thread is reopened from its card.
TEST(CommentsPane, EachCardSendsItsOwnReplyAndReopensAResolvedThread) {
    SpreadsheetUi ui = make_ui();
    for (const char* cell : {"A1", "B2"})
        ASSERT_TRUE(execute_command_text_error(ui.engine, "review.newComment", Json{{"cell", cell}, {"text", "Why?"}, {"author", "Ann"}}).ok());
    ASSERT_TRUE(execute_command_text_error(ui.engine, "review.resolveComment", Json{{"cell", "A1"}}).ok());
    ASSERT_TRUE(execute_command_text_error(ui.engine, "review.showComments", Json{{"on", true}}).ok());
    Window w;
    w.settle(ui);
    toolkit::HeadlessFrame f = w.frame(ui);
    ASSERT_TRUE(centre_of(f, "Resolved"));
    ASSERT_TRUE(centre_of(f, "Reopen"));  // A1's card
    ASSERT_TRUE(centre_of(f, "Resolve"));  // B2's card
    // Send with nothing typed sends nothing.
    f = w.frame(ui, click(*centre_of(f, "Send")));
    f = w.frame(ui);
    EXPECT_TRUE(thread_at(ui, 0, 0).replies.empty());
    // Typed into A1's field, then B2's field clicked: A1's text stays unsent.
    f = w.frame(ui, click(*centre_of(f, "Reply\xE2\x80\xA6", 0)));
    f = w.frame(ui, {toolkit::TextEvent{"first"}});
    f = w.frame(ui, click(*centre_of(f, "Reply\xE2\x80\xA6", 1)));
    f = w.frame(ui, {toolkit::TextEvent{"second"}});
    EXPECT_TRUE(thread_at(ui, 0, 0).replies.empty());
    // Enter sends B2's reply alone, and the grid does not take the Enter.
    const CellRef active = ui.engine.active_document()->selection.active_cell;
    f = w.frame(ui, {toolkit::KeyEvent{toolkit::Key::Enter, std::nullopt, true, false, {}}});
    f = w.frame(ui);
    ASSERT_EQ(thread_at(ui, 1, 1).replies.size(), 1u);
    EXPECT_EQ(thread_at(ui, 1, 1).replies[0].second, "second");
    EXPECT_TRUE(thread_at(ui, 0, 0).replies.empty());
    EXPECT_EQ(ui.engine.active_document()->selection.active_cell, active);
    // A1's Send sends the text kept for it.
    f = w.frame(ui, click(*centre_of(f, "Send", 0)));
    f = w.frame(ui);
    ASSERT_EQ(thread_at(ui, 0, 0).replies.size(), 1u);
    EXPECT_EQ(thread_at(ui, 0, 0).replies[0].second, "first");
    // Reopen clears the resolved flag.
    f = w.frame(ui, click(*centre_of(f, "Reopen")));
    f = w.frame(ui);
    EXPECT_FALSE(thread_at(ui, 0, 0).resolved);
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

namespace {

std::vector<toolkit::Event> file_view_click(toolkit::Point at) {
    return {toolkit::PointerMoved{at}, toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, true, {}},
            toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, false, {}}};
}

std::vector<toolkit::Event> file_view_key(toolkit::Key k) {
    return {toolkit::KeyEvent{k, k, true, false, {}}, toolkit::KeyEvent{k, k, false, false, {}}};
}

toolkit::Point file_view_middle(toolkit::Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// A window with its first frames drawn.
struct SettledUi {
    SpreadsheetUi ui = make_ui();
    Window w;
    SettledUi() {
        ui.now_ms = [] { return 1000.0; };
        w.settle(ui);
    }
    // A cell changed, then the window asked to close: the prompt shows, sized.
    bool close_with_a_change() {
        if (!execute_ui_command(ui, "cell.set", Json{{"cell", "A1"}, {"input", "typed"}})) return false;
        ui.closing_window = true;
        if (window_may_close(ui)) return false;
        w.frame(ui);  // the dialog's first frame sizes it
        return true;
    }
};

// A click on the frame's first widget of that name (false when none shows).
bool click_named(Window& w, SpreadsheetUi& ui, const toolkit::HeadlessFrame& f, std::string_view name) {
    const toolkit::WidgetRecord* r = toolkit::widget_labelled(f, name);
    if (!r) return false;
    w.frame(ui, file_view_click(file_view_middle(r->rect)));
    return true;
}

}  // namespace

TEST(FileView, EntriesSwitchPagesAndSaveOnANeverSavedWorkbookShowsSaveAs) {
    SettledUi s;
    auto& [ui, w] = s;
    open_file_view_page(ui, 0);
    toolkit::HeadlessFrame f = w.frame(ui);
    ASSERT_TRUE(click_named(w, ui, f, "Info"));
    ASSERT_TRUE(ui.file_view);
    EXPECT_EQ(ui.file_view->page, 3);
    f = w.frame(ui);
    ASSERT_TRUE(click_named(w, ui, f, "Save"));
    ASSERT_TRUE(ui.file_view);
    EXPECT_EQ(ui.file_view->page, 4);
    f = w.frame(ui);
    ASSERT_TRUE(click_named(w, ui, f, "Back"));
    EXPECT_FALSE(ui.file_view);
}

TEST(FileView, APropertyIsCommittedOnceWhenItsFieldLosesTheFocusAndEscapeWaitsForTheField) {
    SettledUi s;
    auto& [ui, w] = s;
    open_file_view_page(ui, 3);
    toolkit::HeadlessFrame f = w.frame(ui);
    std::optional<toolkit::Point> title;
    for (const toolkit::WidgetRecord& r : f.output.widgets)
        if (r.info && r.info->type == toolkit::WidgetType::TextEdit) {
            title = file_view_middle(r.rect);  // the first field is the title's
            break;
        }
    ASSERT_TRUE(title);
    const std::uint64_t edits = ui.engine.active_document()->edit_count;
    w.frame(ui, file_view_click(*title));
    w.frame(ui, {toolkit::TextEvent{"Q3"}});
    w.frame(ui, file_view_key(toolkit::Key::Tab));
    w.frame(ui);
    EXPECT_EQ(ui.engine.active_document()->workbook->props.title, "Q3");
    EXPECT_EQ(ui.engine.active_document()->edit_count, edits + 1);
    // Into the field and out again without a change: nothing more is sent;
    // the Escape that leaves the field leaves the File view open.
    w.frame(ui, file_view_click(*title));
    w.frame(ui, file_view_key(toolkit::Key::Escape));
    w.frame(ui);
    ASSERT_TRUE(ui.file_view);
    EXPECT_EQ(ui.engine.active_document()->edit_count, edits + 1);
    // With the focus gone, Escape closes the view.
    w.frame(ui, file_view_key(toolkit::Key::Escape));
    EXPECT_FALSE(ui.file_view);
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

namespace {

// A click on the open dialog's widget of that name, as the frame drew it.
bool click_in_dialog(Window& w, SpreadsheetUi& ui, const toolkit::HeadlessFrame& f, std::string_view name) {
    if (!ui.dialog) return false;
    for (const toolkit::WidgetRecord& r : f.output.widgets)
        if (r.layer.id == dialog_window_id(ui.dialog->kind) && r.info && r.info->label == name) {
            w.frame(ui, file_view_click(file_view_middle(r.rect)));
            return true;
        }
    return false;
}

}  // namespace

// Save on a book without a file asks for its name in the window's own file
// dialog (the close waits for it); Cancel there keeps the book and the window.
TEST(SaveChangesPrompt, SaveWithoutAFileNameAsksForOneAndCancelEndsTheClose) {
    SettledUi s;
    auto& [ui, w] = s;
    ASSERT_TRUE(s.close_with_a_change());
    toolkit::HeadlessFrame f = w.frame(ui);
    EXPECT_NE(toolkit::widget_labelled(f, "Do you want to save the changes you made to Book1?"), nullptr);
    ASSERT_TRUE(click_in_dialog(w, ui, f, "Save"));
    ASSERT_TRUE(ui.dialog);
    EXPECT_EQ(ui.dialog->kind, "fileChooser");
    EXPECT_EQ(ui.dialog->values["purpose"], "saveAndClose");
    EXPECT_TRUE(ui.closing_window);
    EXPECT_FALSE(window_may_close(ui));
    ASSERT_TRUE(ui.dialog);
    EXPECT_EQ(ui.dialog->kind, "fileChooser");  // the prompt does not come back over it
    w.frame(ui);
    w.frame(ui, file_view_key(toolkit::Key::Escape));
    EXPECT_FALSE(ui.dialog);
    EXPECT_FALSE(ui.closing_window);
    ASSERT_EQ(ui.engine.workbooks.size(), 1u);
    EXPECT_TRUE(ui.engine.active_document()->modified());
}

TEST(SaveChangesPrompt, DontSaveClosesTheWorkbookAndTheWindowMayGo) {
    SettledUi s;
    auto& [ui, w] = s;
    ASSERT_TRUE(s.close_with_a_change());
    ASSERT_TRUE(click_in_dialog(w, ui, w.frame(ui), "Don't Save"));
    w.frame(ui);
    EXPECT_TRUE(ui.closing_window);
    EXPECT_TRUE(window_may_close(ui));
}

}  // namespace kg::sheet::ui
