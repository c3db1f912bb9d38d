// Word wrapping, ellipsis truncation and line capping.
#include <gtest/gtest.h>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/model/text_block_options.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart::text {
namespace {

using Lines = std::vector<std::string>;

// Every character is 10 px wide; counts the calls.
struct CountingWidth {
    int calls = 0;
    WidthCallback callback() {
        return [this](std::string_view text) {
            ++calls;
            return 10.0 * static_cast<double>(decode_utf8(text).size());
        };
    }
};

TEST(TextWrapLine, SpacesWidthsAndLongWords) {
    CountingWidth w;
    const auto measure = w.callback();
    EXPECT_EQ(wrap_line_to_width("", 100, measure), Lines{""});
    EXPECT_EQ(wrap_line_to_width("  a   b  ", 30, measure), (Lines{"a b"}));
    // "ab cd" is exactly 50: it stays; at 49 it wraps.
    EXPECT_EQ(wrap_line_to_width("ab cd", 50, measure), (Lines{"ab cd"}));
    EXPECT_EQ(wrap_line_to_width("ab cd", 49.999, measure), (Lines{"ab", "cd"}));
    EXPECT_EQ(wrap_line_to_width("abcdefgh", 20, measure), (Lines{"abcdefgh"}));
    EXPECT_EQ(wrap_line_to_width("a\tb c", 30, measure), (Lines{"a\tb", "c"}));
    w.calls = 0;
    wrap_line_to_width("one two three", 1, measure);
    EXPECT_EQ(w.calls, 2);  // never the first word of a line
}

TEST(TextTruncate, EllipsisRules) {
    struct Case { const char* text; std::size_t n; const char* out; };
    const Case cases[] = {
        {"Sales, 2024", 6, "Sales\u2026"},
        {" , ", 3, "\u2026"},
        {"abc", 0, "\u2026"},
        {"ab \u2014 cd", 4, "ab\u2026"},
        {" ab", 3, " ab\u2026"},
        {"abc", 9, "abc\u2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(truncate_with_ellipsis(decode_utf8(c.text), c.n), c.out) << c.text;
}

TEST(TextCapLines, ShortensUntilTheCapFits) {
    CountingWidth w;
    const auto measure = w.callback();
    // Two pieces, each one line: two lines.
    EXPECT_EQ(count_wrapped_lines("ab\ncd", 100, measure), 2u);
    EXPECT_EQ(count_wrapped_lines("ab cd ef", 50, measure), 2u);
    EXPECT_EQ(cap_text_lines("ab\ncd", 2, 100, measure), "ab\ncd");
    // Capped to one line: the line feed itself goes.
    EXPECT_EQ(cap_text_lines("ab\ncd", 1, 100, measure), "ab\u2026");
    // "abc def ghi" at 70 px wraps to two lines; the longest one-line form.
    EXPECT_EQ(cap_text_lines("abc def ghi", 1, 70, measure), "abc de\u2026");
    // No cap.
    EXPECT_EQ(cap_text_lines("ab\ncd", 0, 100, measure), "ab\ncd");
    // A block's cap counts only as a whole non-negative JSON integer: 0, a
    // fraction-typed number, a string, a negative number or none give no cap.
    for (const Json& cap : {Json(0), Json(2.0), Json("1"), Json(-1), Json()})
        EXPECT_EQ(read_text_block_options(Json{{"maxLines", cap}}).max_lines, 0u) << cap;
    EXPECT_EQ(read_text_block_options(Json{{"maxLines", 3}}).max_lines, 3u);
    EXPECT_EQ(cap_text_lines("ab\ncd", 1, 0, measure), "ab\ncd");
    // Words never break, so a too-narrow width keeps the first word.
    EXPECT_EQ(cap_text_lines("ab cd", 1, 5, measure), "ab\u2026");
}

TEST(TextWrapToWidth, LineBudget) {
    CountingWidth w;
    const auto measure = w.callback();
    // "alpha beta" is 100 px, all three words 160.
    EXPECT_EQ(wrap_text_to_width("alpha beta gamma", 120, 3, measure), (Lines{"alpha beta", "gamma"}));
    EXPECT_EQ(wrap_text_to_width("alpha beta gamma", 120, 1, measure), (Lines{"alpha beta gamma"}));
    EXPECT_EQ(wrap_text_to_width("   ", 120, 3, measure), (Lines{""}));
    EXPECT_EQ(wrap_text_to_width("a  b", 120, 3, measure), (Lines{"a b"}));
    EXPECT_EQ(wrap_text_to_width("a\u3000b", 10, 3, measure), (Lines{"a", "b"}));
}

}  // namespace
}  // namespace kg::chart::text
