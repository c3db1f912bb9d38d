#include "toolkit/core/text_edit.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "platform/text/text_boundaries.h"

namespace kg::toolkit {
namespace {

using platform::text::backspace_in;
using platform::text::grapheme_boundaries;
using platform::text::step_in;
using platform::text::word_piece_at;
using platform::text::word_pieces;
using platform::text::WordPiece;

// A field's text is bounded: typing and pasting stop at this many bytes (the
// text layout takes at most 1 MiB).
constexpr std::size_t kMaxTextBytes = 1u << 20;
constexpr char32_t kPasswordDot = 0x2022;

enum EditKind : int { kEditNone = 0, kEditType = 1, kEditDelete = 2, kEditOther = 3 };

std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Byte offsets of every character boundary of a text's UTF-8 form.
std::vector<std::size_t> byte_offsets(const std::u32string& text) {
    std::vector<std::size_t> out(text.size() + 1, 0);
    for (std::size_t i = 0; i < text.size(); ++i) out[i + 1] = out[i] + utf8_length(text[i]);
    return out;
}

std::size_t char_of_byte(const std::vector<std::size_t>& offsets, std::size_t byte) {
    auto it = std::lower_bound(offsets.begin(), offsets.end(), byte);
    if (it == offsets.end()) return offsets.size() - 1;
    return static_cast<std::size_t>(it - offsets.begin());
}

// Typed or pasted text made fit for the field: control characters (NUL
// among them) dropped, line breaks kept in a several-line field and turned
// into spaces in a single line (CR LF counts as one break); bytes that are
// no UTF-8 (a surrogate's encoding among them) become U+FFFD, so the field
// never holds broken text. Decoding stops past `budget` bytes kept (one
// character past, so the field's cut sees where the text goes on): a paste
// of many megabytes costs what the field can take, not its size.
std::u32string clean_input(std::string_view utf8, bool multiline, std::size_t budget = kMaxTextBytes) {
    std::u32string out;
    std::size_t bytes = 0, pos = 0;
    while (pos < utf8.size() && bytes <= budget) {
        char32_t c = next_scalar(utf8, pos);
        if (c == '\r') {
            if (pos < utf8.size() && utf8[pos] == '\n') continue;
            c = '\n';
        }
        if (c == '\n' || c == '\t') c = multiline ? c : U' ';
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
        out.push_back(c);
        bytes += utf8_length(c);
    }
    return out;
}

// The first piece that ends past an index (the one holding it; the count
// of pieces at the text's end).
bool on_boundary(const std::vector<std::size_t>& bounds, std::size_t index) {
    return std::binary_search(bounds.begin(), bounds.end(), index);
}

}  // namespace

std::size_t word_jump(const std::u32string& text, std::size_t index, bool right) {
    return platform::text::word_jump(text, index, right);
}

CharRange word_at(const std::u32string& text, std::size_t index) {
    const std::size_t i = std::min(index, text.size());
    const std::vector<WordPiece> pieces = word_pieces(text);
    // On a boundary the word to the right counts, else the one to the left.
    std::size_t p = word_piece_at(pieces, i);
    if ((p >= pieces.size() || !pieces[p].word) && i > 0 && pieces[word_piece_at(pieces, i - 1)].word)
        p = word_piece_at(pieces, i - 1);
    if (p >= pieces.size() || !pieces[p].word) return CharRange::at(index);
    return {pieces[p].end, pieces[p].begin};
}

std::size_t cluster_step(const std::u32string& text, std::size_t index, bool right) {
    return platform::text::cluster_step(text, index, right);
}

std::size_t backspace_from(const std::u32string& text, std::size_t index) {
    return platform::text::backspace_from(text, index);
}

std::optional<TextEditState> TextEditState::load(const Context& ctx, Id id) {
    return ctx.memory().data.get_temp<TextEditState>(id);
}

void TextEditState::store(Context& ctx, Id id) const { ctx.data().insert_temp<TextEditState>(id, *this); }

namespace {

// The frame's edit of one field: the text as characters, the cursor, and the
// layout of what is shown, made anew after each change.
class Editor {
public:
    Editor(Context& ctx, TextEditState& state, std::u32string text, bool multiline, bool password,
           const FontRequest& font, double wrap_width, std::size_t max_chars)
        : ctx_(ctx), st_(state), text_(std::move(text)), multiline_(multiline), password_(password), font_(font),
          wrap_width_(wrap_width), max_chars_(max_chars) {
        st_.cursor.primary = std::min(st_.cursor.primary, text_.size());
        st_.cursor.secondary = std::min(st_.cursor.secondary, text_.size());
    }

