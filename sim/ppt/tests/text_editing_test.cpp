#include <gtest/gtest.h>

#include <algorithm>

#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "sim/ppt/app_windows.h"
#include "sim/ppt/model.h"
#include "sim/ppt/text_editing.h"
#include "platform/window/windows.h"

namespace kg::sim::ppt {
namespace {

namespace com = kg::platform::com;
namespace pw = kg::platform::window;
using com::FAILED;
using com::IDispatch;

// A member's value (a get, or a method call with arguments); a failed call
// answers VT_EMPTY.
com::Variant call(IDispatch* d, const char* member, std::vector<com::VARIANT> args = {}) {
    com::Variant out;
    if (!d) return out;
    std::u16string n = utf8_to_utf16(member);
    const char16_t* names[] = {n.c_str()};
    com::DISPID id = 0;
    if (FAILED(d->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id))) return out;
    std::vector<com::VARIANT> wire(args.rbegin(), args.rend());
    com::DISPPARAMS p{};
    p.rgvarg = wire.data();
    p.cArgs = std::uint32_t(wire.size());
    if (FAILED(d->Invoke(id, com::IID_NULL, 0, 3, &p, out.get(), nullptr, nullptr))) *out.get() = com::VARIANT{};
    for (auto& a : args) com::VariantClear(&a);
    return out;
}
IDispatch* obj(const com::Variant& v) { return v->vt == com::VT_DISPATCH ? v->pdispVal : nullptr; }
// A property put; false when the object refused it.
bool put(IDispatch* d, const char* member, com::VARIANT value) {
    if (!d) return false;
    std::u16string n = utf8_to_utf16(member);
    const char16_t* names[] = {n.c_str()};
    com::DISPID id = 0;
    if (FAILED(d->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id))) return false;
    com::DISPID named = com::DISPID_PROPERTYPUT;
    com::DISPPARAMS p{};
    p.rgvarg = &value;
    p.cArgs = 1;
    p.rgdispidNamedArgs = &named;
    p.cNamedArgs = 1;
    const bool done = !FAILED(d->Invoke(id, com::IID_NULL, 0, com::DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr));
    com::VariantClear(&value);
    return done;
}
std::string text_of(const com::Variant& v) {
    return v->vt == com::VT_BSTR ? utf16_to_utf8(com::bstr_view(v->bstrVal)) : "<none>";
}

// The host's text editing of a group's member: the object model's caret
// (Characters(..).Select), the selection it answers, the keys and
// characters of the slide pane, a press on the text of the selected group,
// a double-click on the text and Escape.
class SimTextEditing : public ::testing::Test {
protected:
    void SetUp() override {
        pres = app->add_presentation();
        slide = app->add_slide(*pres, 1);
        title = app->add_shape(*slide, msoTextBox, 100, 100, 200, 30);
        title->text->runs = {TextRun{"Old title", {}}};
        title->text->runs[0].font.size = 20;
        other = app->add_shape(*slide, msoAutoShape, 100, 200, 50, 50);
        other->fill.visible = true;
        group = app->group_shapes({title, other});
        windows = open_app_windows(*app);
    }
    void TearDown() override { close_app_windows(*app); }
    com::Variant selection() { return call(obj(call(app_obj.get(), "ActiveWindow")), "Selection"); }
    std::string selected_text() { return text_of(call(obj(call(obj(selection()), "TextRange")), "Text")); }
    std::int32_t selection_type() {
        const com::Variant t = call(obj(selection()), "Type");
        return t->vt == com::VT_I4 ? t->lVal : -1;
    }
    void key(std::uint32_t vk) { pw::SendMessage(windows.pane, pw::WM_KEYDOWN, vk, 1); }
    void type(std::u32string_view text) {
        for (char32_t c : text) pw::SendMessage(windows.pane, pw::WM_CHAR, pw::WParam(c), 0);
    }
    std::shared_ptr<SimApp> app = SimApp::create();
    com::ComPtr<com::IDispatch> app_obj = app->application();
    PresentationPtr pres;
    SlidePtr slide;
    ShapePtr title, other, group;
    AppWindows windows;
};

