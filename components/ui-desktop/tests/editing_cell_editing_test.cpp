#include <gtest/gtest.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/editing/editor_ids.h"
#include "components/ui-desktop/editing/formula_bar.h"
#include "components/ui-desktop/keys/grid_keys.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/headless.h"
#include "toolkit/core/text_edit.h"

namespace kg::sheet::ui {

namespace {

SpreadsheetUi editing_ui() {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    return new_spreadsheet_ui(std::move(engine), {});
}

void run_on(SpreadsheetUi& ui, const char* id, Json args) {
    const auto done = execute_command_text_error(ui.engine, id, std::move(args));
    ASSERT_TRUE(done) << id << ": " << (done ? "" : done.error());
}

std::string input_at(const SpreadsheetUi& ui, const char* a1) {
    const auto cell = parse_cell_ref(a1);
    const Workbook& wb = *ui.engine.active_document()->workbook;
    return cell_input_text_at(*wb.sheets[wb.active_sheet], cell->row, cell->col);
}

std::string active_cell(const SpreadsheetUi& ui) { return cell_ref_to_a1(ui.engine.active_document()->selection.active_cell); }

CellEditState edit_of(std::string text, std::size_t cursor) {
    CellEditState e = new_cell_edit_state(0, 0, 0, std::move(text), true, false);
    e.cursor = cursor;
    return e;
}

}  // namespace

TEST(CellEditing, SpanishFormulaTypedInTheBarIsStoredCanonicalAndShownBack) {
    SpreadsheetUi ui = editing_ui();
    ui.ui_state.language = UiLanguage::Es;
    run_on(ui, "selection.set", Json{{"cell", "A3"}});
    ASSERT_TRUE(begin_cell_edit(ui, "=SUMA(A1;A2)", true));
    ASSERT_TRUE(commit_cell_edit(ui, 1, 0));
    EXPECT_EQ(input_at(ui, "A3"), "=SUM(A1,A2)");
    run_on(ui, "selection.set", Json{{"cell", "A3"}});
    EXPECT_EQ(formula_bar_text(ui), "=SUMA(A1;A2)");
    ASSERT_TRUE(begin_cell_edit(ui, std::nullopt, true));
    EXPECT_EQ(ui.cell_edit->text, "=SUMA(A1;A2)");
    EXPECT_EQ(ui.engine.edit_mode, EditMode::Edit);
}

// Under the Spanish interface a defined name VERDADERO is typed as the name,
// beside an intersecting blank too. Once the name is deleted the formula
// still names it: shown and committed unchanged, the cell keeps it, where
// the word typed anew is the boolean (refused beside a blank).
TEST(CellEditing, SpanishEditKeepsANameSpelledLikeABoolean) {
    SpreadsheetUi ui = editing_ui();
    run_on(ui, "formulas.defineName", Json{{"name", "VERDADERO"}, {"refersTo", "=Sheet1!$A$1:$B$2"}});
    ui.ui_state.language = UiLanguage::Es;
    run_on(ui, "selection.set", Json{{"cell", "D1"}});
    ASSERT_TRUE(begin_cell_edit(ui, "=SUMA(A1:B1 VERDADERO;1,5)", true));
    ASSERT_TRUE(commit_cell_edit(ui, 0, 0));
    EXPECT_EQ(input_at(ui, "D1"), "=SUM(A1:B1 VERDADERO,1.5)");
    run_on(ui, "formulas.deleteName", Json{{"name", "VERDADERO"}});
    ASSERT_TRUE(begin_cell_edit(ui, std::nullopt, true));
    EXPECT_EQ(ui.cell_edit->text, "=SUMA(A1:B1 VERDADERO;1,5)");
    ASSERT_TRUE(commit_cell_edit(ui, 0, 0));
    EXPECT_EQ(input_at(ui, "D1"), "=SUM(A1:B1 VERDADERO,1.5)");
    EXPECT_FALSE(ui.message_box);
    ASSERT_TRUE(begin_cell_edit(ui, "=SUMA(A1:B1 VERDADERO;2)", true));
    EXPECT_FALSE(commit_cell_edit(ui, 0, 0));
    EXPECT_EQ(input_at(ui, "D1"), "=SUM(A1:B1 VERDADERO,1.5)");
}

TEST(CellEditing, CommitsMoveAndRefusalsKeepTheEditOpen) {
    SpreadsheetUi ui = editing_ui();
    // Enter mode, then Enter: written, one row down.
    ASSERT_TRUE(begin_cell_edit(ui, "12", false));
    EXPECT_EQ(ui.engine.edit_mode, EditMode::Enter);
    ASSERT_TRUE(commit_cell_edit(ui, 1, 0));
    EXPECT_EQ(input_at(ui, "A1"), "12");
    EXPECT_EQ(active_cell(ui), "A2");
    EXPECT_EQ(ui.engine.edit_mode, EditMode::Ready);
    // An empty edit of an empty cell writes nothing and still moves.
    const std::size_t undo_before = ui.engine.active_document()->undo.size();
    ASSERT_TRUE(begin_cell_edit(ui, "", false));
    ASSERT_TRUE(commit_cell_edit(ui, 0, 1));
    EXPECT_EQ(ui.engine.active_document()->undo.size(), undo_before);
    EXPECT_EQ(active_cell(ui), "B2");
    // A formula that does not read: the message, the edit kept in Edit mode.
    ASSERT_TRUE(begin_cell_edit(ui, "=1+*2", false));
    EXPECT_FALSE(commit_cell_edit(ui, 1, 0));
    ASSERT_TRUE(ui.cell_edit);
    EXPECT_EQ(ui.cell_edit->text, "=1+*2");
    EXPECT_EQ(ui.engine.edit_mode, EditMode::Edit);
    ASSERT_TRUE(ui.message_box);
    EXPECT_EQ(ui.message_box->title, message_box_title(ui));
    EXPECT_EQ(active_cell(ui), "B2");
    cancel_cell_edit(ui);
    EXPECT_FALSE(ui.cell_edit);
    EXPECT_EQ(input_at(ui, "B2"), "");
    // Inside a multi-cell selection the active cell steps through it.
    run_on(ui, "selection.set", Json{{"range", "C1:D2"}});
    ASSERT_TRUE(begin_cell_edit(ui, "x", false));
    ASSERT_TRUE(commit_cell_edit(ui, 1, 0));
    EXPECT_EQ(input_at(ui, "C1"), "x");
    EXPECT_EQ(active_cell(ui), "C2");
}

TEST(CellEditing, MergedCellsAndAutoComplete) {
    SpreadsheetUi ui = editing_ui();
    run_on(ui, "cell.set", Json{{"cell", "A1"}, {"input", "Apple"}});
    run_on(ui, "selection.set", Json{{"cell", "A2"}});
    ASSERT_TRUE(begin_cell_edit(ui, "app", false));
    EXPECT_EQ(ui.cell_edit->suggestion, "Apple");
    ASSERT_TRUE(commit_cell_edit(ui, 0, 0));
    EXPECT_EQ(input_at(ui, "A2"), "Apple");
    // A stale suggestion no longer starting the text is not taken.
    run_on(ui, "selection.set", Json{{"cell", "A3"}});
    ASSERT_TRUE(begin_cell_edit(ui, "app", false));
    ui.cell_edit->text = "apx";
    ASSERT_TRUE(commit_cell_edit(ui, 0, 0));
    EXPECT_EQ(input_at(ui, "A3"), "apx");
    // Two different candidates: no suggestion.
    run_on(ui, "cell.set", Json{{"cell", "A4"}, {"input", "apricot"}});
    run_on(ui, "selection.set", Json{{"cell", "A5"}});
    ASSERT_TRUE(begin_cell_edit(ui, "ap", false));
    EXPECT_FALSE(ui.cell_edit->suggestion);
    cancel_cell_edit(ui);
    // Typing into a merged range edits its top-left cell.
    run_on(ui, "selection.set", Json{{"range", "C3:D4"}});
    run_on(ui, "home.mergeCells", Json::object());
    run_on(ui, "selection.set", Json{{"cell", "D4"}});
    ASSERT_TRUE(begin_cell_edit(ui, "m", false));
    EXPECT_EQ(ui.cell_edit->row, 2u);
    EXPECT_EQ(ui.cell_edit->column, 2u);
}

TEST(CellEditing, ReferencesAreColouredByFirstAppearance) {
    const auto spans = formula_references("=A1+a1+$A$1+B2+Sheet2!A1+C3:D4");
    ASSERT_EQ(spans.size(), 6u);
    EXPECT_EQ(spans[0].colour, 0);
    EXPECT_EQ(spans[1].colour, 0);
    EXPECT_EQ(spans[2].colour, 0);
    EXPECT_EQ(spans[3].colour, 1);
    EXPECT_EQ(spans[4].colour, 2);
    EXPECT_EQ(spans[4].sheet, "Sheet2");
    EXPECT_EQ(spans[4].start, 15u);  // the sheet prefix belongs to the span
    EXPECT_EQ(spans[5].first_row, 2u);
    EXPECT_EQ(spans[5].last_column, 3u);
    EXPECT_TRUE(formula_references("=\"unclosed").empty());  // no tokens, no spans
}

TEST(CellEditing, TheOpenEditsReferencesAreOutlinedOnTheGrid) {
    SpreadsheetUi ui = editing_ui();
    EXPECT_FALSE(grid_formula_references(ui));  // no edit open
    ASSERT_TRUE(begin_cell_edit(ui, "=B2:C3+Sheet2!A1+b2:c3", false));
    const auto refs = grid_formula_references(ui);
    ASSERT_TRUE(refs);
    EXPECT_EQ(refs->editing_sheet, ui.engine.active_document()->workbook->sheets[0]->name);
    ASSERT_EQ(refs->references.size(), 3u);
    EXPECT_EQ(refs->references[0].range, (RangeRef{{1, 1}, {2, 2}}));
    EXPECT_FALSE(refs->references[0].sheet);
    EXPECT_EQ(refs->references[1].sheet, "Sheet2");
    EXPECT_EQ(refs->references[1].color, 1);
    EXPECT_EQ(refs->references[2].color, 0);  // the same range again keeps its colour
    cancel_cell_edit(ui);
    EXPECT_FALSE(grid_formula_references(ui));
    ASSERT_TRUE(begin_cell_edit(ui, "12", false));
    EXPECT_FALSE(grid_formula_references(ui));  // a value names no cell
}

TEST(CellEditing, TheCursorInvitesReferencesAndNamesItsFunction) {
    struct Case {
        const char* text;
        bool accepts;
    };
    for (const Case c : {Case{"=A1+", true}, Case{"=A1+ ", true}, Case{"=A1", false}, Case{"A1+", false},
                         Case{"=SUM(", true}, Case{"-5", false}, Case{"+5", false}}) {
        const std::string t = c.text;
        EXPECT_EQ(cell_editor_accepts_reference(edit_of(t, t.size())), c.accepts) << c.text;
    }
    const auto call = [](const char* t, bool spanish = false) {
        CellEditState e = edit_of(t, std::string(t).size());
        e.spanish = spanish;
        return function_call_at_cursor(e);
    };
    EXPECT_EQ(call("=SUM(A1,B1"), std::make_pair(std::string("SUM"), std::size_t{1}));
    EXPECT_FALSE(call("=SUM(A1,B1)"));
    EXPECT_EQ(call("=IF(SUM(A1,B1),"), std::make_pair(std::string("IF"), std::size_t{1}));
    EXPECT_EQ(call("=SUM(\"a,b\","), std::make_pair(std::string("SUM"), std::size_t{1}));
    EXPECT_FALSE(call("=(A1+"));
    EXPECT_EQ(call("=SUMA(A1;B1;", true), std::make_pair(std::string("SUMA"), std::size_t{2}));
}

TEST(CellEditing, PointingReplacesTheReferenceItInserted) {
    CellEditState e = edit_of("=A1+", 4);
    cell_editor_insert_text(e, "B2");
    EXPECT_EQ(e.text, "=A1+B2");
    cell_editor_insert_text(e, "C3");  // the cursor still at its end: replaced
    EXPECT_EQ(e.text, "=A1+C3");
    e.text += "*";
    e.cursor = 7;
    cell_editor_insert_text(e, "D4");
    EXPECT_EQ(e.text, "=A1+C3*D4");
    EXPECT_EQ(e.cursor, 9u);
}

TEST(CellEditing, APointedReferenceOnAnotherSheetNamesIt) {
    SpreadsheetUi ui = editing_ui();
    run_on(ui, "home.insertSheet", Json::object());
    run_on(ui, "sheet.activate", Json{{"sheet", 0u}});
    ASSERT_TRUE(begin_cell_edit(ui, "=1+", false));
    put_cursor_at_end(ui);
    run_on(ui, "sheet.activate", Json{{"sheet", 1u}});
    ASSERT_TRUE(point_at_cell(ui, *parse_cell_ref("B2")));
    const std::string shown = ui.engine.active_document()->workbook->sheets[1]->name;
    EXPECT_EQ(ui.cell_edit->text, "=1+" + shown + "!B2");
    ASSERT_TRUE(extend_pointed_reference(ui, *parse_cell_ref("A4")));
    EXPECT_EQ(ui.cell_edit->text, "=1+" + shown + "!A2:B4");
}

TEST(CellEditing, F4CyclesTheReferenceAtTheCursor) {
    CellEditState e = edit_of("=A1+1", 2);
    const char* cycle[] = {"=$A$1+1", "=A$1+1", "=$A1+1", "=A1+1"};
    for (const char* want : cycle) {
        ASSERT_TRUE(toggle_reference_at_cursor(e));
        EXPECT_EQ(e.text, want);
        e.cursor = 2;
    }
    CellEditState range = edit_of("=Sheet2!B3:C4", 10);
    ASSERT_TRUE(toggle_reference_at_cursor(range));
    EXPECT_EQ(range.text, "=Sheet2!$B$3:$C$4");
    CellEditState none = edit_of("=1+2", 2);
    EXPECT_FALSE(toggle_reference_at_cursor(none));
}

TEST(CellEditing, FunctionNamesAreListedAndAccepted) {
    const std::vector<std::string> names = {"SUBTOTAL", "SUM", "SUMIF", "SUMPRODUCT", "SIN"};
    CellEditState e = edit_of("=su", 3);
    update_function_candidates(e, names);
    EXPECT_EQ(e.candidates, (std::vector<std::string>{"SUBTOTAL", "SUM", "SUMIF", "SUMPRODUCT"}));
    e.selected_candidate = 1;
    ASSERT_TRUE(accept_function_candidate(e));
    EXPECT_EQ(e.text, "=SUM(");
    EXPECT_EQ(e.cursor, 5u);
    CellEditState digit = edit_of("=1SU", 4);
    update_function_candidates(digit, names);
    EXPECT_TRUE(digit.candidates.empty());
    CellEditState whole = edit_of("=SIN", 4);
    update_function_candidates(whole, names);
    EXPECT_TRUE(whole.candidates.empty());  // the one match is the word itself
    EXPECT_EQ(function_signature_text("SUMA", true), "SUMA(n\xC3\xBAmero1; [n\xC3\xBAmero2]; ...)");
    EXPECT_FALSE(function_signature_text("SUMA", false));
    // The signature tip: the argument under the caret is bold, a repeating
    // tail stays bold past its place.
    using P = SignaturePiece;
    EXPECT_EQ(signature_tip_pieces("IF(test, [then], [else])", false, 2),
              (std::vector<P>{{"IF(", false}, {"test", false}, {", ", false}, {"[then]", false}, {", ", false},
                              {"[else]", true}, {")", false}}));
    EXPECT_EQ(signature_tip_pieces("SUMA(n1; [n2]; ...)", true, 4),
              (std::vector<P>{{"SUMA(", false}, {"n1", false}, {"; ", false}, {"[n2]", false}, {"; ", false},
                              {"...", true}, {")", false}}));
    EXPECT_EQ(signature_tip_pieces("PI()", false, 0), (std::vector<P>{{"PI(", false}, {")", false}}));
    const auto max = function_signature_text("MAX", true);
    ASSERT_TRUE(max);
    EXPECT_EQ(max->find(','), std::string::npos);
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

namespace {

struct EditingWindow {
    platform::TestClock clock;
    toolkit::HeadlessWindow window;
    EditingWindow() : window(*toolkit::FontSet::create(toolkit::installed_font_families()), clock, {}) {}
    void frame(SpreadsheetUi& ui, std::vector<toolkit::Event> events = {}) {
        clock.advance_ms(20);
        auto f = window.run_frame(std::move(events), [&](toolkit::Context& ctx) {
            update_spreadsheet_ui(ui, ctx);
            show_spreadsheet_ui(ui, ctx);
        }, false);
        ASSERT_TRUE(f.ok());
    }
};

toolkit::KeyEvent press(toolkit::Key key) { return toolkit::KeyEvent{key, std::nullopt, true, false, {}}; }

}  // namespace

// The suggestion list: "ƒ  " before each name in "ui" 12.5 points, each
// button at least 220 x 20; the selected name's description under a
// separator and as its hover text; a click accepts the clicked name.
TEST(CellEditing, TheSuggestionListShowsTheNamesAndTheSelectedDescription) {
    static const std::shared_ptr<toolkit::FontSet> fonts =
        toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value();
    platform::TestClock clock;
    toolkit::HeadlessWindow window(fonts, clock, {400, 400, 1, toolkit::Color::rgb(0xFFFFFF)});
    CellEditState edit = edit_of("=su", 3);
    edit.candidates = {"SUM", "SUMIF", "SUMIFS"};
    const auto frame = [&](std::vector<toolkit::Event> events = {}) {
        clock.advance_ms(1000);
        auto f = window.run_frame(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::CentralPanel().show(ctx, [&](toolkit::Ui& area) { function_suggestion_popup(edit, area); });
        });
        EXPECT_TRUE(f.ok());
        return f.ok() ? std::move(*f) : toolkit::HeadlessFrame{};
    };
    const auto texts = [](const toolkit::HeadlessFrame& f, const std::string& text) {
        std::vector<toolkit::TextShape> out;
        for (const toolkit::Shape& s : f.output.shapes.shapes)
            if (const auto* t = std::get_if<toolkit::TextShape>(&s); t && t->text == text) out.push_back(*t);
        return out;
    };
    const std::string description = function_description_text("SUM", false).value();
    toolkit::HeadlessFrame f = frame();
    for (const char* name : {"SUM", "SUMIF", "SUMIFS"}) {
        const std::string label = std::string("\xC6\x92  ") + name;
        const toolkit::WidgetRecord* button = toolkit::widget_labelled(f, label);
        ASSERT_NE(button, nullptr) << label;
        EXPECT_GE(button->rect.width, 220);
        EXPECT_GE(button->rect.height, 20);
        EXPECT_EQ(button->info->selected.value_or(false), std::string(name) == "SUM") << name;
        const auto shown = texts(f, label);
        ASSERT_EQ(shown.size(), 1u) << label;
        EXPECT_EQ(shown[0].font.family, "ui");
        EXPECT_EQ(shown[0].font.size, 12.5);
    }
    EXPECT_EQ(texts(f, description).size(), 1u) << "the description under the list";
    bool separated = false;
    for (const toolkit::Shape& s : f.output.shapes.shapes) separated = separated || std::holds_alternative<toolkit::LineShape>(s);
    EXPECT_TRUE(separated);
    // Resting on the selected name shows its description as a tip as well.
    const toolkit::Rect first = toolkit::widget_labelled(f, "\xC6\x92  SUM")->rect;
    const toolkit::Point at{first.x + first.width / 2, first.y + first.height / 2};
    frame({toolkit::PointerMoved{at}});
    f = frame();
    EXPECT_EQ(texts(f, description).size(), 2u) << "the hover text";
    // A click on the second name accepts it.
    const toolkit::Rect second = toolkit::widget_labelled(f, "\xC6\x92  SUMIF")->rect;
    const toolkit::Point click{second.x + second.width / 2, second.y + second.height / 2};
    frame({toolkit::PointerMoved{click}, toolkit::PointerButtonEvent{click, toolkit::PointerButton::Primary, true, {}},
           toolkit::PointerButtonEvent{click, toolkit::PointerButton::Primary, false, {}}});
    EXPECT_EQ(edit.text, "=SUMIF(");
    EXPECT_TRUE(edit.candidates.empty());
}

TEST(CellEditing, TypingInTheWindowOpensTheEditorAndEnterCommits) {
    SpreadsheetUi ui = editing_ui();
    EditingWindow w;
    for (int i = 0; i < 3; ++i) w.frame(ui);  // fonts, then the grid's layout
    w.frame(ui, {toolkit::TextEvent{"4"}});
    ASSERT_TRUE(ui.cell_edit);
    EXPECT_EQ(ui.cell_edit->text, "4");  // typed once, not again by the editor
    w.frame(ui, {toolkit::TextEvent{"2"}});
    EXPECT_EQ(ui.cell_edit->text, "42");
    w.frame(ui, {press(toolkit::Key::Enter)});
    EXPECT_FALSE(ui.cell_edit);
    EXPECT_EQ(input_at(ui, "A1"), "42");
    EXPECT_EQ(active_cell(ui), "A2");
    // Typed into A2, then the window loses the focus: the edit is entered.
    w.frame(ui, {toolkit::TextEvent{"7"}});
    ASSERT_TRUE(ui.cell_edit);
    w.frame(ui, {toolkit::FocusEvent{false}});
    w.frame(ui);
    EXPECT_FALSE(ui.cell_edit);
    EXPECT_EQ(input_at(ui, "A2"), "7");
}

// Escape over the function list closes the list and keeps the edit; the
// list stays closed in the frames after, and the next Escape ends the edit
// with the cell as it was. (The press drops the field's focus, which the
// editing place takes back: that must not list the names again.)
TEST(CellEditing, EscapeClosesTheFunctionListThenTheEdit) {
    SpreadsheetUi ui = editing_ui();
    EditingWindow w;
    for (int i = 0; i < 3; ++i) w.frame(ui);
    w.frame(ui, {toolkit::TextEvent{"=x"}});
    w.frame(ui);
    ASSERT_TRUE(ui.cell_edit);
    ASSERT_FALSE(ui.cell_edit->candidates.empty());
    w.frame(ui, {press(toolkit::Key::Escape)});
    w.frame(ui);
    w.frame(ui);
    ASSERT_TRUE(ui.cell_edit);
    EXPECT_TRUE(ui.cell_edit->candidates.empty());
    EXPECT_EQ(ui.cell_edit->text, "=x");
    w.frame(ui, {press(toolkit::Key::Escape)});
    w.frame(ui);
    EXPECT_FALSE(ui.cell_edit);
    EXPECT_EQ(input_at(ui, "A1"), "");
}

// An input method composing over the grid opens the cell's editor at once,
// showing what it composes before anything is committed; the committed
// text is entered as typed text is. A composition given up leaves an empty
// edit that Escape drops.
TEST(CellEditing, ComposingOverTheGridShowsTheTextInTheCellBeforeItIsCommitted) {
    SpreadsheetUi ui = editing_ui();
    EditingWindow w;
    for (int i = 0; i < 3; ++i) w.frame(ui);
    w.frame(ui, {toolkit::CompositionEvent{"\xE3\x81\x8B", 1}});  // か, not yet committed
    ASSERT_TRUE(ui.cell_edit);
    w.frame(ui);
    const auto state = toolkit::TextEditState::load(w.window.ctx(), toolkit::Id::make(kCellEditorId));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->preedit, "\xE3\x81\x8B");
    EXPECT_EQ(ui.cell_edit->text, "");
    w.frame(ui, {toolkit::TextEvent{"\xE6\xBC\xA2"}});  // 漢 committed
    EXPECT_EQ(ui.cell_edit->text, "\xE6\xBC\xA2");
    w.frame(ui, {press(toolkit::Key::Enter)});
    EXPECT_EQ(input_at(ui, "A1"), "\xE6\xBC\xA2");
    // An empty composition (one given up) opens nothing.
    w.frame(ui, {toolkit::CompositionEvent{"", 0}});
    EXPECT_FALSE(ui.cell_edit);
}

