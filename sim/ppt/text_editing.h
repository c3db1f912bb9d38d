// The host's own text editing, as the user does it in the slide pane: a
// double-click on a shape's text (a member of a group included), a press
// on the text of a shape already selected (or of a member of a selected
// group) or a text range's Select puts the caret or a selection into the shape's text;
// typed characters replace the selection, Backspace, Delete, Left, Right,
// Up, Down, Home and End (Ctrl: the text's start and end; Shift extends)
// and Ctrl+A work on it; Left, Right and Delete step over whole grapheme
// clusters and Backspace takes back a mark or jamo alone, a flag or emoji
// whole (platform/text/text_boundaries.h), with Ctrl Left, Right,
// Backspace and Delete go by words; Ctrl+B, Ctrl+I and Ctrl+U turn bold, italic and
// underline on (or, when all have it, off) for the selected characters,
// Enter ends a paragraph ("\r"), Shift+Enter breaks the line ("\v"),
// Ctrl+Z takes the last run of typing back and stays in the text, and
// Escape leaves the text with its shape selected. Positions count UTF-16
// units, as the host counts characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/ppt/model.h"

namespace kg::sim::ppt {

// Begins (or moves) the user's edit of `shape`'s text with the selection
// from `anchor` to `caret` (clamped to the text); the shape's top-level
// shape becomes the window's selection and the sinks hear
// WindowSelectionChange.
void begin_text_editing(SimApp& app, Presentation& p, const ShapePtr& shape, std::size_t anchor, std::size_t caret);
// Leaves the text: its top-level shape stays selected.
void end_text_editing(SimApp& app, Presentation& p);
// The running edit while its shape lives; null otherwise.
const TextEditing* live_text_editing(const Presentation& p);
// Whether the window's selection holds the shape, or the top-level shape
// (a group) it belongs to.
bool text_shape_selected(const Presentation& p, const ShapePtr& shape);

// A key pressed (virtual-key code) and a typed character while a text is
// edited: true when the edit took it. A change of the text opens an undo
// entry at the start of each run of typing.
bool text_editing_key(SimApp& app, Presentation& p, std::uint32_t vk, bool ctrl, bool shift);
bool text_editing_char(SimApp& app, Presentation& p, char32_t c);
// Ctrl+Z while a text is edited, as the host's Undo there: when the last
// undo entry is a run of typing in that text, the text goes back to what it
// was before the run, with the selection it had then, and the edit goes on
// (the shape and every reference to it stay). False when the last entry is
// another (the whole Undo then goes back to it).
bool text_editing_undo(SimApp& app, Presentation& p);
// The host's Undo as the user gives it (Ctrl+Z, the Quick Access button, its
// key tip, the ribbon's "Undo"): inside an edited text its last run of
// typing, otherwise the last undo entry. `p` is the active presentation, or
// null.
void user_undo(SimApp& app, Presentation* p);
// Whether the host's Redo acts for the user: not while a text is edited in
// place.
bool user_redo_allowed(const Presentation* p);
// A change of the format of `shape`'s text through the object model (a
// font, colour or alignment put) while the user edits that text: as in the
// host, it is an undo entry of its own, not part of the run of typing
// before it, and the typing after it starts the next run. Ctrl+Z in the
// text takes it back alone (the text's runs and alignment as they were before it). No
// effect while the shape's text is not edited.
void note_text_format_change(SimApp& app, const Shape& shape);

// The topmost shape holding a visible text under a slide point (inside a
// group, its member) and the caret position there.
struct TextHit {
    ShapePtr shape;
    std::size_t position = 0;
};
std::optional<TextHit> text_at(const SimApp& app, double x_pt, double y_pt);
// A line of a shape's text as the stand-in lays it out (each break
// character ends one; no word wrap): its UTF-16 units [begin, end), the
// position after its break (`next`), its top and height on the slide, and
// each unit's left edge and width (the low half of a pair: width 0), then
// the line's right end.
struct TextLineBox {
    std::size_t begin = 0, end = 0, next = 0;
    double top = 0, height = 0;
    std::vector<double> lefts, widths;
};
// Never empty: an empty text has one empty line.
std::vector<TextLineBox> text_lines(const Shape& s);
// The caret position under a slide point in a shape's text, by the
// stand-in's estimate of text extents (half the font size per character,
// 1.2 times the size per line, lines placed by the paragraph alignment
// inside the margins): before the first character of the line under the
// point whose middle lies right of it.
std::size_t text_position_at(const Shape& s, double x_pt, double y_pt);

}  // namespace kg::sim::ppt
