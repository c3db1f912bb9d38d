// The text edit from scripted input: typing, deleting, cursor and selection
// by keys and pointer, word jumps, clipboard, undo, several lines with Up and
// Down, password masking, coloured spans and characters above U+FFFF.
#include <gtest/gtest.h>

#include "base/utf8.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

const Modifiers kCtrl{.ctrl = true, .command = true};
const Modifiers kShift{.shift = true};
const Modifiers kCtrlShift{.ctrl = true, .shift = true, .command = true};

KeyEvent k(Key key, Modifiers m = {}) { return {key, std::nullopt, true, false, m}; }
TextEvent typed(std::string s) { return {std::move(s)}; }

// One field at the window's top left; a click at its left end focuses it
// with the cursor at 0.
struct Field : TestWindow {
    std::string text;
    bool multiline = false;
    bool password = false;
    bool neighbour = false;  // a second field after it, where Tab could go
    std::string other;
    double width = 280;
    std::optional<std::size_t> max_chars;
    TextColorer colorer;
    TextEditOutput last;
    bool had_focus = false;  // what `text_edit_has_focus` said as the frame began
    std::string clipboard;
    explicit Field(std::string initial = {}, bool multi = false) : text(std::move(initial)), multiline(multi) {
        ctx().set_clipboard({[this](const std::string& t, const std::string&) { clipboard = t; },
                             [this]() -> std::optional<std::string> { return clipboard; }, {}});
        app = [this](Context& c) {
            had_focus = text_edit_has_focus(c);
            Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
            TextEdit edit = multiline ? TextEdit::multiline(text) : TextEdit::singleline(text);
            edit.id(Id::make("field")).desired_width(width).password(password).lock_focus(true);
            if (colorer) edit.colorer(colorer);
            if (max_chars) edit.max_chars(*max_chars);
            last = edit.show(ui);
            if (neighbour) TextEdit::singleline(other).id(Id::make("other")).desired_width(80).show(ui);
        };
        frame();
        frame({press({6, 8}), release({6, 8})});
    }
    CharRange cursor() const { return last.cursor.value_or(CharRange{99, 99}); }
};

