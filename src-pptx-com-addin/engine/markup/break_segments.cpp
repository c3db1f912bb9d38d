/*
 * Splits a text into the pieces between which it may wrap, and computes the size of a block from
 * its measured line widths. The text is first decoded into characters with their byte ends, so the
 * rules can look one character back and ahead while the segments stay in bytes.
 */
#include "src-pptx-com-addin/engine/markup/break_segments.h"

#include <cmath>

#include "base/unicode_text.h"

namespace kg::chart {

namespace {

struct Char {
    std::size_t end = 0;  // byte offset just past the character
    char32_t value = 0;
};

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<BreakSegment> split_break_segments(std::string_view text) {
    std::vector<Char> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_scalar(text, pos);
        chars.push_back({pos, c});
    }
    std::vector<BreakSegment> segments;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < chars.size(); ++i) {  // the last character never ends one
        const char32_t c = chars[i].value;
        const char32_t next = chars[i + 1].value;
        bool ends = false;
        if (c == U' ') {
            // Waits for the last space of a run; a following no-break space also holds the break
            // back.
            ends = next != U' ' && next != U'\u00A0';
        } else if (c == U'-' && next != U' ') {
            // Any character but a space before the hyphen counts, so "a -b" splits into "a " and
            // "-b".
            const bool inside_word = i > 0 && chars[i - 1].value != U' ';
            ends = inside_word || is_digit(next);
        }
        if (ends) {
            segments.push_back({start, chars[i].end - start});
            start = chars[i].end;
        }
    }
    // The rest always forms a segment, which also gives the empty text its single empty one.
    segments.push_back({start, text.size() - start});
    return segments;
}

TextBlockSize text_block_size(std::span<const double> line_widths, double font_size) {
    double widest = 0;
    for (double w : line_widths)
        if (!std::isnan(w) && w > widest) widest = w;
    TextBlockSize size;
    size.line_count = line_widths.empty() ? 1 : line_widths.size();
    size.width = widest * kTextBlockScale;
    // Two lines at size 10 give 10 x 2.4 x 1.009765625 = 24.234375.
    size.height = font_size * (static_cast<double>(size.line_count) * 1.2) * kTextBlockScale;
    return size;
}

}  // namespace kg::chart
