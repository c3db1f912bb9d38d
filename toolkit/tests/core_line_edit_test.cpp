// The one-line edit's keys and typing as an edit box does them, from a
// field that opens with its whole text selected.
#include <gtest/gtest.h>

#include "toolkit/core/line_edit.h"

namespace kg::toolkit {
namespace {

// Drives the one-line edit as a plain value, without a window or frames: each test opens a
// LineEdit, feeds it keys through line_edit_key or characters through line_edit_type, then
// compares text and cursor. Cursor positions count code points, while the typing limit counts
// UTF-8 bytes, so "ab cd€" ends at position 6 although it takes 8 bytes. In a CharRange the end
// that moves comes first and the fixed end second. The table tests open a new edit for each row,
// so rows do not depend on one another.
struct Step {
    LineEditKey key;
    KeyMods mods;
};

TEST(LineEdit, OpensAllSelectedAndTypingReplacesTheSelection) {
    LineEdit e = LineEdit::all_selected("Sales 2026");
    EXPECT_EQ(e.utf8_selected(), "Sales 2026");
    // Everything is selected, so the typed character replaces the whole text instead of being
    // added to it.
    EXPECT_TRUE(line_edit_type(e, U'Q', 64));
    EXPECT_EQ(e.utf8(), "Q");
    EXPECT_EQ(e.cursor, CharRange::at(1));
    // Control characters are keys, not text; the byte limit holds.
    EXPECT_FALSE(line_edit_type(e, U'\r', 64));
    // "Q" takes one byte and "é" two, which makes 3 against a limit of 2. The character is refused
    // whole and the text stays as it was.
    EXPECT_FALSE(line_edit_type(e, U'é', 2));
    EXPECT_EQ(e.utf8(), "Q");
}

// Each row: the keys from an all-selected "ab cd€", then the text and the
// cursor (cursor, other end).
TEST(LineEdit, KeysMoveSelectAndDeleteAsAnEditBoxDoes) {
    const KeyMods none{}, shift{true, false}, ctrl{false, true};
    // Shift+Home from the end gives {0, 6}: the moving end goes to 0 and the other stays at 6,
    // whereas selecting all gives {6, 0}. The two Ctrl+Backspace presses go from 6 to 5, taking
    // the symbol, then to 3, taking "cd" but leaving the space before it.
    const struct {
        const char* what;
        std::vector<Step> keys;
        const char* text;
        CharRange cursor;
    } table[] = {
        {"Left collapses the selection to its start", {{LineEditKey::left, none}}, "ab cd€", CharRange::at(0)},
        {"Right collapses it to its end", {{LineEditKey::right, none}}, "ab cd€", CharRange::at(6)},
        {"Home, then Shift+Right twice selects two", {{LineEditKey::home, none}, {LineEditKey::right, shift}, {LineEditKey::right, shift}},
         "ab cd€", CharRange{2, 0}},
        {"Backspace takes the selection", {{LineEditKey::backspace, none}}, "", CharRange::at(0)},
        {"End, Backspace takes one character (not one byte)", {{LineEditKey::end, none}, {LineEditKey::backspace, none}},
         "ab cd", CharRange::at(5)},
        {"Home, Delete takes the first", {{LineEditKey::home, none}, {LineEditKey::del, none}}, "b cd€", CharRange::at(0)},
        {"Ctrl+Delete takes the word after and its space", {{LineEditKey::home, none}, {LineEditKey::del, ctrl}}, "cd€", CharRange::at(0)},
        {"Ctrl+Backspace takes the symbol, then the word before",
         {{LineEditKey::end, none}, {LineEditKey::backspace, ctrl}, {LineEditKey::backspace, ctrl}}, "ab ", CharRange::at(3)},
        {"Ctrl+Right jumps to the next word", {{LineEditKey::home, none}, {LineEditKey::right, ctrl}}, "ab cd€", CharRange::at(3)},
        {"Shift+Home from the end selects back to the start", {{LineEditKey::end, none}, {LineEditKey::home, shift}},
         "ab cd€", CharRange{0, 6}},
        {"Ctrl+A selects all again", {{LineEditKey::home, none}, {LineEditKey::select_all, none}}, "ab cd€", CharRange{6, 0}},
        {"Left at the start changes nothing", {{LineEditKey::home, none}, {LineEditKey::left, none}}, "ab cd€", CharRange::at(0)},
    };
    for (const auto& row : table) {
        LineEdit e = LineEdit::all_selected("ab cd€");
        // The returned flag is dropped here because these rows check only the final state; a test
        // below covers the flag.
        for (const Step& k : row.keys) (void)line_edit_key(e, k.key, k.mods);
        EXPECT_EQ(e.utf8(), row.text) << row.what;
        EXPECT_EQ(e.cursor, row.cursor) << row.what;
    }
}

TEST(LineEdit, TypingTakesPrintableCharactersUpToTheByteLimit) {
    // The codes sit on both sides of each boundary: 0x1F and the space, 0x9F and 0xA0, the
    // surrogates 0xD800 to 0xDFFF and 0xE000, 0x10FFFF and 0x110000. For the limit, "ab" holds 2
    // bytes, so "é" with 2 fits in 4 but not in 3, and "€" with 3 fits in 5 but not in 4. Reaching
    // the limit exactly is allowed.
    const struct {
        char32_t c;
        std::size_t max_bytes;
        bool taken;
    } table[] = {
        {U' ', 64, true},    {0x1F, 64, false},   {0x7F, 64, false},     {0x80, 64, false}, {0x9F, 64, false},
        {0xA0, 64, true},    {0xD800, 64, false}, {0xDFFF, 64, false},   {0xE000, 64, true}, {0x10FFFF, 64, true},
        {0x110000, 64, false}, {U'é', 4, true},   {U'é', 3, false},      {U'€', 5, true}, {U'€', 4, false},
    };
    for (const auto& row : table) {
        LineEdit e = LineEdit::all_selected("ab");
        // Placing the cursor also drops the opening selection; otherwise the typed character would
        // replace "ab" and the size would not grow to 3.
        line_edit_place(e, 1, false);  // "a|b": one byte on each side
        EXPECT_EQ(line_edit_type(e, row.c, row.max_bytes), row.taken) << std::hex << static_cast<std::uint32_t>(row.c);
        // The text holds one element per character, so "é" and "€" add one here however many bytes
        // they encode to.
        EXPECT_EQ(e.text.size(), row.taken ? 3u : 2u) << std::hex << static_cast<std::uint32_t>(row.c);
    }
}

TEST(LineEdit, AKeyThatChangesNothingSaysSo) {
    LineEdit e = LineEdit::all_selected("");
    // With no text there is nothing to delete and nowhere to move, so both keys report false.
    EXPECT_FALSE(line_edit_key(e, LineEditKey::backspace, {}));
    EXPECT_FALSE(line_edit_key(e, LineEditKey::right, {}));
    e = LineEdit::all_selected("x");
    EXPECT_TRUE(line_edit_key(e, LineEditKey::del, {}));
    // Delete has just taken the selected "x", so the text is empty and position 9 comes down to 0.
    line_edit_place(e, 9, false);
    EXPECT_EQ(e.cursor, CharRange::at(0)) << "clamped to the text";
}

// The one-line edit steps as the text edit does: a flag, a skin-toned emoji
// and a letter with its marks are one step; Backspace takes a mark alone.
TEST(LineEdit, KeysStepOverGraphemeClusters) {
    const KeyMods none{}, shift{true, false};
    // Clusters decide how far a key steps, but the cursor still counts code points: Right over a
    // letter with two marks goes from 0 to 3. Backspace at 3 takes one mark and stops at 2, while
    // a flag's two code points go together.
    const struct {
        const char* what;
        const char* initial;
        std::vector<Step> keys;
        const char* text;
        CharRange cursor;
    } table[] = {
        {"Backspace takes a flag", "a\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", {{LineEditKey::end, none}, {LineEditKey::backspace, none}},
         "a", CharRange::at(1)},
        {"Delete takes a skin-toned emoji", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDx", {{LineEditKey::home, none}, {LineEditKey::del, none}},
         "x", CharRange::at(0)},
        {"Right passes a letter with its marks", "e\xCC\x81\xCC\x81x", {{LineEditKey::home, none}, {LineEditKey::right, none}},
         "e\xCC\x81\xCC\x81x", CharRange::at(3)},
        {"Shift+Left selects them whole", "e\xCC\x81\xCC\x81", {{LineEditKey::end, none}, {LineEditKey::left, shift}},
         "e\xCC\x81\xCC\x81", CharRange{0, 3}},
        {"Backspace takes the last mark", "e\xCC\x81\xCC\x81", {{LineEditKey::end, none}, {LineEditKey::backspace, none}},
         "e\xCC\x81", CharRange::at(2)},
    };
    for (const auto& row : table) {
        // The text opens fully selected, which is why each row starts with Home or End: without it
        // the first deletion would take everything.
        LineEdit e = LineEdit::all_selected(row.initial);
        for (const Step& k : row.keys) (void)line_edit_key(e, k.key, k.mods);
        EXPECT_EQ(e.utf8(), row.text) << row.what;
        EXPECT_EQ(e.cursor, row.cursor) << row.what;
    }
}

}  // namespace
}  // namespace kg::toolkit