TEST(CoreTextEdit, KeysEditTheText) {
    struct Case {
        const char* name;
        std::string initial;
        std::vector<Event> events;
        std::string want;
        CharRange cursor;
    };
    const std::vector<Case> cases = {
        {"typing", "", {typed("ab"), typed("c")}, "abc", {3, 3}},
        {"typing at the cursor", "ad", {k(Key::ArrowRight), typed("bc")}, "abcd", {3, 3}},
        {"control characters are dropped", "", {typed("a\x01\x7f" "b")}, "ab", {2, 2}},
        {"backspace", "abc", {k(Key::End), k(Key::Backspace)}, "ab", {2, 2}},
        {"backspace at the start does nothing", "abc", {k(Key::Backspace)}, "abc", {0, 0}},
        {"delete", "abc", {k(Key::Delete)}, "bc", {0, 0}},
        {"ctrl+backspace deletes a word", "hello world", {k(Key::End), k(Key::Backspace, kCtrl)}, "hello ", {6, 6}},
        {"ctrl+delete deletes a word and its space", "hello world", {k(Key::Delete, kCtrl)}, "world", {0, 0}},
        {"ctrl+delete from inside a word", "hello world", {k(Key::ArrowRight), k(Key::Delete, kCtrl)}, "hworld", {1, 1}},
        {"ctrl+delete takes a run of punctuation", "a?! b", {k(Key::ArrowRight), k(Key::Delete, kCtrl)}, "ab", {1, 1}},
        {"shift+arrows select, typing replaces", "abcd",
         {k(Key::End), k(Key::ArrowLeft, kShift), k(Key::ArrowLeft, kShift), typed("X")}, "abX", {3, 3}},
        {"an arrow without shift collapses the selection", "abcd",
         {k(Key::End), k(Key::ArrowLeft, kShift), k(Key::ArrowLeft, kShift), k(Key::ArrowLeft)}, "abcd", {2, 2}},
        {"backspace deletes the selection", "abcd", {k(Key::ArrowRight), k(Key::End, kShift), k(Key::Backspace)},
         "a", {1, 1}},
        {"word jumps right", "one two three", {k(Key::ArrowRight, kCtrl), k(Key::ArrowRight, kCtrl)},
         "one two three", {8, 8}},
        {"word jumps stop at punctuation", "one, two", {k(Key::ArrowRight, kCtrl), k(Key::ArrowRight, kCtrl)},
         "one, two", {5, 5}},
        {"word jumps left stop at punctuation", "one, two", {k(Key::End), k(Key::ArrowLeft, kCtrl),
         k(Key::ArrowLeft, kCtrl)}, "one, two", {3, 3}},
        {"word jumps left", "one two three", {k(Key::End), k(Key::ArrowLeft, kCtrl)}, "one two three", {8, 8}},
        {"word jump selects with shift", "one two", {k(Key::ArrowRight, kCtrlShift)}, "one two", {4, 0}},
        {"select all", "abc", {k(Key::A, kCtrl)}, "abc", {3, 0}},
        {"select all and type", "abc", {k(Key::A, kCtrl), typed("z")}, "z", {1, 1}},
        {"home and end", "abc", {k(Key::End), k(Key::Home), typed("Q")}, "Qabc", {1, 1}},
        {"shift+home selects back", "abc", {k(Key::End), k(Key::Home, kShift)}, "abc", {0, 3}},
        {"a character above U+FFFF is one position", "",
         {typed("a\xF0\x9F\x98\x80" "b"), k(Key::ArrowLeft), k(Key::Backspace)}, "ab", {1, 1}},
        {"a word jump passes a character above U+FFFF", "x \xF0\x90\x8D\x88y z", {k(Key::ArrowRight, kCtrl),
         k(Key::ArrowRight, kCtrl)}, "x \xF0\x90\x8D\x88y z", {5, 5}},
        {"enter inserts nothing in one line", "ab", {k(Key::End), k(Key::Enter)}, "ab", {99, 99}},
    };
    for (const Case& c : cases) {
        Field f(c.initial);
        f.frame(c.events);
        EXPECT_EQ(f.text, c.want) << c.name;
        EXPECT_EQ(f.cursor(), c.cursor) << c.name << ": " << f.cursor().primary << "," << f.cursor().secondary;
    }
}

// The arrows move the caret on screen: in right-to-left text Left goes on to
// the left (forward in stored order), across a change of direction to the
// caret drawn next; Home and End stay the stored ends. Hebrew alef, bet,
// gimel are A, B, G in the names.
TEST(CoreTextEdit, ArrowsMoveOnScreenInRightToLeftText) {
    const std::string abg = "\u05D0\u05D1\u05D2";
    const std::vector<Event> home = {k(Key::Home)};
    const auto keys = [&](std::vector<Event> start, Key key, int times, Modifiers m = {}) {
        for (int i = 0; i < times; ++i) start.push_back(k(key, m));
        return start;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<Event> events;
        CharRange cursor;
    };
    const std::vector<Case> cases = {
        {"Left reads on in ABG", abg, keys(home, Key::ArrowLeft, 1), {1, 1}},
        {"Left stops at ABG's left end", abg, keys(home, Key::ArrowLeft, 4), {3, 3}},
        {"Right goes back from ABG's end", abg, keys({k(Key::End)}, Key::ArrowRight, 1), {2, 2}},
        {"Right stays at ABG's right end", abg, keys(home, Key::ArrowRight, 1), {0, 0}},
        {"Shift+Left selects on to the left", abg, keys(home, Key::ArrowLeft, 2, kShift), {2, 0}},
        {"Left ends a selection at its left end", abg,
         keys(keys(home, Key::ArrowLeft, 2, kShift), Key::ArrowLeft, 1), {2, 2}},
        // "ab GBA" on screen: past the space Right comes to the Hebrew's
        // left edge (its stored end), then reads it backwards.
        {"Right past the space in ab ABG", "ab " + abg, keys(home, Key::ArrowRight, 3), {6, 6}},
        {"Right across ab ABG", "ab " + abg, keys(home, Key::ArrowRight, 5), {4, 4}},
        {"Right stops at ab ABG's right edge", "ab " + abg, keys(home, Key::ArrowRight, 7), {3, 3}},
        {"Left from ab ABG's end", "ab " + abg, keys({k(Key::End)}, Key::ArrowLeft, 1), {2, 2}},
        // "cd BA" on screen, read from the right.
        {"Left into the Latin of AB cd", "\u05D0\u05D1 cd", keys(home, Key::ArrowLeft, 3), {5, 5}},
        {"Left to AB cd's left edge", "\u05D0\u05D1 cd", keys(home, Key::ArrowLeft, 6), {3, 3}},
        {"Right from AB cd's end", "\u05D0\u05D1 cd", keys({k(Key::End)}, Key::ArrowRight, 1), {2, 2}},
        {"Latin keeps stored order", "abc", keys(home, Key::ArrowRight, 2), {2, 2}},
    };
    for (const Case& c : cases) {
        Field f(c.text);
        f.frame(c.events);
        EXPECT_EQ(f.text, c.text) << c.name;
        EXPECT_EQ(f.cursor(), c.cursor) << c.name << ": " << f.cursor().primary << "," << f.cursor().secondary;
    }
}

