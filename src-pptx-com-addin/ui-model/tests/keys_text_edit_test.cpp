/*
 * Checks the decisions behind chart keys and text editing by calling free functions with plain
 * values, without a host. The key tests cover which action a key stands for, when arrow presses
 * share an undo entry and where Tab goes next. The toolbar tests follow a command from its numeric
 * code through decoding to a property change and a new TextLook, then compare such changes with
 * the look after an undo. The last test decides from the text read back whether an edit needs
 * storing.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/keys/key_commands.h"
#include "src-pptx-com-addin/ui-model/text_edit/text_edit_state.h"
#include "src-pptx-com-addin/ui-model/text_edit/text_toolbar.h"

namespace kg::addin {
namespace {

// Shift turns an arrow from a nudge into a resize, and the letters act only with Ctrl. Escape, Tab
// and Ctrl+A give none, so a caller that wants them has to handle them apart from this function.
TEST(OverlayKeys, ChartKeyActions) {
    struct Case {
        std::uint32_t key;
        bool ctrl = false, shift = false;
        ChartKeyAction action;
    } cases[] = {
        {vk::del, false, false, ChartKeyAction::delete_charts},
        {vk::back, false, false, ChartKeyAction::delete_charts},
        {vk::escape, false, false, ChartKeyAction::none},
        {vk::right, false, false, ChartKeyAction::nudge},
        {vk::up, false, true, ChartKeyAction::resize},
        {vk::tab, false, true, ChartKeyAction::none},
        {'A', true, false, ChartKeyAction::none},
        {'C', true, false, ChartKeyAction::copy},
        {'X', true, false, ChartKeyAction::cut},
        {'V', true, false, ChartKeyAction::paste},
        {'D', true, false, ChartKeyAction::duplicate},
        {'C', false, false, ChartKeyAction::none},
    };
    // The key is printed on failure because the rows have no names.
    for (const Case& c : cases) EXPECT_EQ(chart_key_action(c.key, c.ctrl, c.shift), c.action) << c.key;
}

TEST(OverlayKeys, ArrowSeriesSharesOneUndoEntry) {
    // Minus infinity as the time of the last arrow makes the gap infinite, so no time limit can be
    // met and no extra flag is needed.
    const double never = -std::numeric_limits<double>::infinity();
    // The two threes are undo entry numbers and must match; the last two arguments are the time
    // now and the time of the arrow before, in milliseconds.
    EXPECT_TRUE(continues_arrow_series(vk::right, 3, 3, 1200, 1000));
    EXPECT_TRUE(continues_arrow_series(vk::right, 3, 3, 1600, 1000));   // 600 ms: still one
    EXPECT_FALSE(continues_arrow_series(vk::right, 3, 3, 1700, 1000));  // 700 ms later
    EXPECT_FALSE(continues_arrow_series(vk::right, 4, 3, 1200, 1000));  // another undo entry began
    EXPECT_FALSE(continues_arrow_series(vk::right, 3, 3, 1200, never)); // after another key
    // Delete fails although its entry numbers and its gap of 200 ms would do for an arrow.
    EXPECT_FALSE(continues_arrow_series(vk::del, 3, 3, 1200, 1000));
}

// Positions count from 0, so with three shapes the last is 2. A position outside the slide, such
// as 7, is treated like no selection: forward starts at 0 and backward at 2. With no shapes there
// is no position at all.
TEST(OverlayKeys, TabWrapsAtBothEnds) {
    EXPECT_EQ(next_tab_position(3, 2, false), 0u);
    EXPECT_EQ(next_tab_position(3, 0, true), 2u);
    EXPECT_EQ(next_tab_position(3, 1, false), 2u);
    EXPECT_EQ(next_tab_position(3, std::nullopt, false), 0u);
    EXPECT_EQ(next_tab_position(3, std::nullopt, true), 2u);
    EXPECT_EQ(next_tab_position(3, 7, true), 2u);  // not on the slide any more
    EXPECT_EQ(next_tab_position(0, std::nullopt, false), std::nullopt);
}

TEST(TextToolbar, DecodeNamesAndStyleChanges) {
    TextLook look;
    // Starts at the upper bound, so one step up stays at 96 while one step down gives 95.
    look.size = 96;
    struct Case {
        // Codes 1 to 4 are single commands, 0x100 plus 1 to 3 is an alignment, and 0x1000000 plus
        // a colour is a colour. The colour has red in the high byte and blue in the low one, the
        // reverse of a Windows COLORREF: 0x0000FF gives #0000FF. Codes outside these ranges decode
        // to nothing.
        std::uint64_t wparam;
        const char* name;  // nullptr: ignored
        const char* property;
        Json value;
    } cases[] = {
        {1, "Bold", "fontWeight", "bold"},
        {2, "Italic", "fontStyle", "italic"},
        {3, "Smaller", "fontSize", 95.0},
        {4, "Larger", "fontSize", 96.0},  // at the upper bound
        {0x102, "Align(2)", "textAlign", "center"},
        {0x103, "Align(3)", "textAlign", "right"},
        {0x101, "Align(1)", "textAlign", "left"},
        {0x1000000 + 0x0000FF, "Colour(255)", "fontColor", "#0000FF"},
        {0x1000000 + 0xFF0000, "Colour(16711680)", "fontColor", "#FF0000"},
        {0x200, nullptr, "", nullptr},
        {0, nullptr, "", nullptr},
        {5, nullptr, "", nullptr},
        {0x2000000, nullptr, "", nullptr},
    };
    for (const Case& c : cases) {
        const auto command = decode_toolbar_command(c.wparam);
        if (!c.name) {
            EXPECT_FALSE(command) << c.wparam;
            continue;
        }
        ASSERT_TRUE(command) << c.wparam;
        EXPECT_EQ(toolbar_command_name(*command), c.name);
        // Encoding the decoded command has to give the same code back, so the two directions
        // cannot drift apart.
        EXPECT_EQ(text_style_command_code(*command), c.wparam);
        const TextStyleChange change = text_style_edit(*command, look);
        EXPECT_EQ(change.property, c.property) << c.name;
        EXPECT_EQ(change.value, c.value) << c.name;
    }
    look.size = 6.5;
    // A full step down from 6.5 would be 5.5, but the size given is 6.0.
    EXPECT_EQ(text_style_edit({ToolbarCommandKind::smaller, 0}, look).value, Json(6.0));
    look.bold = true;
    // Bold is a switch: on text that is already bold it writes normal, and the look that follows
    // is not bold.
    EXPECT_EQ(text_style_edit({ToolbarCommandKind::bold, 0}, look).value, Json("normal"));
    EXPECT_FALSE(apply_style_change(look, {ToolbarCommandKind::bold, 0}).bold);
}

// The host's Undo takes toolbar commands back last first: each change whose
// property shows its value from before again leaves the list; one the text
// still shows, and all before it, stay.
TEST(TextToolbar, ChangesTakenBackLeaveTheList) {
    TextLook start;
    start.size = 18;
    const ToolbarCommand bold{ToolbarCommandKind::bold, 0}, larger{ToolbarCommandKind::larger, 0};
    const ToolbarCommand centre{ToolbarCommandKind::align, 2};
    struct Case {
        const char* what;
        std::vector<ToolbarCommand> commands;
        std::size_t undone;  // commands taken back, last first
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"nothing taken back", {centre, bold}, 0, {"textAlign", "fontWeight"}},
        {"the last taken back", {centre, bold}, 1, {"textAlign"}},
        {"both taken back", {centre, bold}, 2, {}},
        {"one of two steps of the size", {larger, larger}, 1, {"fontSize"}},
        {"a Bold turned off again by the bar stays", {bold, bold}, 0, {"fontWeight", "fontWeight"}},
    };
    for (const Case& c : cases) {
        std::vector<TextStyleChange> changes;
        // Holds the look before the first command and after each one, so there is one more look
        // than commands.
        std::vector<TextLook> looks{start};
        for (const ToolbarCommand& command : c.commands) {
            // Each change is worked out from the look its predecessor left: two Larger steps from
            // 18 give 19 and then 20.
            changes.push_back(text_style_edit(command, looks.back()));
            looks.push_back(apply_style_change(looks.back(), command));
        }
        // Counts back from the newest look. Taking back both of two commands reaches index 0, the
        // start; undone must not exceed the number of commands.
        const TextLook now = looks[looks.size() - 1 - c.undone];
        // Shortens the list in place and returns what it removed. For two Larger steps with one
        // undone the text shows 19: the second change began at 19 and goes, the first began at 18
        // and stays. For Bold twice the look equals the start again, but the last change still
        // shows its own result, so the search stops there and both stay.
        const std::vector<TextStyleChange> dropped = drop_taken_back_changes(changes, start, now);
        EXPECT_EQ(dropped.size(), c.undone) << c.what;
        std::vector<std::string> kept;
        for (const TextStyleChange& change : changes) kept.push_back(change.property);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

// The arguments are the text read now, the text at the start, the text last saved, and whether the
// start could not be read. Without a current text nothing can be compared, so that case comes out
// as unreadable whatever the rest says.
TEST(EditedText, ClassifyEditedText) {
    using C = EditedTextClass;
    const std::optional<std::string> none;
    EXPECT_EQ(classify_edited_text(none, "a", none, false), C::unreadable);
    EXPECT_EQ(classify_edited_text("a", "a", none, false), C::unchanged);
    EXPECT_EQ(classify_edited_text("a", "a", none, true), C::changed);  // start unread: store anyway
    EXPECT_EQ(classify_edited_text("a", none, none, false), C::changed);
    EXPECT_EQ(classify_edited_text("b", "a", none, false), C::changed);
    // The text equals the start, yet leaving it unstored would keep the saved "b".
    EXPECT_EQ(classify_edited_text("a", "a", "b", false), C::changed);  // a save stored another text
    EXPECT_EQ(classify_edited_text("a", "a", "a", false), C::unchanged);
}

}  // namespace
}  // namespace kg::addin
