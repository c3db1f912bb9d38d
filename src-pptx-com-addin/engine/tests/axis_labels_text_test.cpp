#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"

namespace kg::chart {
namespace {

// Every character 10 px wide and '.' 1 px, whatever the font.
class GridMeasurer_text : public text::TextMeasurer {
public:
    Result<double> measure(std::string_view text, const text::FontSpec&) override {
        double px = 0;
        for (char32_t c : decode_utf8(text)) px += c == U'.' ? 1 : 10;
        return px * text::kHostWidthScale * 0.75;
    }
    bool has_font(const text::FontSpec&) override { return true; }
};

using Lines = std::vector<std::string>;

Lines wrap(std::string_view text, double width, std::size_t limit = 5) {
    GridMeasurer_text measurer;
    const text::TextMetrics metrics{nullptr, nullptr, &measurer};
    return wrap_text_lines(metrics, text, width, 16, "Arial", limit);
}

std::string ellipsize(std::string_view text, double width) {
    GridMeasurer_text measurer;
    const text::TextMetrics metrics{nullptr, nullptr, &measurer};
    return ellipsize_text(metrics, text, width, 16, "Arial");
}

TEST(WrapTextLines, Cases) {
    struct Case {
        std::string text;
        double width;
        std::size_t limit;
        Lines lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 70, 5, {"aaa bbb", "ccc"}},
        {"well-known fact", 100, 5, {"well-known", "fact"}},      // the hyphen ends a piece, no space inside
        {"well-known", 60, 5, {"well-", "known"}},                // breaks after the hyphen
        {"a--b\xE2\x80\x94" "c", 30, 5, {"a--", "b\xE2\x80\x94" "c"}},  // a run of hyphens, U+2014 too
        {"abcdefgh", 30, 5, {"abc", "def", "gh"}},                // chunks as long as fit
        {"abcd\xC3\xA9" "fgh", 30, 5, {"abc", "d\xC3\xA9" "f", "gh"}},  // the same by characters, not bytes
        {"C1234", 10, 3, {"C", "1", "..."}},                      // one character a chunk
        {"abcdefghijklmnopqrstuvwxy", 70, 5, {"abcdefg", "hijklmn", "opqrstu", "vwxy"}},
        {std::string(100000, 'a'), 30, 2, {"aaa", "aa..."}},      // a very long word stops at the limit
        {"x abcdefgh", 30, 5, {"x", "abc", "def", "gh"}},
        {"one\n\ntwo", 100, 5, {"one", "", "two"}},               // an empty paragraph is an empty line
        {"  padded  \n", 100, 5, {"padded", ""}},
        {"aaa bbb ccc", 30, 2, {"aaa", "bb..."}},                 // cut at the limit: "bbb..." is 33 px
        {"aaa bbb ccc", 30, 1, {"aa..."}},
        {"aaa bbb ccc", 20, 2, {"aa", "a..."}},                   // chunks "aa" and "a"
        {"ab cd", 12, 2, {"a", "..."}},                           // "b..." is 13 px: nothing fits
        {"aaa bbb", 30, 2, {"aaa", "bbb"}},                       // exactly the limit: no ellipsis
        {"p\nq\nr", 30, 2, {"p", "q..."}},                        // stopped before a paragraph
        {"aaa bbb", 30, 0, {"aaa bbb"}},                          // no limit: one line
        {"", 30, 5, {""}},
        {"aaa bbb", 0, 5, {"aaa bbb"}},
        {"a\xC2\xA0" "b", 10, 5, {"a", "b"}},                     // NBSP is white space
    };
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width, c.limit), c.lines) << c.text << " @" << c.width;
}

// A layout keeps wrapped lines with the range of widths they hold for; the
// lines it hands back at any width, in any order of widths, are those a fresh
// wrapping gives, up to and across each break (widths land on the measured
// widths exactly).
TEST(WrapTextLines, KeptLinesMatchAFreshWrappingAtEveryWidth) {
    GridMeasurer_text measurer;
    text::TextMetrics kept{nullptr, nullptr, &measurer};
    kept.wrapped_lines = std::make_shared<text::WrappedLinesMemo>();
    const std::pair<std::string, std::size_t> texts[] = {
        {"aaa bbb ccc", 5}, {"aaa bbb ccc", 2}, {"well-known fact", 5}, {"abcdefgh", 2}, {"p\nq\nr", 2}, {"C12", 5}};
    std::vector<double> widths;
    for (double w = 0.5; w <= 130; w += 0.5) widths.push_back(w);
    for (double w = 129.75; w > 0; w -= 3.25) widths.push_back(w);
    for (const auto& [text, limit] : texts)
        for (double w : widths) EXPECT_EQ(wrap_text_lines(kept, text, w, 16, "Arial", limit), wrap(text, w, limit)) << text << " @" << w;
}