TEST(CoreTextEdit, EnterEndsASingleLineEditAndEscapeDropsTheFocus) {
    Field f("ab");
    EXPECT_TRUE(f.last.response.has_focus());
    f.frame();
    EXPECT_TRUE(f.had_focus);
    f.frame({k(Key::Enter)});
    EXPECT_TRUE(f.last.response.lost_focus());
    EXPECT_FALSE(f.ctx().memory().focused.has_value());
    EXPECT_TRUE(f.had_focus);  // the Enter was the field's, not the window's
    f.frame();
    EXPECT_FALSE(f.had_focus);

    Field g("ab");
    g.frame({k(Key::Escape), typed("x")});
    EXPECT_TRUE(g.last.response.lost_focus());
    EXPECT_EQ(g.text, "ab");  // typing after Escape goes nowhere
}

// A field with its focus locked keeps it on Tab and Shift+Tab, one line or
// several (a cell editor commits on Tab itself); an unlocked one lets it go.
TEST(CoreTextEdit, LockedFocusStaysOnTab) {
    for (const bool multi : {false, true}) {
        Field f("ab", multi);
        f.neighbour = true;
        f.frame();
        f.frame({k(Key::Tab), typed("c")});
        f.frame({k(Key::Tab, kShift), typed("d")});
        EXPECT_TRUE(f.last.response.has_focus()) << multi;
        EXPECT_EQ(f.other, "");
        EXPECT_EQ(f.text, multi ? "\tc\tdab" : "cdab");  // the cursor stood at the start
    }
}

// A single-line field that Tab or Shift+Tab reaches selects its whole
// text, so typing replaces it (a dialog's column box, a name); a field of
// several lines keeps its cursor, and a click places it.
TEST(CoreTextEdit, TabOntoAFieldSelectsItsText) {
    TestWindow w;
    std::string one = "ab", two = "abc", notes = "line";
    w.app = [&](Context& c) {
        Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
        TextEdit::singleline(one).id(Id::make("one")).desired_width(80).show(ui);
        TextEdit::singleline(two).id(Id::make("two")).desired_width(80).show(ui);
        TextEdit::multiline(notes).id(Id::make("notes")).desired_width(80).show(ui);
    };
    w.frame();
    w.ctx().memory().request_focus(Id::make("one"));
    w.frame();
    w.frame({k(Key::Tab), typed("x")});
    EXPECT_EQ(two, "x");
    w.frame({k(Key::Tab, kShift), typed("y")});
    EXPECT_EQ(one, "y");
    w.frame({k(Key::Tab)});
    w.frame({k(Key::Tab), typed("z")});
    EXPECT_EQ(notes, "zline");
    // Reached by Tab again, the replaced text is selected whole once more.
    w.frame({k(Key::Tab)});
    w.frame({k(Key::Tab), k(Key::Backspace)});
    EXPECT_EQ(two, "");
}

