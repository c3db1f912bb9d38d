// The text edit's blinking caret on the injectable clock, and text composed
// by an input method shown at the cursor until it is committed.
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/core/text_edit.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

// A focused single-line field at the top left.
struct CaretField : TestWindow {
    std::string text = "ab";
    TextEditOutput last;
    CaretField() {
        app = [this](Context& c) {
            Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
            last = TextEdit::singleline(text).id(Id::make("field")).desired_width(200).show(ui);
        };
        frame();
        frame({press({6, 8}), release({6, 8})});
    }
    // The vertical one-point lines drawn inside the field (the caret).
    static int carets(const FullOutput& out) {
        int n = 0;
        for (const Shape& s : out.shapes.shapes)
            if (const auto* l = std::get_if<LineShape>(&s); l && l->from.x == l->to.x && l->to.y > l->from.y) ++n;
        return n;
    }
    static std::vector<std::string> texts(const FullOutput& out) {
        std::vector<std::string> t;
        for (const Shape& s : out.shapes.shapes)
            if (const auto* x = std::get_if<TextShape>(&s)) t.push_back(x->text);
        return t;
    }
};

TEST(CoreTextCaret, BlinksOnTheClockAndAsksForRepaintsAtEachChange) {
    CaretField f;
    ASSERT_TRUE(f.last.response.has_focus());
    // (milliseconds since the previous frame, caret shown, seconds to the next change)
    const struct {
        double advance_ms;
        bool shown;
        double next;
    } steps[] = {{100, true, 0.4}, {400, false, 0.5}, {300, false, 0.2}, {200, true, 0.5}, {600, false, 0.4}};
    FullOutput out = f.frame({}, 0);  // the blink starts at the focusing frame's time
    out = f.frame({}, 0);
    for (const auto& s : steps) {
        out = f.frame({}, s.advance_ms);
        EXPECT_EQ(CaretField::carets(out), s.shown ? 1 : 0) << s.advance_ms;
        ASSERT_TRUE(out.repaint_after.has_value());
        EXPECT_NEAR(*out.repaint_after, s.next, 1e-6);
    }
    // The input method's window goes to the caret, blinking or not.
    ASSERT_TRUE(out.text_cursor.has_value());
    EXPECT_EQ(out.text_cursor->x, f.last.text_rect.x);
    // Typing and moving the caret show it again at once, for a whole period.
    out = f.frame({TextEvent{"c"}}, 10);
    EXPECT_EQ(CaretField::carets(out), 1);
    EXPECT_EQ(out.repaint_after, 0.0);  // the frame after an input follows at once
    out = f.frame({}, 0);
    EXPECT_NEAR(*out.repaint_after, 0.5, 1e-6);
    out = f.frame({}, 700);
    EXPECT_EQ(CaretField::carets(out), 0);
    out = f.frame({KeyEvent{Key::ArrowLeft, std::nullopt, true, false, {}}}, 10);
    EXPECT_EQ(CaretField::carets(out), 1);
}

TEST(CoreTextCaret, NoCaretAndNoRepaintsWhileTheWindowIsUnfocusedOrTheFieldIsNot) {
    CaretField f;
    FullOutput out = f.frame({FocusEvent{false}});
    EXPECT_EQ(CaretField::carets(out), 0);
    EXPECT_FALSE(out.repaint_after.has_value());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.frame({}, 700).repaint_after.has_value());
    out = f.frame({FocusEvent{true}});
    EXPECT_TRUE(out.repaint_after.has_value());
    // A click elsewhere takes the focus from the field: no blinking.
    f.frame({press({300, 190}), release({300, 190})});
    out = f.frame({}, 300);
    EXPECT_EQ(CaretField::carets(out), 0);
    EXPECT_FALSE(out.repaint_after.has_value());
    EXPECT_FALSE(out.text_cursor.has_value());
}

TEST(CoreTextCaret, CompositionShowsUnderlinedAtTheCursorUntilCommitted) {
    CaretField f;
    f.frame({KeyEvent{Key::ArrowRight, std::nullopt, true, false, {}}});  // between "a" and "b"
    FullOutput out = f.frame({CompositionEvent{"\xE3\x81\x8B\xE3\x82\x93", 1}});  // かん, caret after か
    EXPECT_EQ(f.text, "ab");  // not in the text yet
    EXPECT_EQ(CaretField::texts(out), (std::vector<std::string>{"a\xE3\x81\x8B\xE3\x82\x93" "b"}));
    int underlines = 0;
    for (const Shape& s : out.shapes.shapes)
        if (const auto* l = std::get_if<LineShape>(&s); l && l->from.y == l->to.y && l->to.x > l->from.x) ++underlines;
    EXPECT_EQ(underlines, 1);
    // The committed text replaces the composition.
    out = f.frame({CompositionEvent{"\xE6\xBC\xA2", 1}, TextEvent{"\xE6\xBC\xA2"}});  // 漢
    EXPECT_EQ(f.text, "a\xE6\xBC\xA2" "b");
    EXPECT_EQ(CaretField::texts(out), (std::vector<std::string>{"a\xE6\xBC\xA2" "b"}));
    EXPECT_EQ(f.last.cursor, CharRange::at(2));
    // An empty composition gives up; so does losing the focus.
    f.frame({CompositionEvent{"x", 1}});
    out = f.frame({CompositionEvent{"", 0}});
    EXPECT_EQ(CaretField::texts(out), (std::vector<std::string>{"a\xE6\xBC\xA2" "b"}));
    f.frame({CompositionEvent{"x", 1}});
    f.frame({press({300, 190}), release({300, 190})});
    EXPECT_EQ(CaretField::texts(f.frame()), (std::vector<std::string>{"a\xE6\xBC\xA2" "b"}));
    EXPECT_EQ(f.text, "a\xE6\xBC\xA2" "b");
}

}  // namespace
}  // namespace kg::toolkit
