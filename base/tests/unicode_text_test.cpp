// Split at a separator byte, replace every occurrence; ASCII case and white space.
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/ascii_text.h"
#include "base/unicode_text.h"

namespace kg {
namespace {

TEST(UtilSplitAt, KeepsEmptyPieces) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(split_at("a,b", ','), (Pieces{"a", "b"}));
    EXPECT_EQ(split_at("a,,b,", ','), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(split_at("", ','), (Pieces{""}));
    EXPECT_EQ(split_at("abc", ','), (Pieces{"abc"}));
}

TEST(UtilReplaceAll, EveryOccurrenceFromTheLeftOnce) {
    struct Case {
        std::string_view text, what, with, result;
    };
    for (const Case& c : {
             Case{"a-b-c", "-", "+", "a+b+c"},
             Case{"aaa", "aa", "b", "ba"},              // the search goes on after an occurrence
             Case{"a.b", ".", "..", "a..b"},            // a replacement holding the text is not searched again
             Case{"x&y", "&", "&amp;", "x&amp;y"},
             Case{"abab", "ab", "", ""},
             Case{"abc", "", "-", "abc"},                // an empty search text: nothing to replace, no endless loop
             Case{"", "a", "b", ""},
             Case{"Dd", "d", "x", "Dx"},                 // exact bytes, not case-blind
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(replace_all(c.text, c.what, c.with), c.result);
    }
}

TEST(UtilAsciiCase, MapsOnlyAsciiLetters) {
    EXPECT_EQ(ascii_upper("now(\xC3\xA4z@[`{"), "NOW(\xC3\xA4Z@[`{");
    EXPECT_EQ(ascii_lower("NOW(\xC3\x84Z@[`{"), "now(\xC3\x84z@[`{");
    EXPECT_TRUE(ascii_iequals("#N/a", "#n/A"));
    EXPECT_FALSE(ascii_iequals("@", "`"));
    EXPECT_FALSE(ascii_iequals("ab", "abc"));
}

TEST(UtilAsciiCase, CodeUnitsOfEveryWidth) {
    // The letters' neighbours (@ [ ` {) and bytes above 127 stay.
    for (const char c : std::string_view("@[`{\xC4\xE4"))
        EXPECT_EQ(ascii_lower(c), c) << int(c);
    EXPECT_EQ(ascii_lower('Q'), 'q');
    EXPECT_EQ(ascii_upper('q'), 'Q');
    EXPECT_EQ(ascii_lower(u'Z'), u'z');
    EXPECT_EQ(ascii_lower(u'\u00C4'), u'\u00C4');
    EXPECT_EQ(ascii_upper(U'a'), U'A');
    EXPECT_EQ(ascii_upper(static_cast<unsigned char>(0xE4)), 0xE4);
    std::string text = "Sheet1!A1:b2";
    ascii_upper_in_place(text);
    EXPECT_EQ(text, "SHEET1!A1:B2");
    ascii_lower_in_place(text);
    EXPECT_EQ(text, "sheet1!a1:b2");
}

TEST(UtilAsciiCase, StartsAndEndsWithoutCase) {
    EXPECT_TRUE(ascii_istarts_with("General;@", "GENERAL"));
    EXPECT_TRUE(ascii_iends_with("Report.PDF", ".pdf"));
    EXPECT_TRUE(ascii_iends_with("x", ""));
    EXPECT_FALSE(ascii_iends_with("pdf", ".pdf"));
    EXPECT_FALSE(ascii_istarts_with("<TABLE", "<tablex"));
    // Bytes above 127 are kept as they are: \xC4 is no \xE4.
    EXPECT_FALSE(ascii_iends_with("Report.p\xC4" "f", ".p\xE4" "f"));
}

TEST(UtilAsciiSpace, TrimsOnlyCLocaleSpace) {
    EXPECT_EQ(trim_ascii_space(" \t\v\f\r\n a b \n"), "a b");
    EXPECT_EQ(trim_ascii_space("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");
    EXPECT_EQ(trim_ascii_space("   "), "");
}

}  // namespace
}  // namespace kg