TEST(CoreTextEdit, UndoStepsGroupTypedWords) {
    Field f;
    f.frame({typed("h"), typed("ello")});
    f.frame({typed(" world")});
    f.frame({k(Key::Z, kCtrl)});
    EXPECT_EQ(f.text, "hello");
    f.frame({k(Key::Z, kCtrl)});
    EXPECT_EQ(f.text, "");
    f.frame({k(Key::Z, kCtrl)});  // nothing more to undo
    EXPECT_EQ(f.text, "");
    f.frame({k(Key::Z, kCtrlShift)});
    EXPECT_EQ(f.text, "hello");
    f.frame({k(Key::Y, kCtrl)});
    EXPECT_EQ(f.text, "hello world");
    EXPECT_EQ(f.cursor(), CharRange::at(11));
    // A new edit clears what could be redone.
    f.frame({k(Key::Z, kCtrl), k(Key::Backspace), k(Key::Y, kCtrl)});
    EXPECT_EQ(f.text, "hell");
    // The history is bounded.
    for (int i = 0; i < 150; ++i) f.frame({k(Key::End), k(Key::Delete, kCtrl), typed(" w")});
    EXPECT_LE(TextEditState::load(f.ctx(), Id::make("field"))->undo.size(), kMaxUndoSteps);
}

TEST(CoreTextEdit, ClipboardGoesThroughTheHost) {
    Field f("hello world");
    f.frame({k(Key::ArrowRight, kCtrlShift), k(Key::C, kCtrl)});
    EXPECT_EQ(f.clipboard, "hello ");
    f.frame({k(Key::X, kCtrl)});
    EXPECT_EQ(f.clipboard, "hello ");
    EXPECT_EQ(f.text, "world");
    f.frame({k(Key::End), k(Key::V, kCtrl)});
    EXPECT_EQ(f.text, "worldhello ");
    // Pasted line breaks become spaces in one line, stay in several.
    f.clipboard = "a\r\nb\tc";
    f.frame({k(Key::A, kCtrl), k(Key::Paste)});
    EXPECT_EQ(f.text, "a b c");
    Field m("", true);
    m.clipboard = "a\r\nb";
    m.frame({k(Key::V, kCtrl)});
    EXPECT_EQ(m.text, "a\nb");
    // Without a host nothing is copied or pasted, and nothing breaks.
    f.ctx().set_clipboard({});
    f.frame({k(Key::A, kCtrl), k(Key::X, kCtrl), k(Key::V, kCtrl)});
    EXPECT_EQ(f.text, "");
}

// A field's bound in characters: a paste is cut there, typing stops there,
// and a replaced selection makes room again.
TEST(CoreTextEdit, PastesAndTypingStopAtTheFieldsBound) {
    Field f("ab");
    f.max_chars = 5;
    f.clipboard = "\xC3\xA9\xF0\x9F\x98\x80xyz";
    f.frame({k(Key::End), k(Key::V, kCtrl)});
    EXPECT_EQ(f.text, "ab\xC3\xA9\xF0\x9F\x98\x80x");
    f.frame({typed("q")});
    EXPECT_EQ(f.text, "ab\xC3\xA9\xF0\x9F\x98\x80x");
    f.frame({k(Key::ArrowLeft, kShift), k(Key::ArrowLeft, kShift), typed("12")});
    EXPECT_EQ(f.text, "ab\xC3\xA9" "12");
    // A text longer than the bound from outside stays whole until edited.
    Field g("abcdefgh");
    g.max_chars = 3;
    g.frame();
    EXPECT_EQ(g.text, "abcdefgh");
    g.frame({k(Key::End), k(Key::Backspace)});
    EXPECT_EQ(g.text, "abcdefg");
}

TEST(CoreTextEdit, PasswordIsMaskedAndNotCopied) {
    Field f;
    f.password = true;
    f.frame({typed("s\xC3\xA9" "cret")});
    EXPECT_EQ(f.text, "s\xC3\xA9" "cret");
    const FullOutput out = f.frame({k(Key::A, kCtrl), k(Key::C, kCtrl)});
    EXPECT_EQ(f.clipboard, "");
    const std::string dots = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";
    ASSERT_FALSE(out.widgets.empty());
    EXPECT_EQ(out.widgets.back().info->value, dots);
    for (const Shape& s : out.shapes.shapes) {
        if (const auto* t = std::get_if<TextShape>(&s)) {
            EXPECT_EQ(t->text.find("cret"), std::string::npos);
        }
    }
}