TEST_F(SimTextEditing, TheCaretFromTheObjectModelTakesKeysAndCharacters) {
    EXPECT_EQ(selection_type(), 1);
    com::VARIANT v{};
    v.vt = com::VT_DISPATCH;
    v.pdispVal = app->object_of(title).detach();
    const com::Variant shape(v);
    const com::Variant range = call(obj(call(obj(shape), "TextFrame2")), "TextRange");
    const com::Variant caret = call(obj(range), "Characters", {com::make_i4(4), com::make_i4(0)});
    ASSERT_TRUE(obj(caret));
    call(obj(caret), "Select");
    EXPECT_EQ(selection_type(), 3);
    EXPECT_EQ(selected_text(), "");
    EXPECT_EQ(call(obj(selection()), "HasChildShapeRange")->lVal, msoTrue);
    EXPECT_EQ(text_of(call(obj(call(obj(selection()), "ChildShapeRange")), "Name")), title->name);
    ASSERT_EQ(pres->selection.size(), 1u);
    EXPECT_EQ(pres->selection[0], group);

    // "Old| title": typed text goes in at the caret, keys edit around it.
    type(U"er");
    EXPECT_EQ(title->text->text(), "Older title");
    key(0x08);  // Backspace
    key(0x24);  // Home
    pw::InjectKey(pw::VK_SHIFT, true);
    key(0x27);
    key(0x27);  // Shift+Right twice: "Ol" selected
    pw::InjectKey(pw::VK_SHIFT, false);
    EXPECT_EQ(selected_text(), "Ol");
    type(U"B\U0001F600");  // replaces the selection; a pair counts two units
    EXPECT_EQ(title->text->text(), "B\xF0\x9F\x98\x80" "de title");
    key(0x25);  // Left steps over the pair
    key(0x2E);  // Delete removes it whole
    EXPECT_EQ(title->text->text(), "Bde title");
    key(0x23);  // End
    key(0x0D);  // Enter ends a paragraph
    type(U"2");
    EXPECT_EQ(title->text->text(), "Bde title\r2");
    key(0x26);  // Up: the line above, the same column
    type(U"+");
    key(0x28);  // Down: on the last line
    key(0x28);  // and past it: the end
    type(U"3");
    EXPECT_EQ(title->text->text(), "B+de title\r23");
    for (const TextRun& run : title->text->runs) EXPECT_EQ(run.font.size, 20) << "typed text keeps the run's font";

    // Escape leaves the text; its group stays selected.
    key(0x1B);
    EXPECT_EQ(selection_type(), 2);
    ASSERT_EQ(pres->selection.size(), 1u);
    EXPECT_EQ(pres->selection[0], group);
    type(U"x");
    EXPECT_EQ(title->text->text(), "B+de title\r23") << "no edit: typing goes nowhere";
}

TEST_F(SimTextEditing, APressOnTheTextOfTheSelectedGroupOrADoubleClickPutsTheCaretUnderIt) {
    // "Old title" at 20 pt: 10 pt a character from 107.2 pt (the margin);
    // a press at 133 pt lies right of the third character's middle.
    const ViewMapping m = view_mapping(*app);
    const pw::Rect pane = *pw::GetWindowRect(windows.pane);
    auto client = [&](double x, double y) {
        return pw::PackPoint(pw::Point{std::int32_t(m.origin_x + x * m.scale_x) - pane.left,
                                       std::int32_t(m.origin_y + y * m.scale_y) - pane.top});
    };
    pw::SendMessage(windows.pane, pw::WM_LBUTTONDOWN, 0, client(133, 110));
    EXPECT_EQ(selection_type(), 2) << "a press selects the group";
    type(U"x");
    EXPECT_EQ(title->text->text(), "Old title") << "no text is edited yet";
    // The group selected, a plain press on its member's text edits it.
    pw::SendMessage(windows.pane, pw::WM_LBUTTONDOWN, 0, client(133, 110));
    ASSERT_EQ(selection_type(), 3);
    type(U"|");
    EXPECT_EQ(title->text->text(), "Old| title");
    // A press inside the edited text moves the caret; one beside it ends
    // the edit and selects what lies there.
    pw::SendMessage(windows.pane, pw::WM_LBUTTONDOWN, 0, client(280, 110));
    type(U"!");
    EXPECT_EQ(title->text->text(), "Old| title!");
    pw::SendMessage(windows.pane, pw::WM_LBUTTONDOWN, 0, client(600, 400));
    EXPECT_EQ(selection_type(), 1);
    // Ctrl+A inside a new edit selects the whole text.
    pw::SendMessage(windows.pane, pw::WM_LBUTTONDBLCLK, 0, client(110, 110));
    pw::InjectKey(pw::VK_CONTROL, true);
    key('A');
    pw::InjectKey(pw::VK_CONTROL, false);
    EXPECT_EQ(selected_text(), "Old| title!");
    type(U"New");
    EXPECT_EQ(title->text->text(), "New");
    app->user_select(*pres, {});
    EXPECT_EQ(selection_type(), 1);
}