    const std::u32string& text() const { return text_; }
    bool changed() const { return changed_; }
    TextEditState& state() { return st_; }

    const TextLayout& layout() {
        if (!layout_) {
            const std::u32string shown = password_ ? std::u32string(text_.size(), kPasswordDot) : text_;
            shown_ = utf32_to_utf8(shown);
            offsets_ = byte_offsets(shown);
            LayoutOptions lay;
            if (multiline_) {
                lay.wrap = true;
                lay.max_width = std::max(1.0, wrap_width_);
            }
            layout_ = ctx_.layout_text(shown_, font_, lay);
        }
        return *layout_;
    }
    const std::string& shown() {
        layout();
        return shown_;
    }
    const std::vector<std::size_t>& offsets() {
        layout();
        return offsets_;
    }
    // The cluster boundaries of the text, found once per change.
    const std::vector<std::size_t>& bounds() {
        if (!bounds_) bounds_ = grapheme_boundaries(text_);
        return *bounds_;
    }
    std::size_t step(std::size_t index, bool right) { return step_in(bounds(), index, right); }
    bool on_cluster_boundary(std::size_t index) { return on_boundary(bounds(), index); }
    std::size_t backspace_start_at(std::size_t index) { return backspace_in(text_, bounds(), index); }
    // The cluster boundary nearest to a point: the caret never stands
    // between a letter and its marks, nor inside an emoji.
    std::size_t char_at(Point p) {
        const std::size_t i = char_of_byte(offsets(), layout().index_at(p));
        if (on_cluster_boundary(i)) return i;
        const std::size_t lo = step(i, false), hi = step(i, true);
        return std::abs(point_of(hi).x - p.x) < std::abs(point_of(lo).x - p.x) ? hi : lo;
    }
    Point point_of(std::size_t index) { return layout().point_of(offsets()[std::min(index, text_.size())]); }
    std::size_t line_of(std::size_t index) {
        const auto& lines = layout().lines();
        const std::size_t byte = offsets()[std::min(index, text_.size())];
        std::size_t l = 0;
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (lines[i].begin <= byte) l = i;
        return l;
    }

    void move_to(std::size_t index, bool extend) {
        st_.cursor.primary = std::min(index, text_.size());
        if (!extend) st_.cursor.secondary = st_.cursor.primary;
        st_.last_edit = kEditNone;
    }

    // Replaces the selection with `insert`, one undo step per kind of edit
    // (a run of typed characters is one step, broken at spaces).
    void replace(std::u32string insert, int kind) {
        const std::size_t lo = st_.cursor.min(), hi = st_.cursor.max();
        if (insert.empty() && lo == hi) return;
        std::size_t bytes = 0;
        for (char32_t c : text_) bytes += utf8_length(c);
        for (std::size_t i = lo; i < hi; ++i) bytes -= utf8_length(text_[i]);
        // The field's own bound in characters, after the text's other ones.
        const std::size_t room = text_.size() - (hi - lo) < max_chars_ ? max_chars_ - (text_.size() - (hi - lo)) : 0;
        std::size_t keep = 0;
        for (; keep < insert.size() && keep < room && bytes + utf8_length(insert[keep]) <= kMaxTextBytes; ++keep)
            bytes += utf8_length(insert[keep]);
        // A text cut at the bound ends at a whole cluster (no half flag).
        if (keep < insert.size()) {
            const std::vector<std::size_t> cut = grapheme_boundaries(std::u32string_view(insert).substr(0, keep + 1));
            keep = *(std::upper_bound(cut.begin(), cut.end(), keep) - 1);
        }
        insert.resize(keep);
        if (insert.empty() && lo == hi) return;
        const bool group = kind == kEditType && st_.last_edit == kEditType && lo == hi && !insert.empty() &&
                           insert.front() != U' ' && insert.front() != U'\n';
        if (!group) push_undo();
        st_.redo.clear();
        st_.last_edit = kind;
        text_.replace(lo, hi - lo, insert);
        st_.cursor = CharRange::at(lo + insert.size());
        dirty();
    }