// Alt+= sums the numbers above and leaves no editor: the "=" the key types
// after its press (in its frame or the next) is not typing. The next
// character typed opens the editor again.
TEST(CellEditing, TheCharacterOfAShortcutIsNoTyping) {
    toolkit::Modifiers alt;
    alt.alt = true;
    const toolkit::KeyEvent down{toolkit::Key::Equals, std::nullopt, true, false, alt};
    const toolkit::KeyEvent up{toolkit::Key::Equals, std::nullopt, false, false, alt};
    const std::vector<std::vector<std::vector<toolkit::Event>>> splits{
        {{down, toolkit::TextEvent{"="}, up}},
        {{down}, {toolkit::TextEvent{"="}, up}},
    };
    for (const auto& frames : splits) {
        SpreadsheetUi ui = editing_ui();
        run_on(ui, "cell.set", Json{{"cell", "A1"}, {"input", "2"}});
        run_on(ui, "cell.set", Json{{"cell", "A2"}, {"input", "3"}});
        run_on(ui, "selection.set", Json{{"cell", "A3"}});
        EditingWindow w;
        for (int i = 0; i < 3; ++i) w.frame(ui);
        for (const auto& events : frames) w.frame(ui, events);
        EXPECT_EQ(input_at(ui, "A3"), "=SUM(A1:A2)") << frames.size();
        EXPECT_FALSE(ui.cell_edit) << frames.size();
        w.frame(ui, {toolkit::TextEvent{"="}});
        ASSERT_TRUE(ui.cell_edit) << frames.size();
        EXPECT_EQ(ui.cell_edit->text, "=");
    }
}

