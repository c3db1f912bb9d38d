// Where a text may break when it is wrapped, and the size of a wrapped block.
//
//   "a b"        -> "a ", "b"          a space ends a segment
//   "a  b"       -> "a  ", "b"         a run of spaces stays with its word
//   "well-known" -> "well-", "known"   a hyphen inside a word
//   "x - y"      -> "x ", "- ", "y"    a hyphen before a space does not break
//   "-5"         -> "-", "5"           a leading minus before a digit stands alone
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kg::chart {

// A piece of a text, in bytes, always on character boundaries.
struct BreakSegment {
    std::size_t start = 0;
    std::size_t length = 0;

    friend bool operator==(const BreakSegment&, const BreakSegment&) = default;
};

// The segments in order; together they are the whole text. The empty text is
// one empty segment. Characters outside ASCII never end a segment.
std::vector<BreakSegment> split_break_segments(std::string_view text);

struct TextBlockSize {
    double width = 0;
    double height = 0;
    std::uint64_t line_count = 0;

    friend bool operator==(const TextBlockSize&, const TextBlockSize&) = default;
};

// Rendered text is 517/512 larger than it measures.
inline constexpr double kTextBlockScale = 1.009765625;

// width = widest line (NaN widths ignored, never below 0) x 517/512;
// line_count = number of lines, at least 1;
// height = font size x (line_count x 1.2) x 517/512.
TextBlockSize text_block_size(std::span<const double> line_widths, double font_size);

}  // namespace kg::chart
