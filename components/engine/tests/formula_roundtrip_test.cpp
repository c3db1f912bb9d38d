#include <gtest/gtest.h>

#include <cstdint>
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

// Random texts built from formula fragments. Whatever parses must print to a
// canonical text that parses back to the same tree and prints the same
// again; nothing may crash, hang or overflow on the rest. (Names that end in
// "." or come from "_xleta.", and a whole number in exponent form before ":",
// print ambiguously and are left out.)
TEST(FormulaRoundTrip, RandomFragmentsPrintCanonically) {
    static const char* kFragments[] = {
        "A1", "$B$2", "C", "3", "1.5", "2E-3", ":", ".:", ":.", ",", ";", " ", "(", ")", "{", "}",
        "+", "-", "*", "/", "^", "&", "%", "@", "#", "=", "<>", "<=", "<", ">", "SUM(", "IF(",
        "_xlfn.SINGLE(", "ANCHORARRAY(", "Sheet1!", "'My Sheet'!", "Jan:Mar!", "\"x\"", "\"a\"\"b\"",
        "TRUE", "#N/A", "#REF!", "Tbl", "[Qty]", "[@Qty]", "[[#Headers],[A]:[B]]", "[#All]", "name",
        "LAMBDA(", "x", "1:2", "A:B", "'", "[", "]", "!", "\\", "$", "1e999", "ä",
    };
    constexpr std::uint32_t kCount = sizeof kFragments / sizeof kFragments[0];
    Lcg g;
    int parsed = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text = "=";
        const std::uint32_t n = 1 + g.next(12);
        for (std::uint32_t k = 0; k < n; ++k) text += kFragments[g.next(kCount)];
        auto r = parse_formula(text, false);
        if (r.index() != 0) continue;
        ++parsed;
        const Expr& tree = std::get<0>(r);
        const std::string printed = expr_to_formula_text(tree);
        if (printed.find("TRIMRANGE") != std::string::npos) continue;  // reads back as a function
        auto again = parse_formula(printed, false);
        ASSERT_EQ(again.index(), 0u) << text << " printed as " << printed << ": " << std::get<1>(again).message;
        EXPECT_EQ(expr_debug_text(std::get<0>(again)), expr_debug_text(tree)) << text << " printed as " << printed;
        EXPECT_EQ(expr_to_formula_text(std::get<0>(again)), printed) << text;
    }
    EXPECT_GT(parsed, 1000);  // the generator must reach the parser's successful paths
}

TEST(FormulaRoundTrip, ArbitraryBytesNeverCrash) {
    Lcg g;
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        const std::uint32_t n = g.next(40);
        for (std::uint32_t k = 0; k < n; ++k) text.push_back(static_cast<char>(g.next(256)));
        auto r = parse_formula(text, g.next(2) == 1);
        if (r.index() == 0) (void)expr_to_formula_text(std::get<0>(r));
        else EXPECT_LE(std::get<1>(r).position, text.size());
    }
}

}  // namespace
}  // namespace cellforge