// The widest lines of a list of labels are found again only for the same
// texts, widths to the bit, size, family, limit and measuring sources; the
// last list kept is the one found.
TEST(WrapTextLines, KeptWidestLinesNeedTheSameList) {
    text::WrappedLinesMemo memo;
    const std::vector<std::string> texts{"aaa bbb", "C12"};
    const std::vector<double> widths{30, 12.5};
    int oracle = 0, measurer = 0;
    const text::WrappedLinesMemo::ListKey key{texts, widths, 16, "Arial", 2, &oracle, &measurer};
    EXPECT_FALSE(memo.find_widest(key));
    memo.store_widest(key, {30, 12});
    EXPECT_EQ(memo.find_widest(key), (std::vector<double>{30, 12}));

    const std::vector<std::string> other_texts{"aaa bbb", "C13"}, fewer_texts{"aaa bbb"};
    const std::vector<double> other_widths{30, 12.500000000000002}, zero_widths{-0.0, 12.5};
    const std::vector<double> signed_widths{0.0, 12.5};
    int elsewhere = 0;
    const text::WrappedLinesMemo::ListKey misses[] = {
        {other_texts, widths, 16, "Arial", 2, &oracle, &measurer},
        {fewer_texts, widths, 16, "Arial", 2, &oracle, &measurer},
        {texts, other_widths, 16, "Arial", 2, &oracle, &measurer},
        {texts, widths, 16.5, "Arial", 2, &oracle, &measurer},
        {texts, widths, 16, "Calibri", 2, &oracle, &measurer},
        {texts, widths, 16, "Arial", 3, &oracle, &measurer},
        {texts, widths, 16, "Arial", 2, nullptr, &measurer},
        {texts, widths, 16, "Arial", 2, &oracle, &elsewhere},
    };
    for (const text::WrappedLinesMemo::ListKey& miss : misses) EXPECT_FALSE(memo.find_widest(miss));
    // -0 and +0 are different widths to the memo.
    memo.store_widest({texts, signed_widths, 16, "Arial", 2, &oracle, &measurer}, {1, 2});
    EXPECT_FALSE(memo.find_widest({texts, zero_widths, 16, "Arial", 2, &oracle, &measurer}));
    EXPECT_FALSE(memo.find_widest(key));
}

TEST(EllipsizeText, Cases) {
    EXPECT_EQ(ellipsize("abcdef", 43), "abcd...");     // 40 + 3
    EXPECT_EQ(ellipsize("abcdef", 100), "abcdef...");  // even the whole text gets "..."
    EXPECT_EQ(ellipsize("ab  cd", 43), "ab...");       // white space before "..." goes too
    EXPECT_EQ(ellipsize("abc", 2), "...");             // narrower than "..."
    EXPECT_EQ(ellipsize("abc", 5), "...");             // no prefix fits
    EXPECT_EQ(ellipsize("", 100), "...");
    EXPECT_EQ(ellipsize("  ab", 40), "  a...");        // leading white space stays with a character
    EXPECT_EQ(ellipsize("  ab", 23), "...");           // only white space would be left
    EXPECT_EQ(ellipsize(std::string(100000, 'a') + " b", 43), "aaaa...");
    // Beyond ASCII the text is cut by characters, not bytes, and white space
    // such as NBSP before "..." goes too.
    EXPECT_EQ(ellipsize("abc\xC3\xA9" "fg", 43), "abc\xC3\xA9...");
    EXPECT_EQ(ellipsize("\xC3\xA9\xC3\xA9\xC2\xA0" "bc", 33), "\xC3\xA9\xC3\xA9...");
}

}  // namespace
}  // namespace kg::chart