// Typing is undone as the host undoes it: a run of typing (characters,
// Backspace, Enter) is one undo entry, a caret move starts the next run, and
// Ctrl+Z in the slide pane goes back one entry. Inside the edited text it
// takes a run back in that text, whose edit goes on in the same shape, the
// caret where the run began; out of a text it goes back to the entry.
TEST_F(SimTextEditing, ARunOfTypingIsOneUndoEntryAndCtrlZInThePaneTakesItBack) {
    auto ctrl_z = [&] {
        pw::InjectKey(pw::VK_CONTROL, true);
        key('Z');
        pw::InjectKey(pw::VK_CONTROL, false);
    };
    // The title's text as the presentation now open holds it (an undo
    // puts back other objects).
    auto title_text = [&] {
        const PresentationPtr p = app->active_presentation();
        if (!p || p->slides.empty() || p->slides[0]->shapes.empty()) return std::string("<none>");
        const ShapePtr& g = p->slides[0]->shapes[0];
        return g->items.empty() || !g->items[0]->text ? std::string("<none>") : g->items[0]->text->text();
    };
    const std::uint64_t entries = app->undo_entries_started;
    begin_text_editing(*app, *pres, title, 3, 3);
    EXPECT_EQ(app->undo_entries_started, entries) << "a caret alone changes nothing";
    type(U"er");
    key(0x08);  // Backspace
    key(0x0D);  // Enter
    EXPECT_EQ(title_text(), "Olde\r title");
    EXPECT_EQ(app->undo_entries_started, entries + 1) << "one run of typing, one entry";
    key(0x24);  // Home: the next run
    type(U">");
    EXPECT_EQ(app->undo_entries_started, entries + 2);
    EXPECT_EQ(title_text(), "Olde\r> title");

    ctrl_z();
    EXPECT_EQ(title_text(), "Olde\r title");
    EXPECT_EQ(app->undos, 1u);
    const TextEditing* still = live_text_editing(*app->active_presentation());
    ASSERT_TRUE(still) << "the edit goes on after an undo in its text";
    EXPECT_EQ(still->shape, title) << "in the same shape";
    EXPECT_EQ(still->caret, 5u);
    type(U"!");
    EXPECT_EQ(title_text(), "Olde\r! title") << "typing goes on in the edit";
    ctrl_z();
    EXPECT_EQ(title_text(), "Olde\r title");
    ctrl_z();
    EXPECT_EQ(title_text(), "Old title");
    ASSERT_TRUE(live_text_editing(*pres));
    EXPECT_EQ(pres->text_editing->caret, 3u) << "the caret where the first run began";
    ctrl_z();
    EXPECT_EQ(app->undos, 3u) << "nothing left to undo";
    EXPECT_EQ(title_text(), "Old title");

    // Out of a text: a move undone with Ctrl+Z; Ctrl+Shift+Z is no undo.
    end_text_editing(*app, *pres);
    const PresentationPtr now = app->active_presentation();
    ASSERT_TRUE(now);
    const float left = now->slides[0]->shapes[0]->left;
    app->user_move(now->slides[0]->shapes[0], 10, 0);
    pw::InjectKey(pw::VK_SHIFT, true);
    ctrl_z();
    pw::InjectKey(pw::VK_SHIFT, false);
    EXPECT_EQ(app->undos, 3u);
    ctrl_z();
    EXPECT_EQ(app->undos, 4u);
    EXPECT_FLOAT_EQ(app->active_presentation()->slides[0]->shapes[0]->left, left);
}

