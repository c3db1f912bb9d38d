/*
 * Splits text into line ranges, paragraph by paragraph and word by word. A line grows while the
 * width from its start to the next word's end fits; otherwise it is pushed and the word is tried
 * again on a new line. A word too wide by itself is cut by binary search over its character
 * boundaries.
 */
#include "base/line_breaks.h"

namespace kg {

namespace {

// Skips UTF-8 continuation bytes (10xxxxxx): from 0 in a text starting with a two-byte character
// it gives 2.
std::size_t next_boundary(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

}  // namespace

std::vector<LineRange> wrap_line_ranges(std::string_view text, double max_width,
                                        const std::function<double(std::size_t, std::size_t)>& width,
                                        std::size_t max_lines) {
    std::vector<LineRange> lines;
    // False once the limit is reached; the callers then return at once.
    const auto push = [&](std::size_t begin, std::size_t end) {
        lines.push_back({begin, end});
        return lines.size() < max_lines;
    };
    std::size_t para = 0;
    while (lines.size() < max_lines) {
        const std::size_t para_end = std::min(text.find('\n', para), text.size());
        std::size_t line = para, line_end = para, cursor = para;
        bool has_word = false;
        while (cursor < para_end) {
            const std::size_t word_end = std::min(text.find(' ', cursor), para_end);
            std::size_t next = word_end;
            while (next < para_end && text[next] == ' ') ++next;
            if (width(line, word_end) <= max_width) {
                line_end = word_end;
                has_word = true;
                cursor = next;
            } else if (has_word) {
                // The word starts the next line; the spaces before it go.
                if (!push(line, line_end)) return lines;
                // The cursor stays on the word that did not fit, so the next round measures it
                // alone.
                line = line_end = cursor;
                has_word = false;
            } else {
                // A word alone too wide: the longest start of it that fits.
                std::vector<std::size_t> stops;
                for (std::size_t at = next_boundary(text, line); at < word_end; at = next_boundary(text, at))
                    stops.push_back(at);
                // lo counts the stops known to fit, which assumes width does not shrink as the
                // range grows. Rounding mid up keeps lo = mid advancing: with 4 stops of which 2
                // fit, mid is 2, then 3, and the cut is stops[1].
                std::size_t lo = 0, hi = stops.size();
                while (lo < hi) {
                    const std::size_t mid = lo + (hi - lo + 1) / 2;
                    if (width(line, stops[mid - 1]) <= max_width) lo = mid;
                    else hi = mid - 1;
                }
                // At least one character is taken even when too wide, or the loop would never
                // advance.
                const std::size_t cut = lo == 0 ? (stops.empty() ? word_end : stops.front()) : stops[lo - 1];
                if (cut >= word_end) {
                    line_end = word_end;
                    has_word = true;
                    cursor = next;
                    continue;
                }
                if (!push(line, cut)) return lines;
                line = line_end = cursor = cut;
            }
        }
        // An empty paragraph still gives a line: "a\n" yields {0,1} and {2,2}.
        if (!push(line, has_word ? line_end : line)) return lines;
        if (para_end >= text.size()) break;
        para = para_end + 1;
    }
    return lines;
}

}  // namespace kg
