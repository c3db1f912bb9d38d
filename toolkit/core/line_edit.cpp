/*
 * Applies keys and typed characters to a text held as code points, with UTF-8 only at the way in
 * and out. Cursor ends are clamped to the text before they index it, since both fields are public
 * and a caller may have shortened the text. Cluster and word steps come from the text edit's
 * functions, and cursor moves go through line_edit_place, where Shift decides whether the
 * selection's other end stays.
 */
#include "toolkit/core/line_edit.h"

#include <algorithm>

#include "base/utf8.h"
#include "toolkit/core/text_edit.h"

namespace kg::toolkit {

namespace {

std::string utf8_of(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) kg::append_utf8(out, c);
    return out;
}

void erase_range(LineEdit& edit, std::size_t from, std::size_t to) {
    edit.text.erase(from, to - from);
    edit.cursor = CharRange::at(from);
}

}  // namespace

LineEdit LineEdit::all_selected(std::string_view utf8) {
    LineEdit out;
    out.text = kg::utf8_to_utf32(utf8);
    out.cursor = CharRange{out.text.size(), 0};
    return out;
}

std::string LineEdit::utf8() const { return utf8_of(text); }

std::string LineEdit::utf8_selected() const {
    // substr throws when its start lies past the end. With three characters and a selection of 2
    // to 5, this gives lo 2 and hi 3, one character.
    const std::size_t lo = std::min(cursor.min(), text.size()), hi = std::min(cursor.max(), text.size());
    return utf8_of(std::u32string_view(text).substr(lo, hi - lo));
}

void line_edit_place(LineEdit& edit, std::size_t index, bool extend) {
    index = std::min(index, edit.text.size());
    edit.cursor = extend ? CharRange{index, edit.cursor.secondary} : CharRange::at(index);
}

bool line_edit_key(LineEdit& edit, LineEditKey key, KeyMods mods) {
    // Kept for the comparison at the end: Left at index 0 with no selection reports no change,
    // while collapsing a selection does.
    const LineEdit before = edit;
    const std::size_t n = edit.text.size();
    const std::size_t at = std::min(edit.cursor.primary, n);
    auto move = [&](std::size_t to) {
        // Without Shift an arrow first collapses a selection to its side.
        line_edit_place(edit, to, mods.shift);
    };
    switch (key) {
        case LineEditKey::left:
            // With 2 to 5 selected, Left goes to 2 and Right to 5, whichever end the cursor is on.
            // With Ctrl the jump starts from the cursor itself.
            if (!mods.shift && !mods.ctrl && !edit.cursor.empty()) move(edit.cursor.min());
            else move(mods.ctrl ? word_jump(edit.text, at, false) : cluster_step(edit.text, at, false));
            break;
        case LineEditKey::right:
            if (!mods.shift && !mods.ctrl && !edit.cursor.empty()) move(edit.cursor.max());
            else move(mods.ctrl ? word_jump(edit.text, at, true) : cluster_step(edit.text, at, true));
            break;
        case LineEditKey::home: move(0); break;
        case LineEditKey::end: move(n); break;
        case LineEditKey::backspace:
            if (!edit.cursor.empty()) erase_range(edit, std::min(edit.cursor.min(), n), std::min(edit.cursor.max(), n));
            else if (at > 0) erase_range(edit, mods.ctrl ? word_jump(edit.text, at, false) : backspace_from(edit.text, at), at);
            break;
        case LineEditKey::del:
            if (!edit.cursor.empty()) erase_range(edit, std::min(edit.cursor.min(), n), std::min(edit.cursor.max(), n));
            else if (at < n) erase_range(edit, at, mods.ctrl ? word_jump(edit.text, at, true) : cluster_step(edit.text, at, true));
            break;
        case LineEditKey::select_all: edit.cursor = CharRange{n, 0}; break;
    }
    return !(edit == before);
}

bool line_edit_type(LineEdit& edit, char32_t c, std::size_t max_bytes) {
    // Refuses control characters, line breaks among them, as well as surrogates and values above
    // 0x10FFFF, which have no valid UTF-8 form.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    const std::size_t n = edit.text.size();
    const std::size_t lo = std::min(edit.cursor.min(), n), hi = std::min(edit.cursor.max(), n);
    // The edit is built on a copy and measured whole, so a refused character leaves text and
    // selection as they were. With "ab" and a limit of 3, a two-byte character is refused at the
    // end (4 bytes) but fits over a selected "b" (3 bytes).
    std::u32string next = edit.text;
    next.replace(lo, hi - lo, 1, c);
    if (utf8_of(next).size() > max_bytes) return false;
    edit.text = std::move(next);
    edit.cursor = CharRange::at(lo + 1);
    return true;
}

}  // namespace kg::toolkit
