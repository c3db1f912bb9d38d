// A formula the user typed that does not read is told in the user's words:
// the piece as typed, where it stands, never a token name of the parser.
#include <gtest/gtest.h>

#include "components/model/formula/parser.h"
#include "components/ui-desktop/editing/formula_faults.h"

namespace kg::sheet::ui {

namespace {

std::string fault_of(const char* typed, bool localized = false) {
    const auto parsed = parse_formula(typed, localized);
    return parsed ? std::string("(reads)") : formula_fault_message(typed, localized, parsed.error());
}

TEST(FormulaFaults, ThePieceAsTypedAndWhereItStands) {
    const std::string lead = "There's a problem with this formula: ";
    const struct {
        const char* typed;
        bool localized;
        std::string said;
    } cases[] = {
        {"=1+*2", false, "\xE2\x80\x9C*\xE2\x80\x9D at character 4 is out of place. An operator needs a value on each side."},
        {"=\"\xC3\xA9\"+*1", false, "\xE2\x80\x9C*\xE2\x80\x9D at character 6 is out of place. An operator needs a value on each side."},
        {"=A1)", false, "\xE2\x80\x9C)\xE2\x80\x9D at character 4 is out of place."},
        {"=123abc", false, "\xE2\x80\x9C" "abc\xE2\x80\x9D at character 5 is out of place."},
        {"=1:0", false, "\xE2\x80\x9C" "1\xE2\x80\x9D at character 2 is out of place."},
        {"=1+", false, "it ends after \xE2\x80\x9C+\xE2\x80\x9D, where a value, a reference or a function should follow."},
        {"=", false, "it is empty: type a value, a reference or a function after \xE2\x80\x9C=\xE2\x80\x9D."},
        {"=1~2", false, "\xE2\x80\x9C~\xE2\x80\x9D at character 3 can't be used in a formula."},
        {"=\"abc", false, "the text at character 2 has no closing quotation mark \xE2\x80\x9C\"\xE2\x80\x9D."},
        {"=(1 2", false, "a closing bracket \xE2\x80\x9C)\xE2\x80\x9D is missing before \xE2\x80\x9C" "2\xE2\x80\x9D at character 5."},
        {"=SUM(1", false, "a closing bracket \xE2\x80\x9C)\xE2\x80\x9D is missing at its end."},
        {"=SUM(1 2)", false, "\xE2\x80\x9C" "2\xE2\x80\x9D at character 8 is out of place among the function's arguments: separate them with \xE2\x80\x9C,\xE2\x80\x9D."},
        {"=SUMA(1 2)", true, "\xE2\x80\x9C" "2\xE2\x80\x9D at character 9 is out of place among the function's arguments: separate them with \xE2\x80\x9C;\xE2\x80\x9D."},
        {"=SUMA(1;*)", true, "\xE2\x80\x9C*\xE2\x80\x9D at character 9 is out of place. An operator needs a value on each side."},
    };
    for (const auto& c : cases) EXPECT_EQ(fault_of(c.typed, c.localized), lead + c.said) << c.typed;
}

// A refusal of the engine for a formula that reads as typed keeps its words,
// with its `pieces` in quotation marks, or says only that the formula does
// not read when it speaks the parser's language.
TEST(FormulaFaults, TheEnginesOwnRefusals) {
    EXPECT_EQ(typed_formula_message("=1+*2", false, "There's a problem with this formula: unexpected Op(\"*\")"),
              fault_of("=1+*2"));
    EXPECT_EQ(typed_formula_message("=SUM(1)", false, "There's a problem with this formula: unexpected `x`"),
              "There's a problem with this formula: unexpected \xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(typed_formula_message("=SUM(1)", false, "There's a problem with this formula: unexpected Word(\"x\")"),
              "There's a problem with this formula.");
}

}  // namespace

}  // namespace kg::sheet::ui
