#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/line_breaks.h"

namespace kg {
namespace {

// The lines' texts at a width, every character one unit wide ("é" too).
std::vector<std::string> lines_of(std::string_view text, double width, std::size_t most = 100) {
    const auto units = [&](std::size_t b, std::size_t e) {
        double n = 0;
        for (std::size_t i = b; i < e; ++i) n += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        return n;
    };
    std::vector<std::string> out;
    for (const LineRange& line : wrap_line_ranges(text, width, units, most))
        out.emplace_back(text.substr(line.begin, line.end - line.begin));
    return out;
}

using Lines = std::vector<std::string>;

TEST(LineBreaks, WordsWrapAtSpacesAndLongWordsAreCut) {
    const struct {
        const char* text;
        double width;
        Lines lines;
    } cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 100, {"one two three"}},
        {"one   two", 5, {"one", "two"}},              // the spaces at the break go
        {"ab\n\ncd ef", 2, {"ab", "", "cd", "ef"}},    // hard breaks, an empty line
        {"abcdefgh ij", 3, {"abc", "def", "gh", "ij"}}, // a word alone too wide is cut
        {"ééééé", 2, {"éé", "éé", "é"}},               // at character boundaries
        {"wide", 0.5, {"w", "i", "d", "e"}},            // one character at least
        {"", 5, {""}},
        {"  lead", 10, {"  lead"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.text, c.width), c.lines) << c.text << " at " << c.width;
    EXPECT_EQ(lines_of("a b c d e", 1, 3), (Lines{"a", "b", "c"}));
}

struct Piece {
    std::string text;
    int font;
    friend bool operator==(const Piece&, const Piece&) = default;
};

// The parts of pieces within a range of their joined text, each piece's
// own fields kept.
TEST(LineBreaks, PiecesWithinARangeOfTheirJoinedText) {
    const std::vector<Piece> pieces{{"Bold", 1}, {" plain ", 2}, {"end", 3}};
    using Pieces = std::vector<Piece>;
    EXPECT_EQ(pieces_within(pieces, 0, 14), pieces);
    EXPECT_EQ(pieces_within(pieces, 2, 6), (Pieces{{"ld", 1}, {" p", 2}}));
    EXPECT_EQ(pieces_within(pieces, 11, 14), (Pieces{{"end", 3}}));
    EXPECT_EQ(pieces_within(pieces, 4, 4), Pieces{});
}

}  // namespace
}  // namespace kg
