#include "sim/ppt/text_editing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "sim/ppt/app_windows.h"
#include "sim/ppt/objects_util.h"
#include "platform/text/text_boundaries.h"
#include "platform/window/windows.h"

namespace kg::sim::ppt {

namespace pw = platform::window;

namespace {

// The byte offset of UTF-16 position `units` in UTF-8 text.
std::size_t byte_at_unit(std::string_view text, std::size_t units) {
    std::size_t pos = 0, seen = 0;
    while (pos < text.size() && seen < units) seen += next_scalar(text, pos) > 0xFFFF ? 2 : 1;
    return pos;
}

// Replaces UTF-16 units [from, to) of the text by `s`; the new text takes
// the font of the run it lands in (the run ending at `from`, else the one
// holding it). Runs left empty go, one run always stays.
void replace_units(TextFrameData& t, std::size_t from, std::size_t to, std::string_view s) {
    if (t.runs.empty()) t.runs.push_back(TextRun{});
    std::size_t start = 0;
    std::optional<std::size_t> target;
    for (std::size_t i = 0; i < t.runs.size(); ++i) {
        TextRun& r = t.runs[i];
        const std::size_t length = utf16_length(r.text);
        const std::size_t a = std::clamp(from, start, start + length) - start;
        const std::size_t b = std::clamp(to, start, start + length) - start;
        const std::size_t ab = byte_at_unit(r.text, a), bb = byte_at_unit(r.text, b);
        r.text.erase(ab, bb - ab);
        if (!target && from <= start + length) {
            target = i;
            r.text.insert(ab, s);
        }
        start += length;
    }
    if (!target) t.runs.back().text += s;
    for (std::size_t i = t.runs.size(); i-- > 0 && t.runs.size() > 1;)
        if (t.runs[i].text.empty()) t.runs.erase(t.runs.begin() + std::ptrdiff_t(i));
}

// The edited text as code points with the UTF-16 position of each (and one
// past the end), for the editing steps, which count code points.
struct CodePoints {
    std::u32string text;
    std::vector<std::size_t> unit_of;
    explicit CodePoints(const std::u16string& units) {
        text.reserve(units.size());
        unit_of.reserve(units.size() + 1);
        for (std::size_t i = 0; i < units.size();) {
            unit_of.push_back(i);
            const char16_t c = units[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                text.push_back(char32_t(0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
                i += 2;
            } else {
                text.push_back(char32_t(c));
                ++i;
            }
        }
        unit_of.push_back(units.size());
    }
    // The code point holding UTF-16 position `at` (the low half of a pair
    // counts with its high half).
    std::size_t index_of(std::size_t at) const {
        auto it = std::upper_bound(unit_of.begin(), unit_of.end(), at);
        return std::size_t(it - unit_of.begin()) - 1;
    }
};

// The caret's steps as the host takes them: Left and Right one grapheme
// cluster (a letter with its marks, a flag, an emoji sequence, a Hangul
// syllable of jamo), with Ctrl one word; Backspace back to where the
// editing steps say (a mark or jamo typed on its own alone, a flag whole).
std::size_t step_left(const std::u16string& units, std::size_t at, bool word) {
    const CodePoints cp(units);
    const std::size_t i = cp.index_of(at);
    return cp.unit_of[word ? platform::text::word_jump(cp.text, i, false) : platform::text::cluster_step(cp.text, i, false)];
}
std::size_t step_right(const std::u16string& units, std::size_t at, bool word) {
    const CodePoints cp(units);
    const std::size_t i = cp.index_of(at);
    return cp.unit_of[word ? platform::text::word_jump(cp.text, i, true) : platform::text::cluster_step(cp.text, i, true)];
}
// A caret landing inside a cluster (a column kept by Up or Down, a press
// between a letter and its mark, a position put through the object model)
// stands at the cluster's start, as the host never shows one inside; the
// far end of a selection goes to the cluster's end (`up`), so a selection
// keeps what it touched.
std::size_t snap_to_cluster(const std::u16string& units, std::size_t at, bool up = false) {
    const CodePoints cp(units);
    at = std::min(at, units.size());
    const std::size_t i = cp.index_of(at);
    const std::size_t start = platform::text::cluster_start(cp.text, i);
    const bool inside = start != i || cp.unit_of[i] != at;  // or between the halves of a pair
    return cp.unit_of[up && inside ? platform::text::cluster_step(cp.text, i, true) : start];
}
std::size_t backspace_start(const std::u16string& units, std::size_t at) {
    const CodePoints cp(units);
    return cp.unit_of[platform::text::backspace_from(cp.text, cp.index_of(at))];
}

// Ctrl+B, Ctrl+I and Ctrl+U on the selected characters: all of them on
// unless all are on already, then all off. Nothing selected: no change.
void toggle_selected_font(TextFrameData& t, std::size_t from, std::size_t to, bool FontFormat::*flag) {
    if (from == to) return;
    const std::size_t begin = split_runs_at(t, from), end = split_runs_at(t, to);
    const auto first = t.runs.begin() + std::ptrdiff_t(begin), last = t.runs.begin() + std::ptrdiff_t(end);
    const bool all_on = std::all_of(first, last, [&](const TextRun& r) { return r.font.*flag; });
    for (auto r = first; r != last; ++r) r->font.*flag = !all_on;
}

bool line_end(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\v'; }

// The start and the end of the line (between line breaks) holding `at`.
std::size_t line_start(const std::u16string& text, std::size_t at) {
    while (at > 0 && !line_end(text[at - 1])) --at;
    return at;
}
std::size_t line_stop(const std::u16string& text, std::size_t at) {
    while (at < text.size() && !line_end(text[at])) ++at;
    return at;
}

ShapePtr top_level_of(const ShapePtr& shape) {
    const Shape* top = shape.get();
    while (top->parent) top = top->parent;
    if (top == shape.get() || !top->slide) return shape;
    for (const ShapePtr& s : top->slide->shapes)
        if (s.get() == top) return s;
    return shape;
}

bool shows_text(const Shape& s) {
    return s.visible && s.text && s.text->text().find_first_not_of(" \t\r\n\v") != std::string::npos;
}

bool box_holds(const Shape& s, double x, double y) {
    return x >= s.left && x <= s.left + s.width && y >= s.top && y <= s.top + s.height;
}

// The topmost shape with a visible text under the point in a list (back to
// front), through groups.
ShapePtr text_shape_in(const std::vector<ShapePtr>& shapes, double x, double y) {
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        const ShapePtr& s = *it;
        if (!s->visible || !box_holds(*s, x, y)) continue;
        if (s->type == msoGroup) {
            if (ShapePtr inner = text_shape_in(s->items, x, y)) return inner;
            continue;
        }
        if (shows_text(*s)) return s;
    }
    return nullptr;
}

// A change of the edited text: the first of a run of typing opens its undo
// entry (the text as it was before the run, and the selection in it).
void open_typing_entry(SimApp& app, TextEditing& e) {
    if (e.typing_entry) return;
    app.start_typing_undo_entry(e.shape, e.anchor, e.caret);
    e.typing_entry = true;
}

}  // namespace

void begin_text_editing(SimApp& app, Presentation& p, const ShapePtr& shape, std::size_t anchor, std::size_t caret) {
    const std::u16string text = shape->text ? utf8_to_utf16(shape->text->text()) : std::u16string();
    p.selection = {top_level_of(shape)};
    p.text_editing = TextEditing{shape, snap_to_cluster(text, anchor, anchor > caret),
                                 snap_to_cluster(text, caret, caret > anchor)};
    app.fire_selection_change(p);
}

void end_text_editing(SimApp& app, Presentation& p) {
    if (!p.text_editing) return;
    ShapePtr shape = p.text_editing->shape;
    p.text_editing.reset();
    p.selection = shape_alive(*shape) ? std::vector<ShapePtr>{top_level_of(shape)} : std::vector<ShapePtr>{};
    app.fire_selection_change(p);
}

const TextEditing* live_text_editing(const Presentation& p) {
    if (!p.text_editing || !p.text_editing->shape || !shape_alive(*p.text_editing->shape) || !p.text_editing->shape->text)
        return nullptr;
    return &*p.text_editing;
}

bool text_shape_selected(const Presentation& p, const ShapePtr& shape) {
    const ShapePtr top = top_level_of(shape);
    return std::any_of(p.selection.begin(), p.selection.end(),
                       [&](const ShapePtr& s) { return s == shape || s == top; });
}

bool text_editing_char(SimApp& app, Presentation& p, char32_t c) {
    if (!live_text_editing(p) || c < 0x20 || c == 0x7F || !is_scalar_value(c)) return false;
    TextEditing& e = *p.text_editing;
    std::string typed;
    append_utf8(typed, c);
    const std::size_t from = std::min(e.anchor, e.caret), to = std::max(e.anchor, e.caret);
    open_typing_entry(app, e);
    replace_units(*e.shape->text, from, to, typed);
    e.anchor = e.caret = from + (c > 0xFFFF ? 2 : 1);
    return true;
}

bool text_editing_key(SimApp& app, Presentation& p, std::uint32_t vk, bool ctrl, bool shift) {
    if (!live_text_editing(p)) return false;
    TextEditing& e = *p.text_editing;
    TextFrameData& t = *e.shape->text;
    const std::u16string text = utf8_to_utf16(t.text());
    // The text may have changed under the edit (through the object model).
    e.anchor = snap_to_cluster(text, e.anchor);
    e.caret = snap_to_cluster(text, e.caret);
    const std::size_t from = std::min(e.anchor, e.caret), to = std::max(e.anchor, e.caret);
    auto replace = [&](std::size_t a, std::size_t b, std::string_view s) {
        open_typing_entry(app, e);
        replace_units(t, a, b, s);
        e.anchor = e.caret = a + utf16_length(s);
    };
    auto move = [&](std::size_t at) {
        e.caret = snap_to_cluster(text, at);
        if (!shift) e.anchor = e.caret;
        e.typing_entry = false;
    };
    switch (vk) {
        case 0x1B: end_text_editing(app, p); return true;  // Escape
        case 0x0D: replace(from, to, shift ? "\v" : "\r"); return true;  // Enter
        case 0x08:  // Backspace
            if (from != to) replace(from, to, "");
            else if (from > 0) replace(ctrl ? step_left(text, from, true) : backspace_start(text, from), from, "");
            return true;
        case 0x2E:  // Delete
            if (from != to) replace(from, to, "");
            else if (from < text.size()) replace(from, step_right(text, from, ctrl), "");
            return true;
        case 0x25:  // Left: a cluster, with Ctrl a word
            move(shift || ctrl || from == to ? step_left(text, e.caret, ctrl) : from);
            return true;
        case 0x27:  // Right: a cluster, with Ctrl a word
            move(shift || ctrl || from == to ? step_right(text, e.caret, ctrl) : to);
            return true;
        case 0x24:  // Home: the line's start; with Ctrl the text's
            move(ctrl ? 0 : line_start(text, e.caret));
            return true;
        case 0x23:  // End: the line's end; with Ctrl the text's
            move(ctrl ? text.size() : line_stop(text, e.caret));
            return true;
        case 0x26: {  // Up: the line above at the same column, else the start
            const std::size_t begin = line_start(text, e.caret);
            if (begin == 0) {
                move(0);
            } else {
                const std::size_t above = line_start(text, begin - 1);
                move(std::min(above + (e.caret - begin), begin - 1));
            }
            return true;
        }
        case 0x28: {  // Down: the line below at the same column, else the end
            const std::size_t stop = line_stop(text, e.caret);
            if (stop >= text.size()) {
                move(text.size());
            } else {
                const std::size_t below = stop + 1;
                move(std::min(below + (e.caret - line_start(text, e.caret)), line_stop(text, below)));
            }
            return true;
        }
        case 'A':
            if (!ctrl) return false;
            e.anchor = 0;
            e.caret = text.size();
            e.typing_entry = false;
            return true;
        case 'B':
        case 'I':
        case 'U':
            if (!ctrl) return false;
            if (from != to) note_text_format_change(app, *e.shape);
            toggle_selected_font(t, from, to,
                                 vk == 'B' ? &FontFormat::bold : vk == 'I' ? &FontFormat::italic : &FontFormat::underline);
            return true;
        default: return false;
    }
}

void user_undo(SimApp& app, Presentation* p) {
    if (!p || !text_editing_undo(app, *p)) app.undo();
}

bool user_redo_allowed(const Presentation* p) { return !(p && live_text_editing(*p)); }

bool text_editing_undo(SimApp& app, Presentation& p) {
    if (!live_text_editing(p)) return false;
    TextEditing& e = *p.text_editing;
    auto typing = app.take_typing_undo(e.shape);
    if (!typing) return false;
    e.shape->text->runs = std::move(typing->runs);
    e.shape->text->alignment = typing->alignment;
    if (e.shape->text->runs.empty()) e.shape->text->runs.push_back(TextRun{});
    const std::size_t length = utf16_length(e.shape->text->text());
    e.anchor = std::min(typing->anchor, length);
    e.caret = std::min(typing->caret, length);
    e.typing_entry = false;
    return true;
}

void note_text_format_change(SimApp& app, const Shape& shape) {
    const Shape* top = &shape;
    while (top->parent) top = top->parent;
    if (!top->slide || !top->slide->presentation) return;
    Presentation& p = *top->slide->presentation;
    if (!live_text_editing(p) || p.text_editing->shape.get() != &shape) return;
    TextEditing& e = *p.text_editing;
    app.start_typing_undo_entry(e.shape, e.anchor, e.caret);
    e.typing_entry = false;
}

std::optional<TextHit> text_at(const SimApp& app, double x_pt, double y_pt) {
    const PresentationPtr p = app.active_presentation();
    if (!p || p->view_slide < 1 || std::size_t(p->view_slide) > p->slides.size()) return std::nullopt;
    ShapePtr shape = text_shape_in(p->slides[std::size_t(p->view_slide - 1)]->shapes, x_pt, y_pt);
    if (!shape) return std::nullopt;
    return TextHit{shape, text_position_at(*shape, x_pt, y_pt)};
}

std::vector<TextLineBox> text_lines(const Shape& s) {
    std::vector<TextLineBox> lines(1);
    if (!s.text) return lines;
    const TextFrameData& t = *s.text;
    // Lines with the size of their largest character, as the estimate of
    // the range's bounds has them.
    std::vector<double> sizes(1, 0.0);
    std::size_t at = 0;
    for (const TextRun& run : t.runs)
        for (char32_t c : utf8_to_utf32(run.text)) {
            const std::size_t units = c > 0xFFFF ? 2 : 1;
            if (c == U'\r' || c == U'\n' || c == U'\v') {
                at += units;
                lines.back().next = at;
                lines.push_back(TextLineBox{at, at, at, 0, 0, {}, {}});
                sizes.push_back(0);
                continue;
            }
            lines.back().widths.push_back(run.font.size * 0.5);
            if (units == 2) lines.back().widths.push_back(0);
            sizes.back() = std::max<double>(sizes.back(), run.font.size);
            at += units;
            lines.back().end = lines.back().next = at;
        }
    double line_height = 0;
    for (double size : sizes) line_height = std::max(line_height, size * 1.2);
    if (line_height <= 0) line_height = 18 * 1.2;
    const double text_height = line_height * double(lines.size());
    double top = s.top + t.margin_top;
    if (t.vertical_anchor == 3) top = s.top + (s.height - text_height) / 2;
    if (t.vertical_anchor == 4) top = s.top + s.height - t.margin_bottom - text_height;
    const double room = s.width - t.margin_left - t.margin_right;
    for (TextLineBox& line : lines) {
        line.top = top;
        line.height = line_height;
        top += line_height;
        double width = 0;
        for (double w : line.widths) width += w;
        double x = s.left + t.margin_left;
        if (t.alignment == 2) x += (room - width) / 2;
        if (t.alignment == 3) x += room - width;
        for (double w : line.widths) {
            line.lefts.push_back(x);
            x += w;
        }
        line.lefts.push_back(x);  // the line's end
    }
    return lines;
}

std::size_t text_position_at(const Shape& s, double x_pt, double y_pt) {
    if (!s.text) return 0;
    const std::vector<TextLineBox> lines = text_lines(s);
    const double top = lines.front().top, height = lines.front().height;
    const auto index = std::size_t(std::clamp(std::floor((y_pt - top) / height), 0.0, double(lines.size() - 1)));
    const TextLineBox& line = lines[index];
    for (std::size_t i = 0; i < line.widths.size(); ++i)
        if (line.widths[i] > 0 && line.lefts[i] + line.widths[i] / 2 > x_pt) return line.begin + i;
    return line.end;
}

}  // namespace kg::sim::ppt
