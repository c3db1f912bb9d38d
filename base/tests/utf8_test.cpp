// The UTF-8 codec: decoding with its rule for invalid bytes, encoding, and
// the UTF-16 conversions.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace kg {
namespace {

// Short name for the tables below, where one stands for each invalid byte.
constexpr char32_t R = kReplacementCharacter;

// The rule is one replacement character per invalid byte, not one per broken sequence: E2 82 41
// gives R, R, 'A', though many decoders write a single U+FFFD for the cut-off E2 82. The cases sit
// at both ends of each sequence length and just outside the valid ranges.
TEST(Utf8Decode, FollowsTheRuleForEveryKindOfSequence) {
    struct Case {
        const char* name;
        // A std::string and not a char pointer, because one case holds a NUL byte and needs its
        // length given.
        std::string bytes;
        std::u32string chars;
    };
    const std::vector<Case> cases = {
        {"empty", "", U""},
        {"ascii and NUL", std::string("a\0z", 3), std::u32string(U"a\0z", 3)},
        {"first two-byte", "\xC2\x80", U"\u0080"},
        {"last two-byte", "\xDF\xBF", U"\u07FF"},
        {"first three-byte", "\xE0\xA0\x80", U"\u0800"},
        {"last before the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"first after the surrogates", "\xEE\x80\x80", U"\uE000"},
        {"U+FFFD written out is a character", "\xEF\xBF\xBD", U"\uFFFD"},
        {"last three-byte", "\xEF\xBF\xBF", U"\uFFFF"},
        {"first four-byte", "\xF0\x90\x80\x80", U"\U00010000"},
        {"last scalar", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead byte F5", "\xF5\x80\x80\x80", {R, R, R, R}},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"overlong two-byte", "\xC0\xAF", {R, R}},
        {"overlong C1", "\xC1\xBF", {R, R}},
        {"overlong three-byte", "\xE0\x9F\xBF", {R, R, R}},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"lone continuation", "\x80z", {R, U'z'}},
        {"cut short, then ascii", "\xE2\x82" "A", {R, R, U'A'}},
        {"cut short at the end", "a\xF0\x9F\x98", {U'a', R, R, R}},
        {"lead byte then a new lead", "\xC3\xC3\xA9", {R, U'\u00E9'}},
        {"bytes FE FF", "\xFE\xFF", {R, R}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_utf32(c.bytes), c.chars) << c.name;
        EXPECT_EQ(decode_utf8(c.bytes), std::vector<char32_t>(c.chars.begin(), c.chars.end())) << c.name;
        // Replacement characters count too, so the count equals the decoded length for invalid
        // text as well.
        EXPECT_EQ(count_scalars(c.bytes), c.chars.size()) << c.name;
        // Validity is derived from the expected characters: R among them means a bad byte, except
        // in the one case whose bytes spell U+FFFD itself. Another case with U+FFFD written out
        // would have to be added to this condition.
        const bool valid = c.chars.find(R) == std::u32string::npos || c.bytes == "\xEF\xBF\xBD";
        EXPECT_EQ(is_valid_utf8(c.bytes), valid) << c.name;
        // Valid text encodes back to its own bytes.
        if (valid) {
            EXPECT_EQ(utf32_to_utf8(c.chars), c.bytes) << c.name;
        }
    }
}

TEST(Utf8Decode, NextScalarMovesPastOneCharacterOrOneBadByte) {
    // Two bytes of é, one invalid byte, then x: the position goes from 0 to 2 to 3.
    const std::string_view text = "\xC3\xA9\xFFx";
    std::size_t pos = 0;
    EXPECT_EQ(next_scalar(text, pos), U'\u00E9');
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(next_scalar(text, pos), R);
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(utf8_sequence_length(text, 0), 2u);
    // Offset 1 is the continuation byte of é; no sequence starts there, so the length is 0.
    EXPECT_EQ(utf8_sequence_length(text, 1), 0u);
    EXPECT_EQ(utf8_sequence_length(text, 3), 1u);
}

TEST(Utf8Encode, WritesScalarsAndReplacesTheRest) {
    struct Case {
        char32_t c;
        std::string bytes;
    };
    // Values on both sides of each change in length: 0x7F takes one byte and 0x80 two, 0xFFFF
    // three and 0x10000 four. Surrogates and values past 0x10FFFF come out as the bytes of U+FFFD.
    const std::vector<Case> cases = {
        {0x7F, "\x7F"},          {0x80, "\xC2\x80"},         {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"},   {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"}, {0xDFFF, "\xEF\xBF\xBD"}, {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // Starts non-empty to show that the bytes are appended and the old content stays.
        std::string out = "<";
        append_utf8(out, c.c);
        EXPECT_EQ(out, "<" + c.bytes) << std::hex << static_cast<unsigned>(c.c);
    }
}

TEST(Utf16, ConvertsBothWaysWithPairsAndLoneSurrogates) {
    EXPECT_EQ(utf8_to_utf16("a\xE2\x82\xAC\xF0\x9D\x84\x9E"), u"a\u20AC\U0001D11E");
    // The highest pair: 0x10FFFF - 0x10000 is 0xFFFFF, whose upper and lower ten bits are both
    // 0x3FF, giving 0xD800 + 0x3FF and 0xDC00 + 0x3FF.
    EXPECT_EQ(utf8_to_utf16("\xF4\x8F\xBF\xBF"), std::u16string({0xDBFF, 0xDFFF}));
    EXPECT_EQ(utf8_to_utf16("\xED\xA0\x80!"), std::u16string({0xFFFD, 0xFFFD, 0xFFFD, u'!'}));
    // One unit each for a and the euro sign, two for the character above U+FFFF, and one for the
    // replaced byte FF: 5.
    EXPECT_EQ(utf16_length("a\xE2\x82\xAC\xF0\x9D\x84\x9E\xFF"), 5u);
    // One character at a time: a pair above U+FFFF, U+FFFD for what is no
    // scalar value (a surrogate, past U+10FFFF).
    std::u16string units;
    for (const char32_t c : {U'a', char32_t{0x1D11E}, char32_t{0xD800}, char32_t{0x110000}, char32_t{0x10FFFF}})
        append_utf16(units, c);
    // For 0x1D11E, taking off 0x10000 leaves 0xD11E; its upper bits 0x34 give 0xD834 and its lower
    // ten bits 0x11E give 0xDD1E.
    EXPECT_EQ(units, std::u16string({u'a', 0xD834, 0xDD1E, 0xFFFD, 0xFFFD, 0xDBFF, 0xDFFF}));

    EXPECT_EQ(utf16_to_utf8(u"a\u20AC\U0001D11E"), "a\xE2\x82\xAC\xF0\x9D\x84\x9E");
    struct Case {
        std::u16string units;
        std::string bytes;
    };
    // A lone surrogate is replaced by itself and the unit after it is read afresh. In D800 D800
    // DC00 the first high becomes U+FFFD, and the second still pairs with DC00 to make U+10000.
    const std::vector<Case> lone = {
        {{0xD800}, "\xEF\xBF\xBD"},                         // high at the end
        {{0xDC00, u'x'}, "\xEF\xBF\xBDx"},                  // low without a high
        {{0xD800, 0xD800, 0xDC00}, "\xEF\xBF\xBD\xF0\x90\x80\x80"},  // high, then a pair
        {{0xDBFF, u'x'}, "\xEF\xBF\xBDx"},                  // high before a non-surrogate
    };
    for (const Case& c : lone) EXPECT_EQ(utf16_to_utf8(c.units), c.bytes);

    // ASCII runs around other characters, at both ends and alone, with a
    // byte of 0x7F and 0x80 at the run's edge.
    const std::vector<Case> runs = {
        {u"", ""},
        {u"Left", "Left"},
        {u"ab\u20ACcd\U0001D11Eef", "ab\xE2\x82\xAC" "cd\xF0\x9D\x84\x9E" "ef"},
        {{0x7F, 0x80, 0x7F}, "\x7F\xC2\x80\x7F"},
        {u"\u00E9tude", "\xC3\xA9tude"},
    };
    // These cases hold only well-formed text, so they must convert both ways; the lone surrogates
    // above could not, since U+FFFD does not turn back into them.
    for (const Case& c : runs) {
        EXPECT_EQ(utf16_to_utf8(c.units), c.bytes);
        EXPECT_EQ(utf8_to_utf16(c.bytes), c.units);
    }
    // A bad byte between two ASCII runs costs only itself; both runs survive whole.
    EXPECT_EQ(utf8_to_utf16("ab\x80" "cd"), std::u16string({u'a', u'b', 0xFFFD, u'c', u'd'}));
}

TEST(Utf8Prefix, CountsCharactersNotBytes) {
    struct Case {
        std::string_view text;
        std::size_t limit;
        std::string_view want;
    };
    // With limit 2, é and t take three bytes. A limit past the end gives the whole text. In the
    // case with two 80 bytes after x, those stray continuation bytes stay with x and do not use up
    // the limit.
    for (const Case& c : {Case{"abc", 2, "ab"}, Case{"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"}, Case{"ab", 5, "ab"},
                          Case{"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"}, Case{"x\x80\x80y", 1, "x\x80\x80"},
                          Case{"abc", 0, ""}}) {
        EXPECT_EQ(utf8_prefix(c.text, c.limit), c.want) << c.text;
    }
}

}  // namespace
}  // namespace kg
