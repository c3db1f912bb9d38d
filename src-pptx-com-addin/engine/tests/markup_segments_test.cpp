// Break segments of a text and the size of a wrapped text block.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/markup/break_segments.h"

namespace kg::chart {
namespace {

std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> out;
    // Segments are byte offsets into the UTF-8 text, not character counts, so they can be cut out
    // with `substr` directly.
    for (const BreakSegment& s : split_break_segments(text)) out.emplace_back(text.substr(s.start, s.length));
    return out;
}

TEST(BreakSegments, SpacesAndHyphens) {
    using P = std::vector<std::string>;
    struct Case { const char* text; P pieces; };
    // White space and hyphens stay with the piece before the break, so the pieces joined together
    // give the text back. Empty text still yields one empty piece. A leading hyphen breaks before
    // a digit but not before a letter.
    const Case cases[] = {
        {"", {""}},
        {"a b", {"a ", "b"}},
        {"a  b", {"a  ", "b"}},
        {"a \u00A0b", {"a \u00A0b"}},  // a space before a no-break space does not break
        {"well-known", {"well-", "known"}},
        {"x - y", {"x ", "- ", "y"}},
        {"-5", {"-", "5"}},
        {"-x", {"-x"}},
        {"a ", {"a "}},
        {"a-", {"a-"}},
        {"\u00E9-x", {"\u00E9-", "x"}},
        {"a\u3000b", {"a\u3000b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(pieces(c.text), c.pieces) << c.text;
}

TEST(TextBlockSize, WidestLineAndLineCount) {
    // The NaN width is passed over for the widest line, yet its line still counts towards the
    // height. The width is 30 x 1.009765625.
    const double widths[] = {10, std::nan(""), 30};
    const TextBlockSize size = text_block_size(widths, 10);
    EXPECT_EQ(size.width, 30.29296875);
    EXPECT_EQ(size.line_count, 3u);
    EXPECT_EQ(size.height, 10 * (3 * 1.2) * 1.009765625);

    // No lines at all still take the height of one line.
    const TextBlockSize empty = text_block_size({}, 12);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.line_count, 1u);
    EXPECT_EQ(empty.height, 12 * 1.2 * 1.009765625);

    // The widest line is never taken below zero.
    const double negative[] = {-5};
    EXPECT_EQ(text_block_size(negative, 12).width, 0);
}

}  // namespace
}  // namespace kg::chart
