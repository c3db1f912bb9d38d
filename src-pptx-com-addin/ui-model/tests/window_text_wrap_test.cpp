#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/window_text/word_wrap.h"

namespace kg::addin::ui_model {
namespace {

using Lines = std::vector<std::string>;

TEST(WindowTextWrap, LinesByWidthAndCount) {
    const struct {
        const char* text;
        std::size_t width, max_lines;
        Lines lines;
    } cases[] = {
        {"", 10, 4, {}},
        {" \t\n\u2028 ", 10, 4, {}},
        {"alpha beta", 10, 4, {"alpha beta"}},
        {"alpha  \n beta", 9, 4, {"alpha", "beta"}},
        {"abcdefghijklmnopqrstuvwxy", 10, 4, {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"ab c", 0, 9, {"a", "b", "c"}},
        {"one two three four five", 5, 4, {"one", "two", "three", "four\u2026"}},
        {"one two three four five", 5, 0, {}},
        {"\u00e9t\u00e9 \u4e2d\u6587\u5b57 caf\u00e9", 7, 4, {"\u00e9t\u00e9 \u4e2d\u6587\u5b57", "caf\u00e9"}},
        {"x\u00a0y", 3, 4, {"x y"}},
        // The settings window's rows: one space between words, the cut line
        // shortened to width - 1 before its ellipsis even at width 1.
        {"one\ntwo  three", 7, 4, {"one two", "three"}},
        {"a b c d e", 1, 4, {"a", "b", "c", "\u2026"}},
        {"one two six ten far", 3, 4, {"one", "two", "six", "te\u2026"}},
        {"ab\u2026 cd", 5, 2, {"ab\u2026", "cd"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrap_words_to_lines(c.text, c.width, c.max_lines), c.lines) << c.text << " / " << c.width;
}

TEST(ClientRowBoxes, RowsGrowWithTheirStatusLinesUpToFour) {
    const std::string line(40, 'x');  // one line of the 44
    // One line, three lines, six cut to four, and an empty status (a line).
    const auto rows = client_row_boxes({line, line + " " + line + " " + line,
                                        line + " " + line + " " + line + " " + line + " " + line + " " + line, ""},
                                       100);
    EXPECT_EQ(rows, (std::vector<ClientRowBox>{{100, 58}, {158, 90}, {248, 106}, {354, 58}}));
    EXPECT_TRUE(client_row_boxes({}, 5).empty());
}

}  // namespace
}  // namespace kg::addin::ui_model
