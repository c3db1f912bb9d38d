/*
 * Exercises the wildcard matcher without any criteria or cells around it: matching a whole text,
 * searching for the first partial match from a start position, and detecting whether a text is a
 * pattern at all. Matching ignores case by lower-casing both sides, which can change the number of
 * characters.
 */
#include <gtest/gtest.h>

#include "components/functions/criteria/wildcard.h"

namespace kg::sheet {
namespace {

TEST(WildcardFullMatch, MatchesStarsQuestionMarksAndEscapes) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // A star may have to give up its first fit: in "*na" against "banana" the first "na" leaves
    // text over, so the star must grow to "bana". A tilde before an ordinary letter just yields
    // that letter.
    const Case cases[] = {
        {"a*", "Apple", true},     {"a*", "banana", false},   {"A*", "apple", true},
        {"*", "", true},           {"", "", true},            {"", "x", false},
        {"a?c", "abc", true},      {"a?c", "ac", false},      {"a?c", "abbc", false},
        {"~*", "*", true},         {"~*", "x", false},        {"~?", "?", true},
        {"~~", "~", true},         {"ab~", "ab~", true},      {"~a", "A", true},
        {"*an*", "banana", true},  {"*na", "banana", true},   {"*nx", "banana", false},
        {"b*a*a", "banana", true}, {"?*", "", false},         {"*?", "q", true},
        {"ÄPFEL", "äpfel", true},  {"straße", "STRASSE", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcard_full_match(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

TEST(WildcardFullMatch, DottedCapitalILowersToTwoCharacters) {
    // Both sides take the full mapping (i + combining dot): "?" stands for
    // the dot, and a pattern "İ" meets "İ" and "i̇" but not a plain "i".
    EXPECT_TRUE(wildcard_full_match("i?", "\xC4\xB0"));
    // The lower-cased text is "i" plus a combining dot, and the pattern leaves the dot unmatched.
    EXPECT_FALSE(wildcard_full_match("i", "\xC4\xB0"));
    EXPECT_TRUE(wildcard_full_match("\xC4\xB0", "\xC4\xB0"));
    EXPECT_TRUE(wildcard_full_match("\xC4\xB0", "i\xCC\x87"));
    EXPECT_TRUE(wildcard_full_match("~\xC4\xB0*", "\xC4\xB0stanbul"));
    EXPECT_FALSE(wildcard_full_match("\xC4\xB0", "i"));
}

TEST(WildcardSearch, FindsTheFirstPartialMatchFromTheStart) {
    struct Case {
        const char* pattern;
        const char* text;
        std::size_t start;
        bool found;
        std::size_t position;
    };
    // Positions count from zero. An empty pattern is found at 3, the end of "abc", but not at 4,
    // past it. "*c" is found at 0 because the star takes "ab".
    const Case cases[] = {
        {"n?n", "banana", 0, true, 2}, {"n?n", "banana", 3, false, 0}, {"B", "abc", 0, true, 1},
        {"", "abc", 3, true, 3},       {"", "abc", 4, false, 0},       {"*c", "abc", 0, true, 0},
        {"x", "abc", 0, false, 0},
    };
    for (const auto& c : cases) {
        const WildcardFind found = wildcard_search(c.pattern, c.text, c.start);
        EXPECT_EQ(found.found, c.found) << c.pattern << " in " << c.text;
        // The position is compared only for a hit; the 0 in rows that expect none is never
        // checked.
        if (c.found) {
            EXPECT_EQ(found.position, c.position) << c.pattern << " in " << c.text;
        }
    }
}

TEST(TextHasWildcards, AnyTildeMakesAPattern) {
    EXPECT_TRUE(text_has_wildcards("a*"));
    EXPECT_TRUE(text_has_wildcards("a?"));
    EXPECT_TRUE(text_has_wildcards("~x"));
    EXPECT_TRUE(text_has_wildcards("~*"));
    EXPECT_FALSE(text_has_wildcards("plain text"));
}

}  // namespace
}  // namespace kg::sheet