TEST(CoreTextEdit, PointerPlacesTheCursorAndSelects) {
    Field f("hello world");
    const Rect r = f.last.text_rect;
    const double y = r.y + 4;
    const auto x_after = [&](const std::string& prefix) {
        return r.x + f.ctx().layout_text(prefix, f.ctx().style().font(TextStyle::Body))->size().width;
    };
    // A click between two characters.
    f.frame({press({x_after("hel") + 1, y}), release({x_after("hel") + 1, y})});
    EXPECT_EQ(f.cursor(), CharRange::at(3));
    // Shift+click extends.
    f.frame({press({x_after("hello wo"), y}, PointerButton::Primary)});
    f.frame({release({x_after("hello wo"), y})});
    EXPECT_EQ(f.cursor(), CharRange::at(8));
    PointerButtonEvent shift_press{{x_after("he"), y}, PointerButton::Primary, true, kShift};
    f.frame({shift_press, release({x_after("he"), y})});
    EXPECT_EQ(f.cursor(), (CharRange{2, 8}));
    // A drag selects from the press to the pointer.
    f.frame({press({x_after("h"), y})}, 500);
    f.frame({PointerMoved{{x_after("hello w"), y}}});
    f.frame({release({x_after("hello w"), y})});
    EXPECT_EQ(f.cursor(), (CharRange{7, 1}));
    // A double click selects the word.
    const Point w{x_after("hello wo"), y};
    f.frame({press(w), release(w), press(w), release(w)}, 500);
    EXPECT_EQ(f.cursor(), (CharRange{11, 6}));
}

// A double click selects the word under the pointer as the word rules cut
// it: a whole number with its separators, one word of Japanese, a Latin word
// beside Han.
TEST(CoreTextEdit, DoubleClickSelectsAUnicodeWord) {
    struct Case {
        const char* name;
        std::string text;
        std::string before;  // the text before the point clicked
        CharRange want;
    };
    const std::vector<Case> cases = {
        {"a number with separators", "x 1,234.5 kg", "x 1,2", {9, 2}},
        {"a Japanese word", "日本語のテキスト", "日本語のテ", {8, 4}},
        {"Latin beside Han", "abc日本", "a", {3, 0}},
    };
    for (const Case& c : cases) {
        Field f(c.text);
        const Rect r = f.last.text_rect;
        const Point at{r.x + f.ctx().layout_text(c.before, f.ctx().style().font(TextStyle::Body))->size().width + 1,
                       r.y + 4};
        f.frame({press(at), release(at), press(at), release(at)}, 500);
        EXPECT_EQ(f.cursor(), c.want) << c.name << ": " << f.cursor().primary << "," << f.cursor().secondary;
    }
}

TEST(CoreTextEdit, SeveralLinesWrapAndUpDownKeepTheColumn) {
    Field f("aaaa bbbb cccc", true);
    f.width = 60;  // one word a line
    f.frame();
    f.frame({k(Key::Home, kCtrl), k(Key::ArrowDown)});
    EXPECT_EQ(f.cursor(), CharRange::at(5));
    f.frame({k(Key::ArrowRight), k(Key::ArrowRight), k(Key::ArrowDown)});
    EXPECT_EQ(f.cursor(), CharRange::at(12));
    f.frame({k(Key::ArrowDown)});  // from the last line to the end
    EXPECT_EQ(f.cursor(), CharRange::at(14));
    f.frame({k(Key::ArrowUp)});  // back to the column the keys started at
    EXPECT_EQ(f.cursor(), CharRange::at(7));
    f.frame({k(Key::ArrowUp), k(Key::ArrowUp, kShift)});  // from the first line to the start
    EXPECT_EQ(f.cursor(), (CharRange{0, 2}));
    // Home and End keep to the row; Enter breaks the line; Tab stays in the text.
    f.frame({k(Key::ArrowDown), k(Key::End), typed("X")});
    EXPECT_EQ(f.text, "aaaa bbbbX cccc");
    f.frame({k(Key::Enter), k(Key::Tab)});
    EXPECT_EQ(f.text, "aaaa bbbbX\n\t cccc");
    EXPECT_TRUE(f.last.response.has_focus());
    // The field grows with its lines.
    EXPECT_GT(f.last.response.rect.height, 4 * f.ctx().layout_text(" ", f.ctx().style().font(TextStyle::Body))->size().height);
}

