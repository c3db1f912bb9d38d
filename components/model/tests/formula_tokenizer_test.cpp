/*
 * Compares the tokenizer's output with expected text: the tokens helper runs tokenize_formula and
 * flattens its result, success or failure, into one string, so the tables of cases need only pairs
 * of literals. That string leaves out where each token starts and ends, so byte spans are checked
 * on the token list itself. The last test calls the small word, reference and boolean helpers
 * directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/model/formula/token.h"

namespace kg::sheet {
namespace {

// The tokens' debug texts joined by blanks, or "error: <message> @<pos>".
std::string tokens(std::string_view text, bool localized = false) {
    auto r = tokenize_formula(text, localized);
    if (!r.ok()) {
        // A failed result is reported by its error alone; no tokens that came before it are shown.
        // The position is printed because the error cases check it as well as the message.
        const auto& e = r.error();
        return "error: " + e.message + " @" + std::to_string(e.position);
    }
    std::string out;
    for (const auto& t : r.value()) {
        if (!out.empty()) out += ' ';
        out += token_debug_text(t.token);
    }
    return out;
}

// A function token takes its opening parenthesis with it, so "SUM(" yields Func and no separate
// token for the parenthesis. Digits before a colon come out as a Word, digits after it as a
// Number: "1:3" gives Word("1") Colon Number(3.0). A dot beside the colon belongs to the trim
// operator, so "1.:3" does not read "1." as a number.
TEST(Tokenizer, Table) {
    struct Case { const char* text; const char* tokens; };
    const Case cases[] = {
        {"", "Eof"},
        {"SUM(A1:B2, 3)", "Func(\"SUM\") Word(\"A1\") Colon Word(\"B2\") Comma Space Number(3.0) RParen Eof"},
        {"'Q1 data'!A1#", "Sheet(\"Q1 data\", None) Word(\"A1\") Op(\"#\") Eof"},
        {"Jan:Mar!B2", "Sheet(\"Jan\", Some(\"Mar\")) Word(\"B2\") Eof"},
        {"1:3", "Word(\"1\") Colon Number(3.0) Eof"},
        {"1:$3", "Word(\"1\") Colon Word(\"$3\") Eof"},
        {"1.:3", "Word(\"1\") Trim(Leading) Number(3.0) Eof"},
        {"A1:.C9", "Word(\"A1\") Trim(Trailing) Word(\"C9\") Eof"},
        {"A1.:B5", "Word(\"A1\") Trim(Leading) Word(\"B5\") Eof"},
        {"A1.:.B5", "Word(\"A1\") Trim(All) Word(\"B5\") Eof"},
        {"Sales[[#Headers],[Qty]]", "Word(\"Sales\") Struct(\"[#Headers],[Qty]\") Eof"},
        {"{1,2;3,4}", "LBrace Number(1.0) Comma Number(2.0) Semicolon Number(3.0) Comma Number(4.0) RBrace Eof"},
        {"_xlfn.XLOOKUP(", "Func(\"_xlfn.XLOOKUP\") Eof"},
        {"1E5", "Number(100000.0) Eof"},
        {"1E", "Number(1.0) Word(\"E\") Eof"},
        {"2D", "Number(2.0) Word(\"D\") Eof"},
        {".5", "Number(0.5) Eof"},
        {"1e20", "Number(1e20) Eof"},
        {"0.00001", "Number(1e-5) Eof"},
        {"1e-400", "Number(0.0) Eof"},
        {"#n/a", "Error(NA) Eof"},
        {"#REF!A1", "Error(Ref) Word(\"A1\") Eof"},
        {"'It''s'!A1", "Sheet(\"It's\", None) Word(\"A1\") Eof"},
        {"'A:B'!A1", "Sheet(\"A\", Some(\"B\")) Word(\"A1\") Eof"},
        {"TRUE(", "Func(\"TRUE\") Eof"},
        {"true", "Bool(true) Eof"},
        {"TRUE[x]", "Word(\"TRUE\") Struct(\"x\") Eof"},
        {"Umsätze+数量", "Word(\"Umsätze\") Op(\"+\") Word(\"数量\") Eof"},
        {"_xlfn.STDEV.S(a?\\b", "Func(\"_xlfn.STDEV.S\") Word(\"a?\\\\b\") Eof"},
        {"[a'[b]", "Struct(\"a'[b\") Eof"},
        {"a<=b<>c>=d<e>f", "Word(\"a\") Op(\"<=\") Word(\"b\") Op(\"<>\") Word(\"c\") Op(\">=\") Word(\"d\") Op(\"<\") Word(\"e\") Op(\">\") Word(\"f\") Eof"},
        {"\"say \"\"hi\"\"\"", "Text(\"say \\\"hi\\\"\") Eof"},
        {" \t\r\n", "Space Eof"},
        {"A1;B1", "Word(\"A1\") Semicolon Word(\"B1\") Eof"},
    };
    // The formula is streamed into the failure message, since the loop would otherwise not show
    // which row failed.
    for (const auto& c : cases) EXPECT_EQ(tokens(c.text), c.tokens) << c.text;
}

// Localized input yields the same separator tokens as the plain form: outside braces ";" becomes
// Comma, while inside braces "\" becomes Comma and ";" stays Semicolon. A comma next to a digit is
// the decimal mark, so "1,5" is one Number.
TEST(Tokenizer, Localized) {
    EXPECT_EQ(tokens(",5", true), "Number(0.5) Eof");
    EXPECT_EQ(tokens("1,5", true), "Number(1.5) Eof");
    EXPECT_EQ(tokens("SUM(1;2)", true), "Func(\"SUM\") Number(1.0) Comma Number(2.0) RParen Eof");
    EXPECT_EQ(tokens("{1\\2;3\\4}", true),
              "LBrace Number(1.0) Comma Number(2.0) Semicolon Number(3.0) Comma Number(4.0) RBrace Eof");
    // Within localized braces the backslash ends a word, whereas the plain table keeps "a?\b" as a
    // single Word.
    EXPECT_EQ(tokens("{a\\b}", true), "LBrace Word(\"a\") Comma Word(\"b\") RBrace Eof");
    EXPECT_EQ(tokens("a,b", true), "error: unexpected character `,` @1");
}

// Positions point at the start of the bad token, or at the place where something was expected:
// 'abc' fills bytes 0 to 4, so the missing "!" is reported at 5. A number too large for a double
// is an error, while the table above lets 1e-400 become 0.
TEST(Tokenizer, Errors) {
    struct Case { const char* text; const char* result; };
    const Case cases[] = {
        {"\"abc", "error: unterminated text @0"},
        {"1+'abc", "error: unterminated sheet name @2"},
        {"'abc'A1", "error: expected ! after sheet name @5"},
        {"'abc'", "error: expected ! after sheet name @5"},
        {"A1 #", "error: unknown error literal @3"},
        {"#CIRC!", "error: unknown error literal @0"},
        {"x[ab", "error: unbalanced [ @1"},
        {"1~2", "error: unexpected character `~` @1"},
        {"!", "error: unexpected character `!` @0"},
        {"]", "error: unexpected character `]` @0"},
        {"1|€", "error: unexpected character `|` @1"},
        {"1+1e400", "error: bad number `1e400` @2"},
    };
    for (const auto& c : cases) EXPECT_EQ(tokens(c.text), c.result) << c.text;
}

TEST(Tokenizer, SpansAreByteOffsets) {
    auto r = tokenize_formula("\"ä\"&A1", false).value();
    // Fatal on purpose, because the lines below index the list up to 3.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].start, 0u);
    // The letter ä takes two bytes in UTF-8, so with its two quotes the text token covers bytes 0
    // to 4, end excluded.
    EXPECT_EQ(r[0].end, 4u);
    EXPECT_EQ(r[1].start, 4u);  // Op("&")
    EXPECT_EQ(r[2].start, 5u);
    EXPECT_EQ(r[3].start, 7u);  // Eof at the text length
    EXPECT_EQ(r[3].end, 7u);
    auto s = tokenize_formula("SUM('My S'!A1)", false).value();
    EXPECT_EQ(s[0].end, 4u);   // Func includes "("
    EXPECT_EQ(s[1].start, 4u);  // Sheet includes quotes and "!"
    // The quoted name is 6 bytes and "!" is one more, so the token runs from 4 to 11.
    EXPECT_EQ(s[1].end, 11u);
}

TEST(Tokenizer, Helpers) {
    // Whole columns and bare row numbers count too, in either letter case and with "$" before
    // either part.
    for (const char* yes : {"A1", "$A$1", "XFD", "$A", "12", "a1", "A$1"}) EXPECT_TRUE(is_ref_like(yes)) << yes;
    for (const char* no : {"", "$", "ABCD1", "A$", "1A", "A1B"}) EXPECT_FALSE(is_ref_like(no)) << no;
    EXPECT_EQ(parse_localized_bool("verdadero"), true);
    EXPECT_EQ(parse_localized_bool("FALSO"), false);
    // The result is optional, so an unrecognized word differs from false. The English word is not
    // recognized here; the tokenizer table covers it.
    EXPECT_EQ(parse_localized_bool("TRUE"), std::nullopt);
    EXPECT_TRUE(is_formula_word_char(U'ä'));
    EXPECT_TRUE(is_formula_word_char(U'²'));
    EXPECT_FALSE(is_formula_word_char(U'€'));
    EXPECT_EQ(describe_token(Token{}), "end of formula");
}

}  // namespace
}  // namespace kg::sheet