// Typed across cells with the keys a user ends each entry with: every
// entry lands in its cell and the next one starts where the key leads. In a
// selected range Tab walks its rows forward and Enter its columns, both
// wrapping within the range; Shift walks back. Outside a range the keys
// move one cell.
TEST(CellEditing, EntriesTypedAcrossCellsLandWhereTheKeysLead) {
    const toolkit::Modifiers shift{.shift = true};
    struct Case {
        const char* selection;
        toolkit::Key key;
        toolkit::Modifiers modifiers;
        std::vector<const char*> cells;  // where each entry lands, then where the next would
    };
    const std::vector<Case> cases = {
        {"B2:C3", toolkit::Key::Tab, {}, {"B2", "C2", "B3", "C3", "B2"}},
        {"B2:C3", toolkit::Key::Tab, shift, {"B2", "C3", "B3", "C2", "B2"}},
        {"B2:C3", toolkit::Key::Enter, {}, {"B2", "B3", "C2", "C3", "B2"}},
        {"B2:C3", toolkit::Key::Enter, shift, {"B2", "C3", "C2", "B3", "B2"}},
        {"E5", toolkit::Key::Tab, {}, {"E5", "F5", "G5"}},
        {"E5", toolkit::Key::Tab, shift, {"E5", "D5", "C5"}},
        {"E5", toolkit::Key::Enter, {}, {"E5", "E6", "E7"}},
        {"E5", toolkit::Key::Enter, shift, {"E5", "E4", "E3"}},
    };
    const auto walk = [](const Case& c) {
        SpreadsheetUi ui = editing_ui();
        EditingWindow w;
        for (int i = 0; i < 3; ++i) w.frame(ui);
        const bool range = std::string_view(c.selection).find(':') != std::string_view::npos;
        run_on(ui, "selection.set", Json{{range ? "range" : "cell", c.selection}});
        w.frame(ui);
        for (std::size_t i = 0; i + 1 < c.cells.size(); ++i) {
            ASSERT_EQ(active_cell(ui), c.cells[i]);
            const std::string typed = "v" + std::to_string(i + 1);
            w.frame(ui, {toolkit::TextEvent{typed}});
            ASSERT_TRUE(ui.cell_edit);
            w.frame(ui, {toolkit::KeyEvent{c.key, std::nullopt, true, false, c.modifiers}});
            w.frame(ui);
            EXPECT_FALSE(ui.cell_edit);
            EXPECT_EQ(input_at(ui, c.cells[i]), typed);
        }
        EXPECT_EQ(active_cell(ui), c.cells.back());
        // The range stays selected while its cells are walked.
        const Selection& sel = ui.engine.active_document()->selection;
        if (range) {
            ASSERT_FALSE(sel.ranges.empty());
            EXPECT_EQ(range_ref_to_a1(sel.ranges.back()), c.selection);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selection) + (c.key == toolkit::Key::Tab ? " Tab" : " Enter") +
                     (c.modifiers.shift ? " with Shift" : ""));
        walk(c);
    }
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