TEST(CoreTextEdit, ColourerSpansPaintTheirRuns) {
    Field f("=A1+B22");
    const Color red = Color::rgb(0xD03C3C), blue = Color::rgb(0x2E6FD8);
    f.colorer = [&](const std::string&) {
        return std::vector<TextSpan>{{4, 7, red}, {1, 3, blue}, {6, 99, red}};
    };
    const FullOutput out = f.frame();
    std::vector<std::pair<std::string, Color>> runs;
    for (const Shape& s : out.shapes.shapes)
        if (const auto* t = std::get_if<TextShape>(&s)) runs.emplace_back(t->text, t->color);
    const Color base = f.ctx().visuals().text_color();
    const std::vector<std::pair<std::string, Color>> want = {{"=", base}, {"A1", blue}, {"+", base}, {"B22", red}};
    EXPECT_EQ(runs, want);
}

TEST(CoreTextEdit, HintShowsWhileEmpty) {
    TestWindow w;
    std::string text;
    w.app = [&](Context& c) {
        Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
        TextEdit::singleline(text).hint_text("Search").show(ui);
    };
    auto hint_shown = [](const FullOutput& out) {
        for (const Shape& s : out.shapes.shapes)
            if (const auto* t = std::get_if<TextShape>(&s); t && t->text == "Search") return true;
        return false;
    };
    EXPECT_TRUE(hint_shown(w.frame()));
    text = "x";
    EXPECT_FALSE(hint_shown(w.frame()));
}

TEST(CoreTextEdit, CommittedFieldReportsOnceWhenEditingEnds) {
    TestWindow w;
    std::string value = "B7";
    std::vector<std::string> commits;
    w.app = [&](Context& c) {
        Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
        if (auto done = committed_text_field(ui, Id::make("name_box"), value, 120)) commits.push_back(*done);
    };
    w.frame();
    const Point end{110, 8};
    w.frame({press(end), release(end)});
    w.frame({TextEvent{"8"}, key(Key::Backspace)});
    w.frame({TextEvent{":C9"}});
    EXPECT_TRUE(commits.empty());  // nothing while typing
    w.frame({key(Key::Enter)});
    EXPECT_EQ(commits, std::vector<std::string>{"B7:C9"});
    // Enter let the focus go, but the frame began with the field holding it.
    EXPECT_FALSE(w.ctx().memory().focused);
    EXPECT_EQ(w.ctx().focus_at_frame_start(), Id::make("name_box"));
    // Escape abandons the draft; the field shows the value again.
    w.frame({press(end), release(end)}, 400);
    w.frame({TextEvent{"xyz"}});
    w.frame({key(Key::Escape)});
    EXPECT_EQ(commits.size(), 1u);
    const FullOutput out = w.frame();
    EXPECT_EQ(out.widgets.back().info->value, "B7");
    // Losing the focus to a click elsewhere commits too.
    w.frame({press(end), release(end)}, 400);
    w.frame({TextEvent{"!"}});
    w.frame({press({300, 180}), release({300, 180})}, 400);
    EXPECT_EQ(commits.back(), "B7!");
}

TEST(CoreTextEdit, WordHelpers) {
    const std::u32string t = U"ab, cd_e  f";
    EXPECT_EQ(word_jump(t, 0, true), 2u);
    EXPECT_EQ(word_jump(t, 2, true), 4u);
    EXPECT_EQ(word_jump(t, 4, true), 10u);
    EXPECT_EQ(word_jump(t, 11, false), 10u);
    EXPECT_EQ(word_jump(t, 10, false), 4u);
    EXPECT_EQ(word_at(t, 5), (CharRange{8, 4}));
    EXPECT_EQ(word_at(t, 2), (CharRange{2, 0}));  // just after a word
    EXPECT_EQ(word_at(t, 9), CharRange::at(9));   // between spaces
}

