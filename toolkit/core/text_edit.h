// The text edit: one line or several (wrapped to the field's width), with a
// character cursor and a selection moved by the pointer (press, drag, double
// click for a word, Shift+press to extend) and by keys (arrows, on screen in
// right-to-left text; word jumps with Ctrl, Home and End to the row's stored
// ends, Up and Down between rows, Shift to extend, Ctrl+A),
// typing and deleting (Backspace, Delete, Ctrl for whole words), copy, cut
// and paste through the host's clipboard callbacks, undo and redo, password
// masking, a hint shown while empty, and a layouter that colours spans of
// the text (a formula's references). Text an input method composes shows at
// the cursor, underlined, until it is committed. The caret blinks.
//
// Cursor positions are character indexes (code points: a character above
// U+FFFF is one position). The state (cursor, selection, undo history) lives
// in the context's memory under the field's id.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/char_range.h"
#include "toolkit/core/ui.h"

namespace kg::toolkit {

// A coloured run of the text: UTF-8 byte offsets [begin, end).
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    Color color;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};
// Colours spans of a text; the rest keeps the field's text colour. Spans are
// taken in order of their start; where spans overlap or run past the text, they are cut.
using TextColorer = std::function<std::vector<TextSpan>(const std::string& text)>;

// What the field keeps between frames.
struct TextEditState {
    struct Snapshot {
        std::u32string text;
        CharRange cursor;
    };
    CharRange cursor;
    std::vector<Snapshot> undo;
    std::vector<Snapshot> redo;
    int last_edit = 0;  // the kind of the last edit, for grouping typed characters into one undo step
    std::optional<double> desired_x;  // Up and Down keep the column they started at
    double scroll_x = 0;  // a single-line field scrolls to keep the cursor in view
    // Text an input method is composing at the cursor (not yet in the text).
    std::string preedit;
    std::size_t preedit_cursor = 0;  // characters into it
    // The caret blinks from the last time it moved or the text changed.
    double blink_since = 0;
    CharRange blink_cursor;

    static std::optional<TextEditState> load(const Context& ctx, Id id);
    void store(Context& ctx, Id id) const;
};

// The caret shows for this long, then hides for as long, while the field
// has the focus and the window is focused; it shows again at once when it
// moves or the text changes. The field asks for a repaint at each change.
inline constexpr double kCaretBlinkSeconds = 0.5;

// At most this many undo steps are kept.
inline constexpr std::size_t kMaxUndoSteps = 100;

struct TextEditOutput {
    Response response;
    std::optional<CharRange> cursor;  // while the field has the focus
    bool text_changed = false;
    Rect text_rect;  // where the text is drawn
};

class TextEdit {
public:
    static TextEdit singleline(std::string& text) { return TextEdit(text, false); }
    static TextEdit multiline(std::string& text) { return TextEdit(text, true); }

    TextEdit& id(Id id) { id_ = id; return *this; }
    TextEdit& hint_text(std::string hint) { hint_ = std::move(hint); return *this; }
    // The field's name for accessibility and inspection (the hint when not given).
    TextEdit& name(std::string name) { name_ = std::move(name); return *this; }
    TextEdit& password(bool on) { password_ = on; return *this; }
    TextEdit& font(FontRequest font) { font_ = std::move(font); return *this; }
    TextEdit& text_color(Color color) { color_ = color; return *this; }
    TextEdit& desired_width(double width) { width_ = width; return *this; }
    // Rows shown at least (several-line fields grow with their text).
    TextEdit& desired_rows(int rows) { rows_ = rows; return *this; }
    // The field keeps the focus on Tab: several-line fields take it into the
    // text, single-line ones leave it to their owner (a cell editor commits).
    TextEdit& lock_focus(bool on) { lock_focus_ = on; return *this; }
    TextEdit& colorer(TextColorer colorer) { colorer_ = std::move(colorer); return *this; }
    // Read only: the text can be selected and copied but not changed.
    TextEdit& interactive(bool on) { interactive_ = on; return *this; }
    TextEdit& frame(bool on) { frame_ = on; return *this; }
    // Typing and pasting stop at this many characters (a paste is cut
    // there); the text is bounded at 1 MiB whatever this says.
    TextEdit& max_chars(std::size_t n) { max_chars_ = n; return *this; }
    // Puts the cursor here before the frame's input is handled.
    TextEdit& cursor(CharRange range) { set_cursor_ = range; return *this; }

    TextEditOutput show(Ui& ui);

private:
    TextEdit(std::string& text, bool multiline) : text_(&text), multiline_(multiline), rows_(multiline ? 4 : 1) {}

    std::string* text_;
    bool multiline_;
    int rows_;
    std::optional<Id> id_;
    std::string hint_;
    std::optional<std::string> name_;
    bool password_ = false;
    std::optional<FontRequest> font_;
    std::optional<Color> color_;
    std::optional<double> width_;
    bool lock_focus_ = false;
    TextColorer colorer_;
    bool interactive_ = true;
    bool frame_ = true;
    std::optional<CharRange> set_cursor_;
    std::size_t max_chars_ = static_cast<std::size_t>(-1);
};

// Whether the keyboard focus is on a text field of the last frame's
// widgets, or was as the frame began (the Enter or Escape that ended its
// edit is its own): the window's own key handling leaves its keys to it.
// The fields in `except` (the window's own editors) do not count.
bool text_edit_has_focus(const Context& ctx, std::initializer_list<Id> except = {});

// A single-line field that reports its text only when editing ends (focus
// lost, Enter included), so that a command runs once per edit and not once
// per keystroke: while focused it edits a draft kept under `id` + "draft";
// Escape abandons the edit (none); with no draft it shows `value`. `name`
// is what accessibility calls it (the label beside it).
std::optional<std::string> committed_text_field(Ui& ui, Id id, const std::string& value,
                                                std::optional<double> width = std::nullopt, const std::string& name = {});

// Character index of a word jump from `index`, as Windows edit controls
// take it (`word_jump`, platform/text/text_boundaries.h): right to the
// start of the next word or punctuation run, past the spaces after this
// one; left to the start of the one before.
std::size_t word_jump(const std::u32string& text, std::size_t index, bool right);
// The word around a character index (for a double click).
CharRange word_at(const std::u32string& text, std::size_t index);
// The cursor's step to the next or previous grapheme cluster boundary (a
// letter with its marks, a flag or a joined emoji is one step); an index
// inside a cluster steps to that cluster's end or start.
std::size_t cluster_step(const std::u32string& text, std::size_t index, bool right);
// Where Backspace at `index` deletes back to: the cluster before it, or only
// its last mark or jamo (`backspace_start`, platform/text/text_boundaries.h).
std::size_t backspace_from(const std::u32string& text, std::size_t index);

}  // namespace kg::toolkit