namespace {

toolkit::Event pointer_at(toolkit::Point p) { return toolkit::PointerMoved{p}; }
toolkit::Event button_at(toolkit::Point p, bool pressed) {
    return toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, pressed, {}};
}

// Presses at `from`, moves in steps to `to` and releases there, a frame each.
void drag(EditingWindow& w, SpreadsheetUi& ui, toolkit::Point from, toolkit::Point to) {
    w.frame(ui, {pointer_at(from)});
    w.frame(ui, {button_at(from, true)});
    for (int i = 1; i <= 4; ++i)
        w.frame(ui, {pointer_at({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4})});
    w.frame(ui, {button_at(to, false)});
    w.frame(ui);
}

void click(EditingWindow& w, SpreadsheetUi& ui, toolkit::Point at) {
    w.frame(ui, {pointer_at(at)});
    w.frame(ui, {button_at(at, true)});
    w.frame(ui, {button_at(at, false)});
}

toolkit::Point centre(const SpreadsheetUi& ui, const char* a1) {
    const auto p = cell_screen_center(ui.grid, ui.engine, *parse_cell_ref(a1));
    EXPECT_TRUE(p);
    return p.value_or(toolkit::Point{});
}

}  // namespace

TEST(CellEditing, DraggingAndHeaderClicksPointWhileTheFormulaInvitesAReference) {
    SpreadsheetUi ui = editing_ui();
    EditingWindow w;
    for (int i = 0; i < 3; ++i) w.frame(ui);
    run_on(ui, "selection.set", Json{{"cell", "E2"}});
    w.frame(ui);
    w.frame(ui, {toolkit::TextEvent{"="}});
    w.frame(ui, {toolkit::TextEvent{"SUM("}});
    ASSERT_TRUE(ui.cell_edit);
    drag(w, ui, centre(ui, "A1"), centre(ui, "B3"));
    ASSERT_TRUE(ui.cell_edit);
    EXPECT_EQ(ui.cell_edit->text, "=SUM(A1:B3");
    EXPECT_EQ(active_cell(ui), "E2");  // pointing leaves the selection
    // Dragging back over the first cell narrows the range to it.
    drag(w, ui, centre(ui, "A1"), centre(ui, "A1"));
    EXPECT_EQ(ui.cell_edit->text, "=SUM(A1");

    w.frame(ui, {toolkit::TextEvent{","}});
    const GridLayout layout = *ui.grid.last_layout;
    const toolkit::Point c_header{centre(ui, "C1").x, layout.cell_area.y - layout.column_header_height / 2};
    click(w, ui, c_header);
    EXPECT_EQ(ui.cell_edit->text, "=SUM(A1,C:C");
    w.frame(ui, {toolkit::TextEvent{","}});
    const toolkit::Point row_4_header{layout.cell_area.x - layout.row_header_width / 2, centre(ui, "A4").y};
    click(w, ui, row_4_header);
    EXPECT_EQ(ui.cell_edit->text, "=SUM(A1,C:C,4:4");
    // After a value the formula invites no reference: a header click is not typed.
    w.frame(ui, {toolkit::TextEvent{"+1"}});
    click(w, ui, c_header);
    EXPECT_EQ(ui.cell_edit->text, "=SUM(A1,C:C,4:4+1");
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

namespace {

std::optional<toolkit::Rect> widget_rect(EditingWindow& w, const std::function<bool(const toolkit::WidgetRecord&)>& is) {
    for (const toolkit::WidgetRecord& r : w.window.ctx().widgets())
        if (is(r)) return r.rect;
    return std::nullopt;
}

toolkit::Point middle(toolkit::Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

TEST(CellEditing, TheNameBoxListsTheDefinedNamesAndGoesToOne) {
    SpreadsheetUi ui = editing_ui();
    EditingWindow w;
    for (int i = 0; i < 3; ++i) w.frame(ui);
    const toolkit::Id drop = toolkit::Id::make(kNameBoxId).with("drop");
    const auto arrow = widget_rect(w, [&](const toolkit::WidgetRecord& r) { return r.id == drop; });
    ASSERT_TRUE(arrow);
    const auto shown = [&](const char* label) {
        return widget_rect(w, [&](const toolkit::WidgetRecord& r) { return r.info && r.info->label == label; });
    };
    click(w, ui, middle(*arrow));
    w.frame(ui);
    EXPECT_TRUE(shown("No names defined"));
    click(w, ui, middle(*arrow));  // closes it again
    w.frame(ui);
    EXPECT_FALSE(shown("No names defined"));

    run_on(ui, "selection.set", Json{{"range", "B2:C4"}});
    run_on(ui, "formulas.defineName", Json{{"name", "Sales"}});
    run_on(ui, "home.insertSheet", Json::object());
    run_on(ui, "formulas.defineName", Json{{"name", "Other"}, {"scope", "Sheet2"}});
    run_on(ui, "sheet.activate", Json{{"sheet", 0u}});
    run_on(ui, "selection.set", Json{{"cell", "A1"}});
    EXPECT_EQ(name_box_names(ui), std::vector<std::string>{"Sales"});  // the other sheet's name is not listed here
    w.frame(ui);
    click(w, ui, middle(*arrow));
    w.frame(ui);
    const auto sales = shown("Sales");
    ASSERT_TRUE(sales);
    click(w, ui, middle(*sales));
    w.frame(ui);
    EXPECT_EQ(cell_ref_to_a1(ui.engine.active_document()->selection.ranges.back().start), "B2");
    EXPECT_FALSE(shown("Sales"));
    EXPECT_EQ(name_box_text(ui), "Sales");
    // A hidden name over a cell, as a Solver run leaves on its objective, is not shown.
    run_on(ui, "cell.set", Json{{"cell", "E1"}, {"input", "1"}});
    run_on(ui, "cell.set", Json{{"cell", "E2"}, {"input", "=E1*2"}});
    run_on(ui, "data.solver", Json{{"objective", "E2"}, {"goal", "value"}, {"value", 8}, {"variables", "E1"}});
    run_on(ui, "selection.set", Json{{"cell", "E2"}});
    EXPECT_EQ(name_box_text(ui), "E2");
    // A cell inside a merged area is named by the area's first cell.
    run_on(ui, "home.mergeCells", Json{{"range", "G2:I4"}});
    run_on(ui, "selection.set", Json{{"cell", "H3"}});
    EXPECT_EQ(name_box_text(ui), "G2");
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

TEST(CellEditing, SpaceTogglesACheckBoxAndDeleteRemovesTheSelectedObject) {
    SpreadsheetUi ui = editing_ui();
    EditingWindow w;
    for (int i = 0; i < 3; ++i) w.frame(ui);
    const auto sheet = [&]() -> const Sheet& {
        const Workbook& wb = *ui.engine.active_document()->workbook;
        return *wb.sheets[wb.active_sheet];
    };
    run_on(ui, "cell.set", Json{{"cell", "B1"}, {"input", "5"}});
    run_on(ui, "selection.set", Json{{"cell", "A1"}});
    run_on(ui, "insert.checkbox", Json::object());
    const std::string unchecked = input_at(ui, "A1");
    w.frame(ui, {press(toolkit::Key::Space)});
    EXPECT_NE(input_at(ui, "A1"), unchecked);
    EXPECT_FALSE(ui.cell_edit);
    w.frame(ui, {press(toolkit::Key::Space)});
    EXPECT_EQ(input_at(ui, "A1"), unchecked);
    // On a plain cell Space changes nothing.
    run_on(ui, "selection.set", Json{{"cell", "B1"}});
    w.frame(ui, {press(toolkit::Key::Space)});
    EXPECT_EQ(input_at(ui, "B1"), "5");
    EXPECT_FALSE(ui.cell_edit);

    // With a shape selected Delete removes it and leaves the cells; then it clears them.
    run_on(ui, "insert.shape", Json{{"kind", "rectangle"}});
    ASSERT_EQ(sheet().shapes.size(), 1u);
    ui.selected_object = sheet().shapes[0].id;
    run_on(ui, "selection.set", Json{{"cell", "B1"}});
    w.frame(ui, {press(toolkit::Key::Delete)});
    EXPECT_TRUE(sheet().shapes.empty());
    EXPECT_FALSE(ui.selected_object);
    EXPECT_EQ(input_at(ui, "B1"), "5");
    w.frame(ui, {press(toolkit::Key::Delete)});
    EXPECT_EQ(input_at(ui, "B1"), "");
}

// Every way an entry in progress can end, typed into B2: the keys that
// enter it, a click on another cell, the window losing the focus; each
// keeps what was typed. Escape alone drops it. Where the selection goes
// after is each ending's own.
TEST(CellEditing, EveryWayAnEntryEndsKeepsWhatWasTyped) {
    enum class End { Enter, ShiftEnter, Tab, ShiftTab, ClickElsewhere, FocusLost, Escape };
    struct Case {
        End end;
        const char* stored;  // B2 after
        const char* active;  // the active cell after
    };
    const Case cases[] = {
        {End::Enter, "typed", "B3"},          {End::ShiftEnter, "typed", "B1"},
        {End::Tab, "typed", "C2"},            {End::ShiftTab, "typed", "A2"},
        {End::ClickElsewhere, "typed", "D5"}, {End::FocusLost, "typed", "B2"},
        {End::Escape, "", "B2"},
    };
    const toolkit::Modifiers shift{.shift = true};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.end));
        SpreadsheetUi ui = editing_ui();
        EditingWindow w;
        for (int i = 0; i < 3; ++i) w.frame(ui);
        run_on(ui, "selection.set", Json{{"cell", "B2"}});
        w.frame(ui);
        w.frame(ui, {toolkit::TextEvent{"typed"}});
        ASSERT_TRUE(ui.cell_edit);
        const auto key = [&](toolkit::Key k, toolkit::Modifiers m) {
            w.frame(ui, {toolkit::KeyEvent{k, std::nullopt, true, false, m}});
        };
        switch (c.end) {
            case End::Enter: key(toolkit::Key::Enter, {}); break;
            case End::ShiftEnter: key(toolkit::Key::Enter, shift); break;
            case End::Tab: key(toolkit::Key::Tab, {}); break;
            case End::ShiftTab: key(toolkit::Key::Tab, shift); break;
            case End::ClickElsewhere: click(w, ui, centre(ui, "D5")); break;
            case End::FocusLost: w.frame(ui, {toolkit::FocusEvent{false}}); break;
            case End::Escape: key(toolkit::Key::Escape, {}); break;
        }
        w.frame(ui);
        EXPECT_FALSE(ui.cell_edit);
        EXPECT_EQ(input_at(ui, "B2"), c.stored);
        EXPECT_EQ(active_cell(ui), c.active);
    }
}

// The function list of a formula being typed, at its ends: Up from the first
// name goes to the last, Down from the last back to the first, and Tab takes
// the one highlighted, the last too.
TEST(CellEditing, TheFunctionListWrapsAtItsEndsAndTabTakesTheLast) {
    SpreadsheetUi ui = editing_ui();
    EditingWindow w;
    for (int i = 0; i < 3; ++i) w.frame(ui);
    w.frame(ui, {toolkit::TextEvent{"=su"}});
    ASSERT_TRUE(ui.cell_edit);
    const std::size_t n = ui.cell_edit->candidates.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(ui.cell_edit->selected_candidate, 0u);
    w.frame(ui, {press(toolkit::Key::ArrowUp)});
    EXPECT_EQ(ui.cell_edit->selected_candidate, n - 1);
    w.frame(ui, {press(toolkit::Key::ArrowDown)});
    EXPECT_EQ(ui.cell_edit->selected_candidate, 0u);
    for (std::size_t i = 1; i < n; ++i) w.frame(ui, {press(toolkit::Key::ArrowDown)});
    ASSERT_EQ(ui.cell_edit->selected_candidate, n - 1);
    const std::string last = ui.cell_edit->candidates.back();
    w.frame(ui, {press(toolkit::Key::Tab)});
    ASSERT_TRUE(ui.cell_edit);  // Tab took the name; the entry goes on
    EXPECT_EQ(ui.cell_edit->text, "=" + last + "(");
    EXPECT_EQ(active_cell(ui), "A1");
}

}  // namespace kg::sheet::ui