// What a reader sees as one character is one step of the cursor and of
// Delete: a letter with its marks, a flag, a joined or skin-toned emoji, a
// syllable of Hangul jamo, CR LF. Backspace takes a mark or a jamo alone
// (the one typed last) and the other clusters whole.
TEST(CoreTextEdit, CursorAndDeletionKeepGraphemeClusters) {
    const std::string e3 = "e\xCC\x81\xCC\x81\xCC\x81";                     // e and three combining acutes
    const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";             // two regional indicators
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";            // thumbs up, medium skin tone
    const std::string jamo = "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB";          // hieut, a, nieun: one syllable
    struct Case {
        const char* name;
        std::string initial;
        bool multiline;
        std::vector<Event> events;
        std::string want;
        CharRange cursor;
    };
    const std::vector<Case> cases = {
        {"Right passes a letter and its marks", e3 + "x", false, {k(Key::ArrowRight)}, e3 + "x", {4, 4}},
        {"Left comes back over them", e3 + "x", false, {k(Key::End), k(Key::ArrowLeft), k(Key::ArrowLeft)}, e3 + "x",
         {0, 0}},
        {"Delete takes the letter with its marks", e3 + "x", false, {k(Key::Delete)}, "x", {0, 0}},
        {"Backspace takes the last mark alone", e3 + "x", false, {k(Key::ArrowRight), k(Key::Backspace)},
         "e\xCC\x81\xCC\x81x", {3, 3}},
        {"Right passes a flag", "a" + flag + "b", false, {k(Key::ArrowRight), k(Key::ArrowRight)}, "a" + flag + "b",
         {3, 3}},
        {"Backspace takes a flag whole", "a" + flag + "b", false, {k(Key::End), k(Key::ArrowLeft), k(Key::Backspace)},
         "ab", {1, 1}},
        {"Right passes a family joined by ZWJ", family + "z", false, {k(Key::ArrowRight)}, family + "z", {5, 5}},
        {"Backspace takes the family whole", family + "z", false, {k(Key::End), k(Key::ArrowLeft), k(Key::Backspace)},
         "z", {0, 0}},
        {"Delete takes the family whole", family + "z", false, {k(Key::Delete)}, "z", {0, 0}},
        {"Backspace takes a skin-toned emoji whole", "a" + thumb, false, {k(Key::End), k(Key::Backspace)}, "a",
         {1, 1}},
        {"Backspace takes a keycap whole", "a1\xEF\xB8\x8F\xE2\x83\xA3", false, {k(Key::End), k(Key::Backspace)}, "a",
         {1, 1}},
        {"Backspace takes a vowel sign alone", "\xE0\xA4\x95\xE0\xA4\xBF", false, {k(Key::End), k(Key::Backspace)},
         "\xE0\xA4\x95", {1, 1}},
        {"Left passes a skin-toned emoji", "a" + thumb, false, {k(Key::End), k(Key::ArrowLeft)}, "a" + thumb, {1, 1}},
        {"Right passes a syllable of jamo", jamo + "b", false, {k(Key::ArrowRight)}, jamo + "b", {3, 3}},
        {"Backspace takes the final jamo alone", jamo, false, {k(Key::End), k(Key::Backspace)},
         "\xE1\x84\x92\xE1\x85\xA1", {2, 2}},
        {"Delete takes the syllable whole", jamo + "b", false, {k(Key::Delete)}, "b", {0, 0}},
        {"Right passes CR LF in several lines", "a\r\nb", true, {k(Key::ArrowRight), k(Key::ArrowRight)}, "a\r\nb",
         {3, 3}},
        {"Backspace takes CR LF whole", "a\r\nb", true, {k(Key::End, kCtrl), k(Key::ArrowLeft), k(Key::Backspace)}, "ab",
         {1, 1}},
        {"Delete takes CR LF whole", "a\r\nb", true, {k(Key::ArrowRight), k(Key::Delete)}, "ab", {1, 1}},
        {"Shift+Right selects a flag whole", "a" + flag, false,
         {k(Key::ArrowRight), k(Key::ArrowRight, kShift), typed("X")}, "aX", {2, 2}},
        {"Shift+Left selects the letter with its marks", e3, false, {k(Key::End), k(Key::ArrowLeft, kShift)}, e3,
         {0, 4}},
    };
    for (const Case& c : cases) {
        Field f(c.initial, c.multiline);
        f.frame(c.events);
        EXPECT_EQ(f.text, c.want) << c.name;
        EXPECT_EQ(f.cursor(), c.cursor) << c.name << ": " << f.cursor().primary << "," << f.cursor().secondary;
    }
}