// The caret's steps are the user's characters: a letter with its mark, a
// flag, a Hangul syllable written as its jamo are one step of Left, Right
// and Delete; Backspace takes back a mark or a jamo alone (as typed) and a
// flag whole; Ctrl goes by words as Windows does (Right to the next word's
// start, a run of punctuation a stop); Shift extends over whole clusters.
TEST_F(SimTextEditing, TheCaretStepsOverCharactersAsTheUserSeesThem) {
    struct Step {
        std::uint32_t vk;
        bool ctrl = false, shift = false;
    };
    struct Case {
        const char* what;
        const char* text;
        std::size_t caret;
        std::vector<Step> keys;
        const char* after;
        std::size_t anchor, caret_after;  // UTF-16 units
    };
    const std::vector<Case> cases = {
        {"Left over a letter and its mark", "e\xCC\x81x", 2, {{0x25}}, "e\xCC\x81x", 0, 0},
        {"Right over a letter and its mark", "e\xCC\x81x", 0, {{0x27}}, "e\xCC\x81x", 2, 2},
        {"Delete of a letter and its mark", "e\xCC\x81x", 0, {{0x2E}}, "x", 0, 0},
        {"Backspace takes the mark back alone", "e\xCC\x81x", 2, {{0x08}}, "ex", 1, 1},
        {"Backspace of a flag", "a\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 5, {{0x08}}, "a", 1, 1},
        {"Left over a flag", "a\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 5, {{0x25}}, "a\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1, 1},
        {"Left over a syllable of jamo", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 3, {{0x25}},
         "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 0, 0},
        {"Backspace takes the last jamo back", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 3, {{0x08}},
         "\xE1\x84\x92\xE1\x85\xA1", 2, 2},
        {"Delete of a syllable of jamo", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB!", 0, {{0x2E}}, "!", 0, 0},
        {"Shift+Left selects the whole letter", "ae\xCC\x81", 3, {{0x25, false, true}}, "ae\xCC\x81", 3, 1},
        {"Ctrl+Left to the word's start", "Old title", 9, {{0x25, true}}, "Old title", 4, 4},
        {"Ctrl+Left twice", "Old title", 9, {{0x25, true}, {0x25, true}}, "Old title", 0, 0},
        {"Ctrl+Right to the next word's start", "Old title", 0, {{0x27, true}}, "Old title", 4, 4},
        {"Ctrl+Right from inside a word", "Old title", 1, {{0x27, true}}, "Old title", 4, 4},
        {"Ctrl+Right from the last word to the end", "Old title", 5, {{0x27, true}}, "Old title", 9, 9},
        {"Ctrl+Shift+Right selects a word and its space", "Old title", 0, {{0x27, true, true}}, "Old title", 0, 4},
        {"Ctrl+Right stops at punctuation", "Hi, you", 0, {{0x27, true}}, "Hi, you", 2, 2},
        {"Ctrl+Right past punctuation and its space", "Hi, you", 2, {{0x27, true}}, "Hi, you", 4, 4},
        {"Ctrl+Left stops at punctuation", "Hi, you", 4, {{0x25, true}}, "Hi, you", 2, 2},
        {"Ctrl+Right to the line break", "Old \vtitle", 0, {{0x27, true}}, "Old \vtitle", 4, 4},
        {"Ctrl+Backspace takes a word", "Old title", 9, {{0x08, true}}, "Old ", 4, 4},
        {"Ctrl+Delete takes a word and its space", "Old title", 0, {{0x2E, true}}, "title", 0, 0},
        {"Ctrl+Delete from inside a word", "Old title", 1, {{0x2E, true}}, "Otitle", 1, 1},
        // A caret put inside a cluster (by a press, the object model, Up or
        // Down keeping a column) stands at the cluster's start.
        {"a caret put inside a letter and its mark", "ae\xCC\x81", 2, {}, "ae\xCC\x81", 1, 1},
        {"a caret put inside a flag", "a\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 3, {},
         "a\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1, 1},
        {"Up into a letter and its mark", "ae\xCC\x81\rxyz", 6, {{0x26}}, "ae\xCC\x81\rxyz", 1, 1},
        {"Down into a letter and its mark", "xyz\rae\xCC\x81", 2, {{0x28}}, "xyz\rae\xCC\x81", 5, 5},
        {"Down into a flag", "xyz\ra\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 3, {{0x28}},
         "xyz\ra\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        title->text->runs = {TextRun{c.text, {}}};
        begin_text_editing(*app, *pres, title, c.caret, c.caret);
        for (const Step& k : c.keys) {
            if (k.ctrl) pw::InjectKey(pw::VK_CONTROL, true);
            if (k.shift) pw::InjectKey(pw::VK_SHIFT, true);
            key(k.vk);
            if (k.shift) pw::InjectKey(pw::VK_SHIFT, false);
            if (k.ctrl) pw::InjectKey(pw::VK_CONTROL, false);
        }
        EXPECT_EQ(title->text->text(), c.after);
        ASSERT_TRUE(live_text_editing(*pres));
        EXPECT_EQ(pres->text_editing->anchor, c.anchor);
        EXPECT_EQ(pres->text_editing->caret, c.caret_after);
        end_text_editing(*app, *pres);
    }
}

// A format change of the edited text through the object model (what the
// add-in's text toolbar does) is an undo entry of its own between runs of
// typing, as in the host: Ctrl+Z takes the typing after it, then it alone,
// then the typing before it.
TEST_F(SimTextEditing, AFormatChangeWhileTypingIsAnUndoEntryOfItsOwn) {
    auto ctrl_z = [&] {
        pw::InjectKey(pw::VK_CONTROL, true);
        key('Z');
        pw::InjectKey(pw::VK_CONTROL, false);
    };
    com::VARIANT v{};
    v.vt = com::VT_DISPATCH;
    v.pdispVal = app->object_of(title).detach();
    const com::Variant shape(v);
    const com::Variant font = call(obj(call(obj(call(obj(shape), "TextFrame")), "TextRange")), "Font");
    ASSERT_TRUE(obj(font));
    const std::uint64_t entries = app->undo_entries_started;
    begin_text_editing(*app, *pres, title, 3, 3);
    type(U"er");
    ASSERT_TRUE(put(obj(font), "Bold", com::make_i4(-1)));
    EXPECT_EQ(app->undo_entries_started, entries + 2) << "the typing, then the bold";
    type(U"!");
    EXPECT_EQ(app->undo_entries_started, entries + 3) << "typing after the bold is a run of its own";
    EXPECT_EQ(title->text->text(), "Older! title");

    const auto bold = [&] {
        return std::all_of(title->text->runs.begin(), title->text->runs.end(),
                           [](const TextRun& r) { return r.font.bold; });
    };
    ctrl_z();
    EXPECT_EQ(title->text->text(), "Older title");
    EXPECT_TRUE(bold());
    ctrl_z();
    EXPECT_EQ(title->text->text(), "Older title") << "the bold alone goes back";
    EXPECT_FALSE(bold());
    ctrl_z();
    EXPECT_EQ(title->text->text(), "Old title");
    ASSERT_TRUE(live_text_editing(*pres)) << "the edit goes on";
    EXPECT_EQ(pres->text_editing->caret, 3u);

    // An alignment put goes back the same way.
    const com::Variant paragraph =
        call(obj(call(obj(call(obj(shape), "TextFrame")), "TextRange")), "ParagraphFormat");
    const std::int32_t aligned = title->text->alignment;
    ASSERT_TRUE(put(obj(paragraph), "Alignment", com::make_i4(aligned == 2 ? 3 : 2)));
    ctrl_z();
    EXPECT_EQ(title->text->alignment, aligned);

    // Out of an edit a put opens no entry of its own.
    end_text_editing(*app, *pres);
    const std::uint64_t now = app->undo_entries_started;
    ASSERT_TRUE(put(obj(font), "Italic", com::make_i4(-1)));
    EXPECT_EQ(app->undo_entries_started, now);
}

}  // namespace
}  // namespace kg::sim::ppt