#include "components/ui-desktop/tests/full_ribbon_desk.h"

namespace kg::sheet::ui {
namespace {

// The rectangle of the in-cell editor's tips popup: its frame, the largest
// rectangle painted on that popup's layer.
std::optional<toolkit::Rect> tips_popup_rect(const toolkit::HeadlessFrame& f) {
    std::optional<toolkit::Rect> box;
    for (const toolkit::WidgetRecord& w : f.output.widgets)
        if (w.layer.order == toolkit::Order::Foreground && w.info && w.info->label.starts_with("\xC6\x92  ")) {
            const toolkit::Rect r = w.rect;
            box = box ? toolkit::Rect{std::min(box->x, r.x), std::min(box->y, r.y),
                                      std::max(box->right(), r.right()) - std::min(box->x, r.x),
                                      std::max(box->bottom(), r.bottom()) - std::min(box->y, r.y)}
                      : r;
        }
    return box;
}

TEST(CellEditing, TheFunctionListStaysOverTheSheetTabsAndTheTipFitsItsText) {
    Desk d;
    run_on(d.ui, "selection.set", Json{{"range", "C36"}});
    d.frame();
    d.frame({toolkit::TextEvent{"=S"}});
    d.frame();
    d.frame();
    ASSERT_TRUE(d.ui.cell_edit && d.ui.grid.last_layout);
    const Sheet& sheet = d.ui.engine.active_document()->workbook->sheet(0);
    const toolkit::Rect cell = cell_screen_rect(*d.ui.grid.last_layout, sheet, 35, 2);
    const auto rows = tips_popup_rect(d.last);
    ASSERT_TRUE(rows);
    // No room below the cell: the list opens above it, inside the cells.
    EXPECT_LE(rows->bottom(), cell.y);
    EXPECT_GE(rows->y, d.ui.grid.last_layout->viewport.y);
    // The argument tip: its separator spans the tip, as wide as the
    // signature (at least 220), not the way to the window's right edge.
    d.frame({toolkit::TextEvent{"UMIFS("}});
    d.frame();
    d.frame();
    double widest = 0;
    for (const toolkit::Shape& s : d.last.output.shapes.shapes)
        if (const auto* line = std::get_if<toolkit::LineShape>(&s); line && line->from.y == line->to.y && line->from.x >= cell.x)
            widest = std::max(widest, std::abs(line->to.x - line->from.x));
    EXPECT_GE(widest, 220);
    EXPECT_LT(widest, 500);
}

}  // namespace
}  // namespace kg::sheet::ui
