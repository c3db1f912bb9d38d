/*
 * Lines are filled greedily: a segment joins the current line if the result fits, otherwise that
 * line is emitted and the segment starts the next. A line still too wide is cut between
 * characters, and its remainder goes on taking segments. Each candidate is measured whole, not
 * summed from its parts, so effects between neighbouring characters count.
 */
#include "src-pptx-com-addin/text/wrap_lines.h"

#include "src-pptx-com-addin/engine/markup/break_segments.h"
#include "base/try.h"
#include "base/unicode_text.h"

namespace kg::addin::text {

namespace {

// Steps by whole characters, so a multi-byte one is never split; text of white space alone gives
// an empty view.
std::string_view trim_trailing_space(std::string_view text) {
    std::size_t keep = 0;  // just past the last character that is not white space
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = kg::next_scalar(text, pos);
        if (!kg::is_unicode_white_space(c)) keep = pos;
    }
    return text.substr(0, keep);
}

// Byte offsets just past each character.
std::vector<std::size_t> char_ends(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t pos = 0; pos < text.size();) {
        kg::next_scalar(text, pos);
        ends.push_back(pos);
    }
    return ends;
}

}  // namespace

MeasureResult<std::vector<std::string>> wrap_text_lines(std::string_view text, double limit, const WidthOf& width) {
    auto fits = [&](std::string_view candidate) -> MeasureResult<bool> {
        KG_TRY_ASSIGN(auto w, width(candidate));
        // The small tolerance lets a text exactly as wide as the limit fit despite rounding in the
        // sums.
        return w <= limit + 0.000001;
    };

    std::vector<std::string> lines;
    for (std::string_view paragraph : kg::split_at(text, '\n')) {
        std::string current;
        for (const chart::BreakSegment& seg : chart::split_break_segments(paragraph)) {
            const std::string_view segment = paragraph.substr(seg.start, seg.length);
            if (current.empty()) {
                current = std::string(segment);
            } else {
                std::string candidate = current + std::string(segment);
                // Trailing spaces are left out of the measuring but stay in the candidate, so they
                // separate it from the next word and never force a break themselves.
                KG_TRY_ASSIGN(auto ok, fits(trim_trailing_space(candidate)));
                if (ok) {
                    current = std::move(candidate);
                } else {
                    lines.emplace_back(trim_trailing_space(current));
                    current = std::string(segment);
                }
            }
            // Cut a line that is too wide into the longest pieces that fit.
            for (;;) {
                const std::string_view trimmed = trim_trailing_space(current);
                if (trimmed.empty()) break;
                KG_TRY_ASSIGN(auto ok, fits(trimmed));
                if (ok) break;
                // Prefixes of the line without its trailing spaces.
                const std::vector<std::size_t> ends = char_ends(trimmed);
                std::size_t cut = 0;  // characters in the emitted piece
                // Starting at two characters leaves at least one in every piece, so each cut
                // shortens the line and the loop ends. With characters 5 wide and a limit of 13,
                // "aaaaa" fails at n = 3, so cut is 2 and the pieces are "aa", "aa", "a".
                for (std::size_t n = 2; n <= ends.size(); ++n) {
                    KG_TRY_ASSIGN(auto prefix_ok, fits(trimmed.substr(0, ends[n - 1])));
                    if (!prefix_ok) {
                        cut = n - 1;
                        break;
                    }
                }
                // A lone character that is too wide also leaves here, before `cut - 1` could wrap
                // around.
                if (cut == 0) break;  // every prefix fits: the line stays
                lines.push_back(current.substr(0, ends[cut - 1]));
                // The offsets hold for `current` too, because the trimmed view is its prefix; the
                // remainder keeps its trailing spaces.
                current = current.substr(ends[cut - 1]);
            }
        }
        // Runs for a paragraph without segments as well, which gives the empty line.
        lines.emplace_back(trim_trailing_space(current));
    }
    return lines;
}

}  // namespace kg::addin::text