    void undo(bool redo) {
        auto& from = redo ? st_.redo : st_.undo;
        auto& to = redo ? st_.undo : st_.redo;
        if (from.empty()) return;
        to.push_back({text_, st_.cursor});
        text_ = std::move(from.back().text);
        st_.cursor = from.back().cursor;
        from.pop_back();
        st_.last_edit = kEditNone;
        dirty();
    }

    std::u32string selected() const {
        return text_.substr(st_.cursor.min(), st_.cursor.max() - st_.cursor.min());
    }

private:
    void push_undo() {
        st_.undo.push_back({text_, st_.cursor});
        if (st_.undo.size() > kMaxUndoSteps) st_.undo.erase(st_.undo.begin());
    }
    void dirty() {
        changed_ = true;
        layout_.reset();
        bounds_.reset();
    }

    Context& ctx_;
    TextEditState& st_;
    std::u32string text_;
    bool multiline_;
    bool password_;
    FontRequest font_;
    double wrap_width_;
    std::size_t max_chars_;
    bool changed_ = false;
    std::shared_ptr<const TextLayout> layout_;
    std::string shown_;
    std::vector<std::size_t> offsets_;
    std::optional<std::vector<std::size_t>> bounds_;
};

bool command_held(const Modifiers& m) { return m.command || m.ctrl || m.mac_cmd; }

// Handles one key press on the focused field; false when the key ends editing.
bool handle_key(Context& ctx, Editor& ed, const KeyEvent& k, bool multiline, bool password, bool editable,
                bool lock_focus) {
    TextEditState& st = ed.state();
    const Modifiers& m = k.modifiers;
    const bool cmd = command_held(m);
    const std::size_t n = ed.text().size();
    const CharRange cur = st.cursor;
    const bool vertical = k.key == Key::ArrowUp || k.key == Key::ArrowDown;
    if (!vertical) st.desired_x.reset();

    const auto copy = [&] {
        if (password || cur.empty()) return;
        ctx.copy_text(utf32_to_utf8(ed.selected()));
    };
    switch (k.key) {
        case Key::A:
            if (cmd) {
                st.cursor = {n, 0};
                st.last_edit = kEditNone;
            }
            return true;
        case Key::C:
            if (cmd) copy();
            return true;
        case Key::Copy:
            copy();
            return true;
        case Key::X:
        case Key::Cut:
            if (k.key == Key::Cut || cmd) {
                if (password || cur.empty()) return true;
                copy();
                if (editable) ed.replace({}, kEditDelete);
            }
            return true;
        case Key::V:
        case Key::Paste:
            if ((k.key == Key::Paste || cmd) && editable) {
                if (auto pasted = ctx.paste_text()) ed.replace(clean_input(*pasted, multiline), kEditOther);
            }
            return true;
        case Key::Z:
            if (cmd && editable) ed.undo(m.shift);
            return true;
        case Key::Y:
            if (cmd && editable) ed.undo(true);
            return true;
        case Key::Backspace:
        case Key::Delete: {
            if (!editable) return true;
            if (cur.empty()) {
                const bool fwd = k.key == Key::Delete;
                std::size_t other = cur.primary;
                if (cmd) other = word_jump(ed.text(), cur.primary, fwd);
                else if (fwd) other = ed.step(cur.primary, true);
                else other = ed.backspace_start_at(cur.primary);
                if (other == cur.primary) return true;
                st.cursor.secondary = other;
            }
            ed.replace({}, kEditDelete);
            return true;
        }
        case Key::ArrowLeft:
        case Key::ArrowRight: {
            // The arrows move on screen: in right-to-left text Left goes on
            // to the left, as the caret is drawn (word jumps keep stored order).
            const bool right = k.key == Key::ArrowRight;
            std::size_t to;
            if (!cur.empty() && !m.shift && !cmd) {
                // The selection's end on that side (on one row; across rows, in stored order).
                const Point lo = ed.point_of(cur.min()), hi = ed.point_of(cur.max());
                const bool max_right = lo.y != hi.y || hi.x >= lo.x;
                to = right == max_right ? cur.max() : cur.min();
            } else if (cmd) {
                to = word_jump(ed.text(), cur.primary, right);
            } else {
                // Caret by caret on screen until a cluster boundary: the
                // layout has a caret between a letter and each of its marks.
                // (At most a few carets: a cluster of thousands of marks is
                // then left by its boundary, not caret by caret.)
                to = std::min(cur.primary, n);
                for (int guard = 0; guard < 16; ++guard) {
                    const CaretStep step = ed.layout().caret_step(ed.offsets()[to], right);
                    const std::size_t from = to;
                    if (step.to) to = char_of_byte(ed.offsets(), *step.to);
                    else if (step.stored != 0) to = ed.step(to, step.stored > 0);
                    if (to == from || ed.on_cluster_boundary(to)) break;
                }
                if (!ed.on_cluster_boundary(to)) to = ed.step(to, to >= cur.primary);
            }
            ed.move_to(to, m.shift);
            return true;
        }
        case Key::Home:
        case Key::End: {
            const bool end = k.key == Key::End;
            std::size_t to = end ? n : 0;
            if (!cmd && multiline) {
                const auto& lines = ed.layout().lines();
                const std::size_t l = ed.line_of(cur.primary);
                std::size_t byte = end ? lines[l].end : lines[l].begin;
                // A wrapped row ends before the space it broke at (after it
                // the cursor would show on the next row).
                if (end && l + 1 < lines.size() && byte > lines[l].begin && ed.shown()[byte - 1] == ' ') --byte;
                to = char_of_byte(ed.offsets(), byte);
            }
            ed.move_to(to, m.shift);
            return true;
        }
        case Key::ArrowUp:
        case Key::ArrowDown: {
            const bool down = k.key == Key::ArrowDown;
            if (!multiline) {
                ed.move_to(down ? n : 0, m.shift);
                return true;
            }
            const auto& lines = ed.layout().lines();
            const std::size_t l = ed.line_of(cur.primary);
            const Point at = ed.point_of(cur.primary);
            const double x = st.desired_x.value_or(at.x);
            std::size_t to;
            if (!down && l == 0) to = 0;
            else if (down && l + 1 >= lines.size()) to = n;
            else {
                const TextLine& target = lines[down ? l + 1 : l - 1];
                to = ed.char_at({x, target.top + target.height / 2});
            }
            ed.move_to(to, m.shift);
            st.desired_x = x;
            return true;
        }
        case Key::Enter:
            if (!multiline) return false;
            if (editable) ed.replace(U"\n", kEditOther);
            return true;
        case Key::Tab:
            if (multiline && lock_focus && editable && !cmd) ed.replace(U"\t", kEditOther);
            return true;
        default:
            return true;
    }
}

}  // namespace

TextEditOutput TextEdit::show(Ui& ui) {
    Context& ctx = ui.ctx();
    const Visuals& v = ui.visuals();
    const FontRequest font = font_.value_or(ui.style().font(TextStyle::Body));
    const Point pad{4, 2};
    const Id id = id_.value_or(ui.take_auto_id());
    const auto probe = ctx.layout_text(" ", font);
    const double row_h = probe->size().height;
    const double width = width_.value_or(ui.spacing().text_edit_width);
    const double inner_w = std::max(0.0, width - 2 * pad.x);

    TextEditState& st = ctx.data().get_temp_mut_or<TextEditState>(id, TextEditState{});
    if (set_cursor_) st.cursor = *set_cursor_;
    Editor ed(ctx, st, utf8_to_utf32(*text_), multiline_, password_, font, inner_w, max_chars_);

    // The size: one row, or as many rows as asked and the text needs.
    const double text_h = multiline_ ? std::max(rows_ * row_h, ed.layout().size().height) : row_h;
    const Size size{width, std::max(text_h + 2 * pad.y, ui.spacing().interact_size_y)};
    const Rect frame = ui.allocate_space(size);
    const Rect rect{frame.x, frame.y, size.width, size.height};
    Response r = ui.interact(rect, id, Sense::click_and_drag().without_keys());
    const Rect inner{rect.x + pad.x, rect.y + pad.y, inner_w, std::max(0.0, rect.height - 2 * pad.y)};
    const double top = multiline_ ? inner.y : rect.y + (rect.height - row_h) / 2;
    const auto origin = [&] { return Point{inner.x - st.scroll_x, top}; };
    const bool editable = interactive_ && ui.is_enabled();

    // The pointer: a press puts the cursor (Shift extends the selection),
    // dragging selects, a double click selects a word.
    const InputState& in = ui.input();
    const bool pressed_here = in.any_pressed() && (r.is_pointer_button_down_on() || r.clicked_by(PointerButton::Primary));
    if (pressed_here && in.presses().front().button == PointerButton::Primary) {
        const PointerButtonEvent& press = in.presses().front();
        const Point o = origin();
        ed.move_to(ed.char_at({press.pos.x - o.x, press.pos.y - o.y}), press.modifiers.shift);
        st.desired_x.reset();
    } else if (const auto pos = r.interact_pointer_pos(); pos && r.dragged()) {
        const Point o = origin();
        ed.move_to(ed.char_at({pos->x - o.x, pos->y - o.y}), true);
        st.desired_x.reset();
    }
    if (r.double_clicked())
        if (const auto pos = ui.input().hover_pos()) {
            const Point o = origin();
            st.cursor = word_at(ed.text(), ed.char_at({pos->x - o.x, pos->y - o.y}));
        }
    if (r.hovered()) ctx.set_cursor_icon(CursorIcon::Text);
    // A single-line field the keys walk onto (Tab) selects its whole text, as
    // a dialog's fields do: what is typed then replaces it, and Backspace
    // clears it. A press or an asked-for cursor places the cursor instead.
    if (!multiline_ && r.gained_focus_ && ctx.focus_visible() && !pressed_here && !set_cursor_) {
        st.cursor = {ed.text().size(), 0};
        st.desired_x.reset();
    }

    // The keyboard, while focused: typed text and keys in the order they came.
    if (r.has_focus_) {
        for (const Event& e : ui.input().events()) {
            if (const auto* c = std::get_if<CompositionEvent>(&e)) {
                if (editable && !password_) {
                    st.preedit = c->text;
                    st.preedit_cursor = c->cursor;
                }
            } else if (const auto* t = std::get_if<TextEvent>(&e)) {
                st.preedit.clear();  // committed (or given up) with the typed text
                if (editable) {
                    std::u32string typed = clean_input(t->text, multiline_);
                    if (!typed.empty()) ed.replace(std::move(typed), kEditType);
                }
            } else if (const auto* k = std::get_if<KeyEvent>(&e); k && k->pressed) {
                if (!handle_key(ctx, ed, *k, multiline_, password_, editable, lock_focus_)) {
                    // Enter ends a single-line edit.
                    ctx.memory().surrender_focus(id);
                    ctx.note_field_left_by_enter(r.layer, id);
                    r.has_focus_ = false;
                    r.lost_focus_ = true;
                    break;
                }
            }
        }
    }
    if (r.has_focus_ && lock_focus_) ctx.memory().focus_lock = id;
    else if (ctx.memory().focus_lock == id) ctx.memory().focus_lock.reset();

    if (ed.changed()) {
        *text_ = utf32_to_utf8(ed.text());
        r.changed_ = true;
    }
    if (!r.has_focus_ || !editable) st.preedit.clear();

    // While an input method composes, the field shows its text in place of
    // the selection, with the caret where the input method puts it.
    const std::u32string preedit = utf8_to_utf32(st.preedit);
    const std::size_t pre_lo = std::min(st.cursor.min(), ed.text().size());
    TextEditState view_state;
    std::optional<Editor> composed;
    if (!preedit.empty()) {
        std::u32string text = ed.text();
        text.replace(pre_lo, std::min(st.cursor.max(), text.size()) - pre_lo, preedit);
        view_state.cursor = CharRange::at(pre_lo + std::min(st.preedit_cursor, preedit.size()));
        composed.emplace(ctx, view_state, std::move(text), multiline_, false, font, inner_w, max_chars_);
    }
    Editor& shown_ed = composed ? *composed : ed;
    const CharRange caret = composed ? view_state.cursor : st.cursor;

    // A single line scrolls to keep the cursor in view.
    const TextLayout& layout = shown_ed.layout();
    if (!multiline_) {
        const double cx = shown_ed.point_of(caret.primary).x;
        if (layout.size().width <= inner.width) st.scroll_x = 0;
        else if (cx - st.scroll_x > inner.width - 1) st.scroll_x = cx - inner.width + 1;
        else if (cx < st.scroll_x) st.scroll_x = cx;
        st.scroll_x = std::clamp(st.scroll_x, 0.0, std::max(0.0, layout.size().width - inner.width + 1));
    }

    // Painting.
    const Painter p = ui.painter();
    if (frame_) {
        p.rect_filled(rect, v.inactive.rounding, v.extreme_bg_color);
        p.rect_stroke(rect, v.inactive.rounding, r.has_focus_ ? v.selection_stroke : v.noninteractive.bg_stroke);
    }
    const Painter clip = p.with_clip_rect(intersect(inner.inflated(1), ui.clip_rect()));
    const Point o = origin();
    const auto& lines = layout.lines();
    const auto& offsets = shown_ed.offsets();
    const auto line_x = [](const TextLine& line, std::size_t byte) {
        std::size_t s = 0;
        while (s + 1 < line.stops.size() && line.stops[s + 1] <= byte) ++s;
        return line.stop_x.empty() ? line.x : line.stop_x[s];
    };
    // The selection, behind the text, while focused.
    if (r.has_focus_ && !st.cursor.empty() && !composed) {
        const std::size_t b0 = offsets[st.cursor.min()], b1 = offsets[st.cursor.max()];
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const TextLine& line = lines[l];
            const std::size_t next = l + 1 < lines.size() ? lines[l + 1].begin : shown_ed.shown().size() + 1;
            if (b1 <= line.begin || b0 >= next) continue;
            const double x0 = line_x(line, std::max(b0, line.begin));
            double x1 = line_x(line, std::min(b1, line.end));
            if (b1 > line.end && l + 1 < lines.size()) x1 += row_h / 4;  // the line break is selected too
            if (x1 > x0) clip.rect_filled({o.x + x0, o.y + line.top, x1 - x0, line.height}, 0, v.selection_bg);
        }
    }
    const Color base = color_.value_or(v.text_color());
    const std::string& shown = shown_ed.shown();
    if (shown.empty() && !hint_.empty()) {
        Color weak = base;
        weak.a *= 0.45f;
        clip.add(TextShape{hint_, font, {}, o, weak, 0, std::nullopt});
    }
    // The text, line by line, cut where the colourer's spans begin and end.
    std::vector<TextSpan> spans;
    if (colorer_ && !password_ && !composed) spans = colorer_(*text_);
    std::sort(spans.begin(), spans.end(), [](const TextSpan& a, const TextSpan& b) { return a.begin < b.begin; });
    for (const TextLine& line : lines) {
        std::size_t at = line.begin;
        std::size_t s = 0;
        while (at < line.end) {
            while (s < spans.size() && spans[s].end <= at) ++s;
            std::size_t to = line.end;
            Color color = base;
            if (s < spans.size() && spans[s].begin <= at) {
                to = std::min(to, spans[s].end);
                color = spans[s].color;
            } else if (s < spans.size()) {
                to = std::min(to, spans[s].begin);
            }
            // Spans end on character boundaries of the shown text.
            to = offsets[char_of_byte(offsets, to)];
            if (to <= at) to = line.end;
            std::string run_text = shown.substr(at, to - at);
            while (!run_text.empty() && (run_text.back() == '\n' || run_text.back() == '\r')) run_text.pop_back();
            if (!run_text.empty()) {
                const auto seg = ctx.layout_text(run_text, font);
                const double dy = seg->lines().empty() ? 0 : line.baseline - line.top - seg->lines().front().baseline;
                clip.add(TextShape{run_text, font, {}, {o.x + line_x(line, at), o.y + line.top + dy}, color, 0,
                                   std::nullopt});
            }
            at = to;
        }
    }
    // The composed text is underlined, row by row.
    if (composed) {
        const std::size_t b0 = offsets[pre_lo], b1 = offsets[pre_lo + preedit.size()];
        for (const TextLine& line : lines) {
            if (b1 <= line.begin || b0 >= line.end) continue;
            const double x0 = line_x(line, std::max(b0, line.begin)), x1 = line_x(line, std::min(b1, line.end));
            const double y = std::round(o.y + line.baseline) + 1.5;
            if (x1 > x0) clip.line_segment({o.x + x0, y}, {o.x + x1, y}, {1, base});
        }
    }
    // The cursor: a thin line at its character boundary, blinking while the
    // window has the focus (hidden while it has not).
    if (r.has_focus_ && editable) {
        const double now = ui.input().time();
        if (r.gained_focus_ || !(st.blink_cursor == caret) || ed.changed() || now < st.blink_since) {
            st.blink_since = now;
            st.blink_cursor = caret;
        }
        {
            const Point c = shown_ed.point_of(caret.primary);
            const double h = lines.empty() ? row_h : lines[shown_ed.line_of(caret.primary)].height;
            ctx.set_text_cursor({o.x + c.x, o.y + c.y, 1, h});
        }
        const double phase = (now - st.blink_since) / kCaretBlinkSeconds;
        const bool on = static_cast<long long>(std::floor(phase)) % 2 == 0;
        if (ui.input().focused()) {
            ctx.request_repaint_after((std::floor(phase) + 1 - phase) * kCaretBlinkSeconds);
            if (on) {
                const Point c = shown_ed.point_of(caret.primary);
                const double h = lines.empty() ? row_h : lines[shown_ed.line_of(caret.primary)].height;
                const double x = std::round(o.x + c.x) + 0.5;
                clip.line_segment({x, o.y + c.y}, {x, o.y + c.y + h}, {1, base});
            }
        }
    }