// A press anywhere along a letter with marks or an emoji sequence puts the
// cursor at a cluster's boundary, never inside it.
TEST(CoreTextEdit, PointerPlacesTheCursorAtClusterBoundaries) {
    const std::string text = "ae\xCC\x81\xCC\x81\xCC\x81" "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7" "b";
    Field f(text);
    for (double x = 4; x < 80; x += 0.5) {
        f.frame({press({x, 8}), release({x, 8})});
        const std::size_t at = f.cursor().primary;
        EXPECT_TRUE(at == 0 || at == 1 || at == 5 || at == 7 || at == 8) << "x " << x << ": " << at;
    }
}

// Pasted text from outside: bytes that are no UTF-8 (a surrogate encoded in
// three bytes among them) become U+FFFD, NUL and other control characters
// go, line breaks in one line become spaces; the field keeps valid UTF-8.
TEST(CoreTextEdit, PastedTextIsMadeValid) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string pasted;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"invalid bytes", "a\xFF\xC0\xAF" "b", "a" + replacement + replacement + replacement + "b"},
        {"NUL", std::string("a\0b\0", 4), "ab"},
        {"a lone surrogate in three bytes", "x\xED\xA0\x80y", "x" + replacement + replacement + replacement + "y"},
        {"a pair in six bytes", "\xED\xA0\xBD\xED\xB8\x80", replacement + replacement + replacement + replacement +
                                                            replacement + replacement},
        {"only line feeds", "\n\n\n", "   "},
    };
    for (const Case& c : cases) {
        Field f;
        f.clipboard = c.pasted;
        f.frame({k(Key::V, kCtrl)});
        EXPECT_EQ(f.text, c.want) << c.name;
        EXPECT_TRUE(is_valid_utf8(f.text)) << c.name;
    }
}

// A paste far past the field's bound (10 MB, NULs ahead of its text) keeps
// what fits of its characters, and a cut at the bound ends at a whole
// cluster.
TEST(CoreTextEdit, LongPastesStopAtTheBoundOnAWholeCluster) {
    Field f;
    f.clipboard = std::string(5u << 20, '\0') + std::string(5u << 20, 'a');
    f.frame({k(Key::V, kCtrl)});
    EXPECT_TRUE(f.text == std::string(1u << 20, 'a')) << f.text.size();
    Field g;
    g.max_chars = 3;
    g.clipboard = "ab\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
    g.frame({k(Key::V, kCtrl)});
    EXPECT_EQ(g.text, "ab");
    Field h;
    h.clipboard = std::string((1u << 20) - 4, 'a') + "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
    h.frame({k(Key::V, kCtrl)});
    EXPECT_TRUE(h.text == std::string((1u << 20) - 4, 'a')) << h.text.size();
}

// Words by the Unicode rules: numbers with separators and contractions are
// one word, a CJK text is cut into its words, a change of script from Latin
// to Han ends a word; a jump right goes on past the spaces after a word.
TEST(CoreTextEdit, WordsFollowTheUnicodeRules) {
    struct Case {
        const char* name;
        std::u32string text;
        std::size_t from;
        std::size_t right;  // word_jump to the right from `from`
        std::size_t left;   // word_jump to the left from `from`
        CharRange word;     // word_at(`from`)
    };
    const std::vector<Case> cases = {
        {"a number with separators", U"x 1,234.5 kg", 2, 10, 0, {9, 2}},
        {"a contraction", U"don't stop", 0, 6, 0, {5, 0}},
        {"a run of punctuation is one stop", U"foo... bar", 3, 7, 0, {3, 0}},
        {"Japanese words", U"日本語のテキスト", 4, 8, 3, {8, 4}},
        {"Latin then Han", U"abc日本", 0, 3, 0, {3, 0}},
        {"Cyrillic", U"Привет, мир", 7, 8, 6, CharRange::at(7)},
        {"Greek after Latin in one word", U"abcαβγ d", 0, 7, 0, {6, 0}},
        {"the end of a text", U"abcαβγ d", 8, 8, 7, {8, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(word_jump(c.text, c.from, true), c.right) << c.name;
        EXPECT_EQ(word_jump(c.text, c.from, false), c.left) << c.name;
        EXPECT_EQ(word_at(c.text, c.from), c.word) << c.name << ": " << word_at(c.text, c.from).secondary;
    }
}

}  // namespace
}  // namespace kg::toolkit
