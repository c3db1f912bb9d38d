// A text's lines at a width, measured by the caller (a text in several
// fonts measures each font's part): hard breaks at line feeds, breaks after
// spaces (a line's trailing spaces take no room and are left out), a word
// too wide for a line cut after the last character that fits (one at
// least). Lines are byte ranges of the text at character boundaries.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace kg {

struct LineRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    friend bool operator==(const LineRange&, const LineRange&) = default;
};

// `width(begin, end)` is the advance of those bytes of the text drawn as one
// line. At most `max_lines` lines are given.
std::vector<LineRange> wrap_line_ranges(std::string_view text, double max_width,
                                        const std::function<double(std::size_t, std::size_t)>& width,
                                        std::size_t max_lines);

// Of pieces of a text in turn (runs of several fonts, each with its `text`),
// the parts that lie within bytes [begin, end) of their joined text: the
// pieces cut there, each with its own text cut, the rest of it kept.
template <class Piece>
std::vector<Piece> pieces_within(const std::vector<Piece>& pieces, std::size_t begin, std::size_t end) {
    std::vector<Piece> out;
    std::size_t start = 0;
    for (const Piece& piece : pieces) {
        const std::size_t size = piece.text.size();
        const std::size_t b = begin > start ? begin : start, e = end < start + size ? end : start + size;
        if (b < e) {
            Piece part = piece;
            part.text = piece.text.substr(b - start, e - b);
            out.push_back(std::move(part));
        }
        start += size;
    }
    return out;
}

}  // namespace kg
