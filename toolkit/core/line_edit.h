// A one-line edit as plain values, for a window that draws its own field
// (no immediate-mode context): the text, the cursor and its selection, and
// the keys of a one-line edit box, stepping as the text edit does
// (`text_edit.h`). Left and Right move by a grapheme cluster (Ctrl: a
// word), Home and End to the ends, Shift extends the selection; Backspace
// and Delete take the selection, else Delete the next cluster and
// Backspace the cluster before (or only its last mark or jamo) (Ctrl: a
// word); Ctrl+A selects all; a typed character replaces the selection.
// Positions count code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/core/char_range.h"

namespace kg::toolkit {

struct LineEdit {
    std::u32string text;
    CharRange cursor;
    // The text with all of it selected, the cursor at its end (a field
    // opening on a value to type over).
    static LineEdit all_selected(std::string_view utf8);
    std::string utf8() const;
    // The selected text, as UTF-8.
    std::string utf8_selected() const;
    friend bool operator==(const LineEdit&, const LineEdit&) = default;
};

enum class LineEditKey { left, right, home, end, backspace, del, select_all };
struct KeyMods {
    bool shift = false, ctrl = false;
};
// Applies the key; true when the text or the cursor changed.
bool line_edit_key(LineEdit& edit, LineEditKey key, KeyMods mods);
// Types a character over the selection unless the UTF-8 text would pass
// `max_bytes`; control characters are not text. True when typed.
bool line_edit_type(LineEdit& edit, char32_t c, std::size_t max_bytes);
// Puts the cursor at a character index (clamped to the text); Shift keeps
// the other end of the selection.
void line_edit_place(LineEdit& edit, std::size_t index, bool extend);

}  // namespace kg::toolkit