    WidgetInfo info(WidgetType::TextEdit, name_.value_or(hint_), ui.is_enabled());
    info.value = password_ ? shown : *text_;
    r.widget_info(std::move(info));

    TextEditOutput out;
    out.response = r;
    if (r.has_focus_) out.cursor = st.cursor;
    out.text_changed = ed.changed();
    out.text_rect = inner;
    return out;
}

bool text_edit_has_focus(const Context& ctx, std::initializer_list<Id> except) {
    const std::optional<Id> now = ctx.memory().focused, before = ctx.focus_at_frame_start();
    for (const WidgetRecord& w : ctx.previous_widgets())
        if (w.info && w.info->type == WidgetType::TextEdit && (w.id == now || w.id == before) &&
            std::find(except.begin(), except.end(), w.id) == except.end())
            return true;
    return false;
}

std::optional<std::string> committed_text_field(Ui& ui, Id id, const std::string& value,
                                                std::optional<double> width, const std::string& name) {
    struct Draft {
        std::string text;
    };
    const Id draft_id = id.with("draft");
    std::string text = ui.ctx().data().get_temp<Draft>(draft_id).value_or(Draft{value}).text;
    const bool escape = ui.input().key_pressed(Key::Escape);
    TextEdit edit = TextEdit::singleline(text).id(id);
    if (width) edit.desired_width(*width);
    if (!name.empty()) edit.name(name);
    const Response r = edit.show(ui).response;
    if (r.lost_focus()) {
        ui.ctx().data().remove<Draft>(draft_id);
        if (escape) return std::nullopt;
        return text;
    }
    if (r.has_focus()) ui.ctx().data().insert_temp(draft_id, Draft{text});
    return std::nullopt;
}

}  // namespace kg::toolkit
