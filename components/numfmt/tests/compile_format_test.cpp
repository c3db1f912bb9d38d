// Compiling number-format codes: sections, tokens, conditions, colours,
// flags and categories.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "components/numfmt/format_compile.h"
#include "components/numfmt/number_format.h"

namespace kg::sheet {
namespace {

// A compact picture of a section's tokens, space-separated:
//   'text' literal   0 # ? digits   . % / marks   E+ e- exponents   [16] fixed denominator
//   *x fill   @ text   General   y2 m3 d1 h2 s2 f3 date parts (M2 = minutes)
//   [h1] [m1] [s1] elapsed parts   AM/PM   a/p as written
std::string describe(const FormatSection& s) {
    // Each token is written separately, so the expected strings also pin how literals are merged:
    // two neighbouring literals would show as 'a' 'b', not as 'ab'.
    std::string out;
    for (const FormatToken& t : s.tokens) {
        if (!out.empty()) out += ' ';
        using K = FormatToken::Kind;
        switch (t.kind) {
        case K::Literal: out += "'" + t.text + "'"; break;
        case K::Digit: out += t.digit; break;
        case K::DecimalPoint: out += '.'; break;
        case K::Comma: out += "<comma>"; break;
        case K::Percent: out += '%'; break;
        case K::Exponent: out += format_token_text(t); break;
        case K::Slash: out += '/'; break;
        case K::Denominator: out += "[" + t.text + "]"; break;
        case K::Fill: out += "*" + t.text; break;
        case K::TextPlaceholder: out += '@'; break;
        case K::General: out += "General"; break;
        case K::DatePart: {
            // Tested before the part kind, because a marker that carries its own letters is shown
            // with them, in the case they were written, instead of as AM/PM.
            if (t.ap) {
                // The braces build a string from three single characters, such as a, / and p.
                out += std::string{t.ap->first, '/', t.ap->second};
                break;
            }
            const std::string n = std::to_string(t.count);
            switch (t.part) {
            case DatePartKind::Year: out += "y" + n; break;
            case DatePartKind::Month: out += "m" + n; break;
            case DatePartKind::Minute: out += "M" + n; break;
            case DatePartKind::Day: out += "d" + n; break;
            case DatePartKind::Hour: out += "h" + n; break;
            case DatePartKind::Second: out += "s" + n; break;
            case DatePartKind::FractionalSecond: out += "f" + n; break;
            case DatePartKind::ElapsedHours: out += "[h" + n + "]"; break;
            case DatePartKind::ElapsedMinutes: out += "[m" + n + "]"; break;
            case DatePartKind::ElapsedSeconds: out += "[s" + n + "]"; break;
            case DatePartKind::AmPm: out += "AM/PM"; break;
            }
            break;
        }
        }
    }
    return out;
}

// The reference points into the format, so it lasts only as long as some pointer holds that
// format. Tests that pass a temporary therefore copy the section with auto or use it within the
// same statement. A General code has no sections, and the static empty one stands in for it.
const FormatSection& first(const NumberFormatPtr& f) {
    static const FormatSection empty;
    return f->sections.empty() ? empty : f->sections.front();
}

TEST(CompileFormat, GeneralCodes) {
    // Outer blanks, the no-break space included, do not count, and neither does the case of
    // "General". "checkbox" matches in lower case, while the capitalised form below does not.
    for (const char* code : {"", "  ", "General", "GENERAL", " general ", "checkbox", "\t\u00A0"}) {
        const auto f = compile_number_format(code);
        EXPECT_TRUE(f->is_general) << '"' << code << '"';
        EXPECT_TRUE(f->sections.empty());
        EXPECT_FALSE(f->text_section);
        EXPECT_EQ(f->numeric_section_count, 0u);
        EXPECT_EQ(f->code, code);  // kept untrimmed
    }
    const auto checkbox = compile_number_format("Checkbox");
    EXPECT_FALSE(checkbox->is_general);
    // Read as an ordinary code, "Checkbox" has an hour in its "h" and a four-digit year in its
    // "e"; the other letters stay literal.
    EXPECT_EQ(describe(first(checkbox)), "'C' h1 y4 'ckbox'");
}

// The limit lies between 255 characters, which still compile, and 256, which give General.
TEST(CompileFormat, LongCodesAreGeneralCountedInCharacters) {
    EXPECT_TRUE(compile_number_format(std::string(300, '0'))->is_general);
    EXPECT_TRUE(compile_number_format(std::string(256, '0'))->is_general);
    EXPECT_FALSE(compile_number_format(std::string(255, '0'))->is_general);
    // 255 characters of two bytes each: over 256 bytes, under 256 characters.
    std::string euros;
    // These 85 characters and the 170 zeros make 255 characters in 85 * 3 + 170 = 425 bytes.
    for (int i = 0; i < 85; ++i) euros += "\u20AC";  // 3 bytes each
    euros += std::string(170, '0');
    // Guards the premise: if the string were short in bytes too, the check below could not tell a
    // byte count from a character count.
    ASSERT_GT(euros.size(), 256u);
    EXPECT_FALSE(compile_number_format(euros)->is_general);
}

TEST(CompileFormat, SplitsSections) {
    // A semicolon does not split inside quotes or a closed bracket, nor right after "\", "_" or
    // "*". Empty stretches count as sections, so ";" gives two, and whatever follows a fourth
    // section is dropped.
    struct Case { const char* code; std::vector<std::string> sections; } cases[] = {
        {"0;-0;0;@;x", {"0", "-0", "0", "@"}},
        {"\"a;b\"0", {"\"a;b\"0"}},
        {"[<=5;]0", {"[<=5;]0"}},
        {"0\\;0", {"0\\;0"}},
        {"0_;0", {"0_;0"}},
        {"0*;0", {"0*;0"}},
        {";", {"", ""}},
        {"0;;", {"0", "", ""}},
        {"[;0", {"[", "0"}},              // no "]" after it: an ordinary character
        {"0;[Red]0]", {"0", "[Red]0]"}},
        {"\"unterminated;0", {"\"unterminated;0"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (auto s : split_format_sections(c.code)) got.emplace_back(s);
        EXPECT_EQ(got, c.sections) << c.code;
    }
}

TEST(CompileFormat, TextAndNumericSections) {
    // text is the index of the text section, or -1 for none. A fourth section takes text even
    // without an "@", as in "0;0;0;0"; before that, the rows have a last section with "@" take it,
    // which leaves "@" alone with no numeric section.
    struct Case { const char* code; unsigned numeric; int text; } cases[] = {
        {"0;@", 1, 1}, {"@", 0, 0}, {"0;0;0", 3, -1}, {"0;0;0;0", 3, 3},
        {"0", 1, -1},  {"0;0", 2, -1}, {"0;0;@", 2, 2}, {"0;-0;0;@;x", 3, 3},
    };
    for (const auto& c : cases) {
        const auto f = compile_number_format(c.code);
        EXPECT_EQ(f->numeric_section_count, c.numeric) << c.code;
        // Folds the optional index into one int, so that "no text section" compares like any other
        // value.
        EXPECT_EQ(f->text_section ? static_cast<int>(*f->text_section) : -1, c.text) << c.code;
    }
}

TEST(CompileFormat, TokensOfEachSectionKind) {
    struct Case { const char* code; SectionKind kind; const char* tokens; } cases[] = {
        // dates and times: m next to hours or seconds is minutes
        {"h:mm:ss", SectionKind::DateTime, "h1 ':' M2 ':' s2"},
        {"mm/dd/yy", SectionKind::DateTime, "m2 '/' d2 '/' y2"},
        {"[h]:mm", SectionKind::DateTime, "[h1] ':' M2"},
        {"mm:ss.00", SectionKind::DateTime, "M2 ':' s2 f2"},
        {"mmm", SectionKind::DateTime, "m3"},
        {"m/d/yyyy h:mm AM/PM", SectionKind::DateTime, "m1 '/' d1 '/' y4 ' ' h1 ':' M2 ' ' AM/PM"},
        {"h a/p", SectionKind::DateTime, "h1 ' ' a/p"},
        {"hh \"h\" mmmm", SectionKind::DateTime, "h2 ' h ' m4"},   // count 4 is always a month
        {"[MM]:SS", SectionKind::DateTime, "[m2] ':' s2"},
        {"yyyy.#", SectionKind::DateTime, "y4 '.#'"},              // a point without zeros stays literal
        {"e", SectionKind::DateTime, "y4"},
        // Common spreadsheets refuse this code; here every text compiles, and
        // an "E" without a sign is a year.
        {"0.0E0", SectionKind::DateTime, "'0' f1 y4 '0'"},
        {"d@ General", SectionKind::DateTime, "d1 ' '"},          // @ and General vanish
        // text and General sections
        {"@\" units\"", SectionKind::Text, "@ ' units'"},
        {"\"Total: \"General*-", SectionKind::General, "'Total: ' General *-"},
        {"#@", SectionKind::Number, "# @"},
        // numbers
        {"#,##0", SectionKind::Number, "# # # 0"},
        {"0.0,0", SectionKind::Number, "0 . 0 ',' 0"},
        {",0", SectionKind::Number, "',' 0"},
        {"0.00E+00", SectionKind::Number, "0 . 0 0 E+ 0 0"},
        {"0.0.0", SectionKind::Number, "0 . 0 '.' 0"},
        {"0E+0E-0", SectionKind::Number, "0 E+ 0 'E-' 0"},
        {"E+0", SectionKind::Number, "'E+' 0"},
        {"# ?/?", SectionKind::Number, "# ' ' ? / ?"},
        {"# ?\?/16", SectionKind::Number, "# ' ' ? ? / [16]"},
        {"0.0/4", SectionKind::Number, "0 . 0 '/4'"},
        {"0/0/0", SectionKind::Number, "0 / 0 '/' 0"},
        {"?/10 x/5", SectionKind::Number, "? / [10] ' x/5'"},
        {"_(* #,##0_)", SectionKind::Number, "' ' *  # # # 0 ' '"},
        {"\\$0\\", SectionKind::Number, "'$' 0"},                 // a lone "\" at the end is dropped
        {"0_", SectionKind::Number, "0"},
        {"0*", SectionKind::Number, "0"},
        {"\"\"0", SectionKind::Number, "0"},
        {"[$€-407]#,##0.00", SectionKind::Number, "'€' # # # 0 . 0 0"},
        {"[$-409]0", SectionKind::Number, "0"},
        {"[DBNum1]0[", SectionKind::Number, "0 '['"},
        {"Gx", SectionKind::Number, "'Gx'"},
    };
    for (const auto& c : cases) {
        const auto f = compile_number_format(c.code);
        ASSERT_FALSE(f->sections.empty()) << c.code;
        EXPECT_EQ(first(f).kind, c.kind) << c.code;
        EXPECT_EQ(describe(first(f)), c.tokens) << c.code;
    }
}

TEST(CompileFormat, NumberFlags) {
    // A copy, because the format itself is a temporary that may be gone after this statement.
    const auto grouping = first(compile_number_format("#,##0"));
    EXPECT_TRUE(grouping.grouping);
    EXPECT_EQ(grouping.scale_commas, 0);
    // Each trailing comma divides by 1000, so two of them show millions.
    EXPECT_EQ(first(compile_number_format("0,,")).scale_commas, 2);
    // The inner comma groups and the last one scales: 1234567 is divided to 1234.567 and shows as
    // 1,235.
    EXPECT_EQ(first(compile_number_format("#,##0,")).scale_commas, 1);
    EXPECT_EQ(first(compile_number_format("0.00E+00,")).scale_commas, 0);  // no scaling with an exponent
    EXPECT_EQ(first(compile_number_format("0.0%%")).percent_count, 2);
    EXPECT_TRUE(first(compile_number_format("0.00E+00")).scientific);
    // With no digit before it, "E+" is a literal, so the zeros after it are plain integer digits.
    EXPECT_FALSE(first(compile_number_format("E+00")).scientific);
    EXPECT_TRUE(first(compile_number_format("# ?/?")).fraction);
    // A decimal point before the slash rules out a fraction; "/4" becomes literal text.
    EXPECT_FALSE(first(compile_number_format("0.0/4")).fraction);
    EXPECT_FALSE(first(compile_number_format("0/0E+0")).fraction);  // an exponent after the slash
    EXPECT_TRUE(first(compile_number_format("_(* #,##0_)")).has_fill);
    EXPECT_TRUE(first(compile_number_format("0@")).has_text_placeholder);
    EXPECT_FALSE(first(compile_number_format("\"x\"")).has_digits);
}

TEST(CompileFormat, ConditionsAndColours) {
    const auto red = first(compile_number_format("[Red][<0]0"));
    // The assertions on color and condition come before the dereferences, which would be undefined
    // on an empty optional.
    ASSERT_TRUE(red.color);
    EXPECT_EQ(red.color->name(), "Red");
    ASSERT_TRUE(red.condition);
    EXPECT_EQ(*red.condition, (FormatCondition{ConditionOp::Lt, 0}));

    // A colour number outside the palette leaves the section without a colour, and the code still
    // compiles. 57, 0 and 300 are refused, while 12 and 5 pass.
    EXPECT_FALSE(first(compile_number_format("[Color57]0")).color);
    EXPECT_EQ(first(compile_number_format("[color 12]0")).color->name(), "Color12");
    // Blanks inside the bracket, a plus sign and the letter case make no difference.
    EXPECT_EQ(first(compile_number_format("[ COLOR+5 ]0")).color->name(), "Color5");
    EXPECT_FALSE(first(compile_number_format("[Color0]0")).color);
    EXPECT_FALSE(first(compile_number_format("[Color300]0")).color);
    EXPECT_EQ(first(compile_number_format("[BLUE][Green]0")).color->name(), "Green");  // the later wins

    // Values may carry an exponent or a minus, and blanks around the operator and number are
    // skipped. Of two conditions the later one holds, as with colours.
    struct Case { const char* code; ConditionOp op; double value; } conditions[] = {
        {"[>=1e3]0", ConditionOp::Ge, 1000}, {"[<=-2.5]0", ConditionOp::Le, -2.5},
        {"[<>0]0", ConditionOp::Ne, 0},      {"[ = 7 ]0", ConditionOp::Eq, 7},
        {"[>1][<5]0", ConditionOp::Lt, 5},
    };
    for (const auto& c : conditions) {
        const auto s = first(compile_number_format(c.code));
        ASSERT_TRUE(s.condition) << c.code;
        EXPECT_EQ(*s.condition, (FormatCondition{c.op, c.value})) << c.code;
        EXPECT_EQ(describe(s), "0") << c.code;
    }
    // A condition needs a leading operator and a finite number. 1e999 overflows a double, and
    // "inf" and "nan" are refused even though common number parsers accept them.
    for (const char* code : {"[=abc]0", "[>1e999]0", "[>inf]0", "[>nan]0", "[x=1]0", "[>]0"}) {
        const auto s = first(compile_number_format(code));
        EXPECT_FALSE(s.condition) << code;
        EXPECT_EQ(describe(s), "0") << code;  // the bracket shows nothing
    }
}

TEST(CompileFormat, CurrencyMark) {
    // The mark may stand in a "[$...]" bracket, bare, in quotes or after a backslash.
    for (const char* code : {"[$€-407]#,##0.00", "$#,##0", "\"€\"0", "\\£0", "0 \u20BD"}) {
        EXPECT_TRUE(first(compile_number_format(code)).currency) << code;
    }
    // "[$-409]" holds a locale but no symbol, and the letters USD in quotes are plain text.
    for (const char* code : {"[$-409]0", "0", "\"USD\"0"}) {
        EXPECT_FALSE(first(compile_number_format(code)).currency) << code;
    }
}

TEST(CompileFormat, Categories) {
    // The more specific reading wins over plain Number: a fill with padding around grouped digits
    // makes Accounting, a "$" makes Currency, and a run of zeros such as "00000" or a phone
    // pattern makes Special. A section with neither digits nor a known kind, like "\"x\"", is
    // Custom.
    struct Case { const char* code; NumberFormatCategory category; } cases[] = {
        {"0.00", NumberFormatCategory::Number},
        {"$#,##0.00", NumberFormatCategory::Currency},
        {"_(* #,##0_)", NumberFormatCategory::Accounting},
        {"0%", NumberFormatCategory::Percentage},
        {"# ?/?", NumberFormatCategory::Fraction},
        {"0.00E+00", NumberFormatCategory::Scientific},
        {"m/d/yyyy", NumberFormatCategory::Date},
        {"h:mm", NumberFormatCategory::Time},
        {"@", NumberFormatCategory::Text},
        {"00000", NumberFormatCategory::Special},
        {"[<=9999999]###-####;(###) ###-####", NumberFormatCategory::Special},
        {"\"x\"", NumberFormatCategory::Custom},
        {"General", NumberFormatCategory::General},
        {"\"n=\"General", NumberFormatCategory::General},
    };
    for (const auto& c : cases) {
        // Compares names rather than enum values, so that a failure prints readable words.
        EXPECT_EQ(number_format_category_name(number_format_category(*compile_number_format(c.code))),
                  number_format_category_name(c.category))
            << c.code;
    }
}

TEST(CompileFormat, CachesShareCompiledFormats) {
    const auto a = compile_number_format_cached("0.00;[Red]-0.00");
    const auto b = compile_number_format_cached("0.00;[Red]-0.00");
    // Equal text would not be enough here: the same pointer shows that the second call reused the
    // compiled format. Both results are still held, so a freed address cannot be taken again and
    // match by chance.
    EXPECT_EQ(a.get(), b.get());
    const auto c = compile_number_format_thread_cached("#,##0");
    EXPECT_EQ(c.get(), compile_number_format_thread_cached("#,##0").get());
    // Filling either cache past its bound keeps every answer right.
    for (int i = 0; i < 5000; ++i) {
        // The quoted number makes all 5000 codes distinct, while i % 40 varies the count of
        // decimals. The longest has 47 characters, well below the length at which a code turns
        // General.
        const std::string code = "0." + std::string(static_cast<std::size_t>(i % 40), '0') + "\"" + std::to_string(i) + "\"";
        EXPECT_EQ(compile_number_format_cached(code)->code, code);
        EXPECT_EQ(compile_number_format_thread_cached(code)->code, code);
    }
    // Huge codes are General and are not kept.
    const std::string huge(1 << 20, '0');
    EXPECT_TRUE(compile_number_format_cached(huge)->is_general);
    EXPECT_TRUE(compile_number_format_thread_cached(huge)->is_general);
}

TEST(CompileFormat, ProcessCacheServesManyThreads) {
    // Worker threads count mismatches here, and the one expectation runs on the main thread after
    // they finish. The counter is atomic because several threads may add to it at once.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run; wrong is
        // captured by reference and outlives them thanks to the joins below.
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 3000; ++i) {
                // 7 and 5000 share no factor, so each thread asks for 3000 different codes out of
                // 5000. Any two threads therefore have at least 1000 codes in common, which makes
                // them meet on the same entries of the process cache.
                const std::string code = "0.00\"" + std::to_string((i * 7 + t) % 5000) + "\"";
                if (compile_number_format_cached(code)->code != code) ++wrong;
                if (compile_number_format_thread_cached(code)->code != code) ++wrong;
            }
        });
    }
    // Joining must come before the count is read, and before the vector is destroyed: destroying a
    // thread that is still joinable ends the program.
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace kg::sheet
