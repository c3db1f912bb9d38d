/*
 * Places, paints and hit-tests a one-line edit field. Painting and hit-testing take the visible
 * characters from one shared range computation, so a press lands on what was drawn as long as both
 * calls get the same box, text, caret, scale and measuring function. No scroll position is stored:
 * the range is worked out anew from the caret on each call. The text is held as UTF-32 and turned
 * into UTF-8 only to be measured or drawn, so every index here counts characters, not bytes.
 */
#include "src-pptx-com-addin/ui/kit/text_field.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/utf8.h"

namespace kg::addin::kit {

namespace {

constexpr std::uint32_t kFieldWeight = 400;
// Theme slots: the field's face, its text, its border (the accent), the
// selection's shade and the selected text.
constexpr std::size_t kFieldFace = 0, kFieldText = 3, kFieldBorder = 17, kFieldSelection = 18, kFieldSelectedText = 19;

struct FieldShown {
    double text_x = 0, size = 12, inner = 0;
    std::size_t first = 0, last = 0;  // characters [first, last) are drawn
};

// An end beyond the text is cut to its length, and an empty or reversed range gives an empty
// string.
std::string field_utf8_range(const std::u32string& text, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < text.size(); ++i) kg::append_utf8(out, text[i]);
    return out;
}

// The characters shown: from the first that keeps the caret in view, as
// many as fit the field's inner width.
FieldShown field_shown_range(const KitRect& box, const toolkit::LineEdit& edit, double s, const MeasureText& measure) {
    FieldShown out;
    const double pad = grid(6, s);
    out.size = grid(12, s);
    out.text_x = box.left + pad;
    // A box narrower than its two paddings would give a negative width; zero leaves just the
    // characters that measure nothing.
    out.inner = std::max(0.0, double(box.right - box.left) - 2 * pad);
    const std::size_t n = edit.text.size(), caret = std::min(edit.cursor.primary, n);
    auto width = [&](std::size_t from, std::size_t to) {
        return measure(field_utf8_range(edit.text, from, to), out.size, kFieldWeight);
    };
    while (out.first < caret && width(out.first, caret) > out.inner) ++out.first;
    // The range grows from the caret, so the text between the first shown character and the caret
    // stays in it. With ten characters of 6 px, an inner width of 30 and the caret at 8, the start
    // moves to 3 and the end stays at 8.
    out.last = caret;
    while (out.last < n && width(out.first, out.last + 1) <= out.inner) ++out.last;
    return out;
}

}  // namespace

KitRect text_field_box(const KitRect& item, double s) {
    const float top = float(item.bottom + grid(2, s));
    return KitRect{item.left, top, float(item.left + grid(200, s)), float(top + grid(30, s))};
}

KitRect combo_field_box(const KitRect& item, double s) {
    const std::int64_t item_height = std::int64_t(item.bottom - item.top);
    const std::int64_t height = std::min<std::int64_t>(std::int64_t(grid(12, s) + grid(8, s)), item_height);
    // The integer division keeps the offset whole. At scale 1 a 27 px item gets a 20 px field with
    // 3 px above it and 4 below.
    const float top = float(item.top + double((item_height - height) / 2));
    return KitRect{item.left, top, item.right, float(top + height)};
}

DrawList paint_text_field(const KitRect& box, const toolkit::LineEdit& edit, double s, const OverlayTheme& theme,
                          const MeasureText& measure, bool caret_shown) {
    DrawList out;
    const FieldShown shown = field_shown_range(box, edit, s, measure);
    const float line = float(hairline(s));
    out.push_back(RectShape{theme[kFieldFace], box, theme[kFieldBorder], line});
    auto x_of = [&](std::size_t index) {
        // Positions scrolled out of view fall on the nearest shown end, which also keeps the range
        // passed on from running backwards.
        const std::size_t at = std::clamp(index, shown.first, shown.last);
        return float(shown.text_x + measure(field_utf8_range(edit.text, shown.first, at), shown.size, kFieldWeight));
    };
    const float y0 = float(box.top + grid(6, s)), y1 = float(box.bottom - grid(6, s));
    const float height = box.bottom - box.top;
    TextShape text;
    text.text = field_utf8_range(edit.text, shown.first, shown.last);
    text.color = theme[kFieldText];
    text.x = float(shown.text_x);
    text.y = box.top;
    text.box_height = height;
    text.size = float(shown.size);
    out.push_back(text);
    // The selection is cut to the shown characters. Its shade goes over the text already drawn, so
    // those characters are drawn again on top in their own colour; the order of the shapes
    // matters.
    const std::size_t lo = std::max(edit.cursor.min(), shown.first), hi = std::min(edit.cursor.max(), shown.last);
    if (lo < hi) {
        out.push_back(RectShape{theme[kFieldSelection], KitRect{x_of(lo), y0, x_of(hi), y1}, theme[kFieldSelection], 0});
        TextShape selected = text;
        selected.text = field_utf8_range(edit.text, lo, hi);
        selected.color = theme[kFieldSelectedText];
        selected.x = x_of(lo);
        out.push_back(std::move(selected));
    }
    if (!caret_shown) return out;
    // Rounded so that the thin caret starts on a whole pixel.
    const float caret = std::round(x_of(edit.cursor.primary));
    out.push_back(RectShape{theme[kFieldText], KitRect{caret, y0, caret + line, y1}, theme[kFieldText], 0});
    return out;
}

std::size_t text_field_index_at(const KitRect& box, const toolkit::LineEdit& edit, double x, double s,
                                const MeasureText& measure) {
    const FieldShown shown = field_shown_range(box, edit, s, measure);
    std::size_t best = shown.first;
    // Each boundary is measured as a whole prefix, as in painting, not as a sum of single widths.
    // The comparison below is strict, so a press midway between two boundaries takes the left one.
    double best_gap = std::abs(x - shown.text_x);
    for (std::size_t i = shown.first + 1; i <= shown.last; ++i) {
        const double gap = std::abs(x - (shown.text_x + measure(field_utf8_range(edit.text, shown.first, i), shown.size, kFieldWeight)));
        if (gap < best_gap) best = i, best_gap = gap;
    }
    return best;
}

}  // namespace kg::addin::kit
