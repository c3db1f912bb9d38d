#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "engine/formula/expr_debug.h"
#include "engine/formula/parser.h"
#include "engine/formula/printer.h"

namespace cellforge {
namespace {

// Fixed-seed generator: the same inputs on every run.
struct Lcg {
    std::uint64_t s = 12345;
    std::uint32_t next(std::uint32_t n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>((s >> 33) % n);
    }
};

// Random texts built from formula fragments, read plainly and in the
// localized language. Whatever parses must print to a canonical text that the
// plain parser reads back as the same tree and prints the same again; nothing
// may crash, hang or overflow on the rest. The fragments include the shapes
// that once printed text that read back differently or not at all: function
// names only their prefix keeps readable ("_xlfn.2X"), whole numbers before
// ":" ("1E+11:45" would print as a row range), names ending in "." before ":",
// a sheet-qualified name after "word:" ("a: b!c" is no 3-D reference), the
// trim operators over chains ("_xlfn._TRO_ALL(A1:11:C9)"), "_xleta." names,
// "@" over operators, and localized names the plain language cannot spell.
// The one accepted change: a trim whose operand the operator form cannot
// carry prints as TRIMRANGE, which trims the same cells, and a trim over an
// error literal as the error; both then stay put.
void check_round_trip(const std::string& text, bool localized, int& parsed) {
    auto r = parse_formula(text, localized);
    if (!r.ok()) return;
    ++parsed;
    const Expr& tree = r.value();
    const std::string printed = expr_to_formula_text(tree);
    auto again = parse_formula(printed, false);
    ASSERT_TRUE(again.ok()) << text << " printed as " << printed << ": " << again.error().message;
    EXPECT_EQ(expr_to_formula_text(again.value()), printed) << text;
    const std::string tree_text = expr_debug_text(tree);
    if (printed.find("TRIMRANGE(") != std::string::npos) return;
    static const std::regex kTrimOverError("Trim[A-Za-z]+\\(#");
    if (std::regex_search(tree_text, kTrimOverError)) return;
    EXPECT_EQ(expr_debug_text(again.value()), tree_text) << text << " printed as " << printed;
}

TEST(FormulaRoundTrip, RandomFragmentsPrintCanonically) {
    static const char* kFragments[] = {
        "A1", "$B$2", "C", "3", "1.5", "2E-3", ":", ".:", ":.", ".:.", ",", ";", " ", "(", ")", "{", "}",
        "+", "-", "*", "/", "^", "&", "%", "@", "#", "=", "<>", "<=", "<", ">", "SUM(", "IF(",
        "_xlfn.SINGLE(", "SINGLE(", "ANCHORARRAY(", "Sheet1!", "'My Sheet'!", "Jan:Mar!", "\"x\"", "\"a\"\"b\"",
        "TRUE", "#N/A", "#REF!", "Tbl", "[Qty]", "[@Qty]", "[[#Headers],[A]:[B]]", "[#All]", "name",
        "LAMBDA(", "x", "1:2", "A:B", "'", "[", "]", "!", "\\", "$", "1e999", "ä",
        "_xlfn.2X(", "_xlfn._xlws.", "_xlws.", "_xlfn._TRO_ALL(", "_xlfn._TRO_LEADING(", "_xleta.", "name.",
        "b!", "a", "11", "45", "1E+11", "0.", ".0.", "A1.", "_xludf.",
    };
    constexpr std::uint32_t kCount = sizeof kFragments / sizeof kFragments[0];
    Lcg g;
    int parsed = 0;
    for (int i = 0; i < 40000; ++i) {
        std::string text = "=";
        const std::uint32_t n = 1 + g.next(12);
        for (std::uint32_t k = 0; k < n; ++k) text += kFragments[g.next(kCount)];
        check_round_trip(text, i % 2 == 1, parsed);
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(parsed, 2000);  // the generator must reach the parser's successful paths
}

// The shapes named above, each once.
TEST(FormulaRoundTrip, ShapesThatOnceReadBackDifferently) {
    const struct {
        const char* text;
        bool localized;
        const char* printed;  // nullptr: refused
    } cases[] = {
        {"=_xlfn.2X(1)", false, "_xlfn.2X(1)"},
        {"=_xlfn._xlws._xlws.F(1)", false, "_xlws._XLWS.F(1)"},
        {"=1E+11:45", false, "1E+11:45"},
        {"=1E+11.:.45", false, "TRIMRANGE(1E+11:45,3,3)"},
        {"=4.5E+1:3", false, "45E+0:3"},
        {"=a: b! c", false, "a: b!c"},
        {"=_xlfn._TRO_ALL(A1:11:C9)", false, "TRIMRANGE(A1:11:C9,3,3)"},
        {"=_xleta._xleta.x", false, "_xleta._XLETA.X"},
        {"=SINGLE(1+2)", false, "_xlfn.SINGLE(1+2)"},
        {"=SINGLE(5%)", false, "_xlfn.SINGLE(5%)"},
        {"='My Sheet'!.0.", true, nullptr},
        {"='My Sheet'!Rate", true, "'My Sheet'!Rate"},
    };
    for (const auto& c : cases) {
        auto r = parse_formula(c.text, c.localized);
        if (c.printed == nullptr) {
            EXPECT_FALSE(r.ok()) << c.text;
            continue;
        }
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_EQ(expr_to_formula_text(r.value()), c.printed) << c.text;
        int parsed = 0;
        check_round_trip(c.text, c.localized, parsed);
    }
}

TEST(FormulaRoundTrip, ArbitraryBytesNeverCrash) {
    Lcg g;
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        const std::uint32_t n = g.next(40);
        for (std::uint32_t k = 0; k < n; ++k) text.push_back(static_cast<char>(g.next(256)));
        auto r = parse_formula(text, g.next(2) == 1);
        if (r.ok()) (void)expr_to_formula_text(r.value());
        else EXPECT_LE(r.error().position, text.size());
    }
}

}  // namespace
}  // namespace cellforge
