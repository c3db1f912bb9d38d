#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "components/model/formula/expr_debug.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"

namespace kg::sheet {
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
// "@" over operators, and localized names the plain language cannot spell;
// also white space at the edge of a table column, sheets and functions whose
// names start with "." or "$" and a digit, and "@" over a sign or a spill.
// The one accepted change: a trim whose operand the operator form cannot
// carry prints as TRIMRANGE, which trims the same cells, and a trim over an
// error literal as the error; both then stay put.
// True when the tree text holds "Trim", one or more letters, then "(#": a
// trim function over an error.
bool trims_an_error(const std::string& tree_text) {
    for (std::size_t at = tree_text.find("Trim"); at != std::string::npos; at = tree_text.find("Trim", at + 1)) {
        std::size_t i = at + 4;
        while (i < tree_text.size() && ascii_lower(tree_text[i]) >= 'a' && ascii_lower(tree_text[i]) <= 'z') ++i;
        if (i > at + 4 && tree_text.compare(i, 2, "(#") == 0) return true;
    }
    return false;
}

void check_round_trip(const std::string& text, bool localized, int& parsed) {
    auto r = parse_formula(text, localized);
    if (!r.ok()) return;
    ++parsed;
    const Expr& tree = r.value();
    const std::string printed = expr_to_formula_text(tree);
    EXPECT_LE(printed.size(), printed_form_bound(tree).bytes) << text;
    auto again = parse_formula(printed, false);
    ASSERT_TRUE(again.ok()) << text << " printed as " << printed << ": " << again.error().message;
    EXPECT_EQ(expr_to_formula_text(again.value()), printed) << text;
    const std::string tree_text = expr_debug_text_for_tests(tree);
    if (printed.find("TRIMRANGE(") != std::string::npos) return;
    if (trims_an_error(tree_text)) return;
    EXPECT_EQ(expr_debug_text_for_tests(again.value()), tree_text) << text << " printed as " << printed;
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
        "\t", "\r", ".S!", "$9X(", "[@[\tx]]", "Tbl[[]]", "SINGLE(-", "_xlfn.ANCHORARRAY(A1)", "BA", "FALSE",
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

// A formula text, the language it is read in, and the text it prints as
// (nullptr: the reader refuses it).
struct RoundTripPrintCase {
    const char* text;
    bool localized;
    const char* printed;
};

// Each case prints as its table says and reads back as the same tree.
void check_printed_cases(std::initializer_list<RoundTripPrintCase> cases) {
    for (const auto& c : cases) {
        auto r = parse_formula(c.text, c.localized);
        if (c.printed == nullptr) {
            EXPECT_FALSE(r.ok()) << c.text;
            continue;
        }
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message;
        EXPECT_EQ(expr_to_formula_text(r.value()), c.printed) << c.text;
        int parsed = 0;
        check_round_trip(c.text, c.localized, parsed);
    }
}

// The shapes named above, each once.
TEST(FormulaRoundTrip, ShapesThatOnceReadBackDifferently) {
    check_printed_cases({
        {"=_xlfn.2X(1)", false, "_xlfn.2X(1)"},
        {"=_xlfn._xlws._xlws.F(1)", false, "_xlfn._xlws._XLWS.F(1)"},
        {"=1E+11:45", false, "1E+11:45"},
        {"=1E+11.:.45", false, "TRIMRANGE(1E+11:45,3,3)"},
        {"=4.5E+1:3", false, "45E+0:3"},
        {"=a: b! c", false, "a: b!c"},
        {"=_xlfn._TRO_ALL(A1:11:C9)", false, "TRIMRANGE(A1:11:C9,3,3)"},
        {"=_xleta._xleta.x", false, "_xleta._XLETA.X"},
        {"=SINGLE(1+2)", false, "_xlfn.SINGLE(1+2)"},
        {"=SINGLE(5%)", false, "_xlfn.SINGLE(5%)"},
        {"='My Sheet'!.0.", true, nullptr},
        {"=.9()", true, nullptr},
        {"=AB.9()", true, "AB.9()"},
        {"=49:$9 E", false, "$9:49 E"},
        {"=5:$4\nd", true, "$4:5 d"},
        {"='My Sheet'!Rate", true, "'My Sheet'!Rate"},
    });
}

// The reader trims white space of every kind around a bare column name
// ("[@ Qty]" is Qty), so a this-row column with space at an edge keeps its
// inner brackets; an empty column name has no short form at all.
TEST(FormulaRoundTrip, TableColumnsWithSpaceAtAnEdge) {
    const struct {
        const char* text;
        const char* printed;
        const char* column;  // nullptr: none
    } cases[] = {
        {"=Tbl[@['\nQty]]", "Tbl[@[\nQty]]", "\nQty"},
        {"=Tbl[@[\tQty]]", "Tbl[@[\tQty]]", "\tQty"},
        {"=[@[Qty\v\v]]", "[@[Qty\v\v]]", "Qty\v\v"},
        {"=[@[\r]]", "[@[\r]]", "\r"},
        {"=[@[\f2]]", "[@[\f2]]", "\f2"},
        {"=[@[\xC2\xA0Qty]]", "[@[\xC2\xA0Qty]]", "\xC2\xA0Qty"},  // no-break space
        {"=[@[ Qty ]]", "[@[ Qty ]]", " Qty "},
        {"=[@ Qty ]", "[@Qty]", "Qty"},
        {"=[@[Unit Price]]", "[@[Unit Price]]", "Unit Price"},
        {"=Tbl[[\tQty]]", "Tbl[[\tQty]]", "\tQty"},
        {"=Tbl[[#This Row],[]]", "Tbl[[#This Row],[]]", ""},
        {"=Tbl[[]]", "Tbl[[]]", ""},
        {"=Tbl[@]", "Tbl[@]", nullptr},
        {"=Tbl[]", "Tbl[]", nullptr},
    };
    for (const auto& c : cases) {
        auto r = parse_formula(c.text, false);
        ASSERT_TRUE(r.ok()) << c.text;
        const auto* ref = r.value().get_if<StructuredRef>();
        ASSERT_NE(ref, nullptr) << c.text;
        EXPECT_EQ(ref->first_column.has_value(), c.column != nullptr) << c.text;
        if (c.column != nullptr && ref->first_column) {
            EXPECT_EQ(*ref->first_column, c.column) << c.text;
        }
        const std::string printed = expr_to_formula_text(r.value());
        EXPECT_EQ(printed, c.printed) << c.text;
        auto again = parse_formula(printed, false);
        ASSERT_TRUE(again.ok()) << printed;
        EXPECT_TRUE(again.value() == r.value()) << c.text << " printed as " << printed;
    }
}

// Trim operators next to texts that would join them: "TRUE." reads as one
// name, and a "." right after ":" or ".:" as another trim operator (":." or
// ".:."), so a space keeps them apart; the reader drops it.
TEST(FormulaRoundTrip, TrimOperatorsNextToDotsAndBooleans) {
    check_printed_cases({
        {"=TRUE .:1:5", false, "TRUE .:1:5"},
        {"=FALSE .:.B2", false, "FALSE .:.B2"},
        {"=TRUE:.B2", false, "TRUE:.B2"},
        {"=A1.:B2", false, "A1.:B2"},
        {"=x: .PD!A:.B", false, "x: .PD!A:.B"},
        {"=Sheet1!A1: .S!B:.C", false, "Sheet1!A1: .S!B:.C"},
        {"=Tbl[x].: .T[y]", false, "Tbl[x].: .T[y]"},
        {"=Tbl[x].:T[y]", false, "Tbl[x].:T[y]"},
        {"=Sheet1!A1:Sheet1!B2", false, "Sheet1!A1:Sheet1!B2"},
    });
}

// The digits after a sheet name read as a word only before ":" and a row
// ("Sheet1!1:3"); a name made of them could print nowhere else, so the
// reader refuses it as it refuses "1:0".
TEST(FormulaRoundTrip, DigitWordsAfterASheet) {
    check_printed_cases({
        {"=Sheet1!1:3", false, "Sheet1!1:3"},
        {"='My Sheet'!$2:5", false, "'My Sheet'!$2:5"},
        {"=Sheet1!0:3", false, nullptr},
        {"=Sheet1!8888:99999999", false, nullptr},
        {"=Sheet1!1048577:1", false, nullptr},
        {"=SUM(Sheet1!0:3,1)", false, nullptr},
    });
}

// A whole number before ":" prints in its exponent form where the text after
// the colon would make a row range of it, a function name starting with "$"
// and a digit included.
TEST(FormulaRoundTrip, NumbersBeforeColonAndFunctionNames) {
    check_printed_cases({
        {"=B:2.0:$9X(1)", false, "B:2E+0:$9X(1)"},
        {"=B:0.0:$9X(1):C", false, "B:0E+0:$9X(1):C"},
        {"=B:2.0:X(1)", false, "B:2:X(1)"},
        {"=1.0:$9X(1)", false, "1E+0:$9X(1)"},
        {"=A:B(1)", false, "A:B(1)"},
        // A trim right after ":" prints as TRIMRANGE: its number ends no
        // range before the next ":".
        {"=E:_xlfn._TRO_LEADING(T[x]:1):0.5", false, "E:TRIMRANGE(T[x]:1,1,1):0.5"},
    });
}

// A name next to a word it would join into one reference keeps its "_xleta."
// prefix: also before an area whose first word it would take ("A:BA:B" reads
// as the columns A to BA) and after a name on a sheet, whose word after "!"
// joins too; the upper-case one of two names takes the prefix, since the
// reader upper-cases what follows it.
TEST(FormulaRoundTrip, NamesThatWouldJoinTheNextWord) {
    check_printed_cases({
        {"=_xleta.A:BA:B", false, "_xleta.A:B:BA"},
        {"=_xleta.A:B", false, "_xleta.A:B"},
        {"=x.:_xleta.A:B:3", false, "TRIMRANGE(x:_xleta.A,1,1):B:3"},
        {"=_xleta.X:_xleta.A", false, "_xleta.X:A"},
        {"=A:B:Tbl", false, "A:B:Tbl"},
        {"='s t'!B:_xleta.A", false, "'s t'!B:_xleta.A"},
        {"=Sheet1!x:_xleta.A", false, "Sheet1!x:_xleta.A"},
        {"=x:'s t'!B", false, "x: 's t'!B"},
        {"=Tbl:A1", false, "Tbl:A1"},
    });
}

// "@-x" ends in the operand of the prefix minus, which would take a
// following ":", " ", "," or "%" into it ("@-b:1" is "@-(b:1)"): such an "@"
// prints in its function form, and a text ending in ")" pairs no word with
// the next one.
TEST(FormulaRoundTrip, AtOverASignBeforeStrongerOperators) {
    check_printed_cases({
        {"=SINGLE(-b):1", false, "_xlfn.SINGLE(-b):1"},
        {"=a:SINGLE(-b):c", false, "a:_xlfn.SINGLE(-b):c"},
        {"=(a,SINGLE(-b),c)", false, "(a,_xlfn.SINGLE(-b),c)"},
        {"=SINGLE(+b)%", false, "_xlfn.SINGLE(+b)%"},
        {"=SINGLE(-x) y", false, "_xlfn.SINGLE(-x) y"},
        {"=SINGLE(SINGLE(-x)):1", false, "@_xlfn.SINGLE(-x):1"},
        {"=SINGLE(1+b):c", false, "_xlfn.SINGLE(1+b):c"},
        {"=SINGLE(-b)^2", false, "@-b^2"},
        {"=@-A1:B2", false, "@-A1:B2"},
    });
}

// The reader keeps an intersection's space only between words, errors,
// brackets and parentheses: an "@", a spill or a trim whose text would put
// a number, a "#" or a bare bracket next to the space prints in its
// function form.
TEST(FormulaRoundTrip, IntersectionSpacesNextToFunctionForms) {
    check_printed_cases({
        {"=_xlfn.SINGLE(A1#) x", false, "@ANCHORARRAY(A1) x"},
        {"=_xlfn.ANCHORARRAY(A1) x", false, "ANCHORARRAY(A1) x"},
        {"=Tbl[x]-_xlfn.SINGLE(0.5) C3", false, "Tbl[x]-_xlfn.SINGLE(0.5) C3"},
        {"=_xlfn._TRO_ALL(A1:1) x", false, "TRIMRANGE(A1:1,3,3) x"},
        {"=x _xlfn._TRO_ALL([@y]:A1)", false, "x TRIMRANGE([@y]:A1,3,3)"},
        {"=A1:B9 B2:C3", false, "A1:B9 B2:C3"},
        {"=Tbl[Qty] Tbl[#This Row]", false, "Tbl[Qty] Tbl[@]"},
        {"=A1# ", false, "A1#"},
    });
}

// Before ":", an "@" or a trim operator whose last word would join the word
// after the colon ("@A1:B2" reads as "@(A1:B2)", "T[x].:B2:C3" as
// "T[x].:(B2:C3)") prints in its function form; a trimmed area after a name
// offers its first word to it ("_xleta.B:B.:.B"); an "@" over a trim
// operator is a function form too ("@[@x].:.1" reads as a trim of "@[@x]").
TEST(FormulaRoundTrip, OperandsThatWouldJoinAcrossAColon) {
    check_printed_cases({
        {"=SINGLE(A1):B2", false, "_xlfn.SINGLE(A1):B2"},
        {"=SINGLE(Sheet1!A1):B2", false, "_xlfn.SINGLE(Sheet1!A1):B2"},
        {"=SINGLE(S!n):T[x]", false, "_xlfn.SINGLE(S!n):T[x]"},  // "S!n:T" reads the columns N to T
        {"=SINGLE(S!n):x", false, "_xlfn.SINGLE(S!n):x"},
        {"=x=_xlfn.SINGLE(A1).:A1#", false, "x=TRIMRANGE(_xlfn.SINGLE(A1):A1#,1,1)"},
        {"=_xlfn._TRO_LEADING(T[x]:B2):C3", false, "TRIMRANGE(T[x]:B2,1,1):C3"},
        {"=T[x].:_xleta.B:B", false, "TRIMRANGE(T[x]:B,1,1):B"},
        {"=SINGLE(A1):C", false, "@A1:C"},
        {"=@A1:B2", false, "@A1:B2"},
        {"=T[x].:B2", false, "T[x].:B2"},
        {"=_xleta.B:B.:.B:B", false, "_xleta.B:B.:.B:B"},
        // A trimmed area whose first word the cell or name before ":"
        // would take ("B2:A1.:$A$1" reads "B2:A1" first) prints as
        // TRIMRANGE, as does one after a lower-case name, which the
        // prefix would upper-case.
        {"=B2:_xlfn._TRO_LEADING(A1:$A$1)", false, "B2:TRIMRANGE(A1:$A$1,1,1)"},
        {"=Sheet1!B2:_xlfn._TRO_ALL(A1:C3)%", false, "Sheet1!B2:TRIMRANGE(A1:C3,3,3)%"},
        {"=Sheet1!A:_xlfn._TRO_LEADING(A:B)", false, "Sheet1!A:TRIMRANGE(A:B,1,1)"},
        {"=x:_xlfn._TRO_LEADING(A:B)", false, "x:TRIMRANGE(A:B,1,1)"},
        {"=Sheet1!B2:_xlfn._TRO_LEADING(A:B)", false, "Sheet1!B2:A.:B"},
        {"=1^SINGLE([@x].:.1)", false, "1^_xlfn.SINGLE([@x].:.1)"},
        {"=@A1.:.B2", false, "@A1.:.B2"},
    });
}

// A trim operator right after ":" would take the whole range before it as
// its left side ("a:T[x].:.1" is a trim of "a:T[x]"): it prints as
// TRIMRANGE there; before ":" and after other operators it keeps its form.
TEST(FormulaRoundTrip, TrimOperatorsOnTheRightOfAColon) {
    check_printed_cases({
        {"=_xlfn._TRO_ALL(T[x]:_xlfn._TRO_ALL(T[x]:1))", false, "TRIMRANGE(T[x]:TRIMRANGE(T[x]:1,3,3),3,3)"},
        {"=a:_xlfn._TRO_LEADING(T[x]:1)%", false, "a:TRIMRANGE(T[x]:1,1,1)%"},
        {"=_xlfn._TRO_LEADING(T[x]:1):a", false, "T[x].:1:a"},
        {"=a+T[x].:1", false, "a+T[x].:1"},
        {"=a:A1.:B2", false, "a:A1.:B2"},
    });
}

// Inside parentheses a prefix "-" takes a union into its operand
// ("(x.:-a,b)" trims "x:-(a,b)"); in TRIMRANGE's arguments the union's ","
// would split the call, so the range takes parentheses there.
TEST(FormulaRoundTrip, UnionsInsideTrimRange) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"=(x.:-a,b)", "(TRIMRANGE((x:-a,b),1,1))"},
        {"=(T[x].:-a,b c)", "(TRIMRANGE((T[x]:-a,b c),1,1))"},
        {"=_xlfn._TRO_ALL((a,b))", "TRIMRANGE((a,b),3,3)"},
        {"=(a.:-b c)", "(TRIMRANGE(a:-b c,1,1))"},
    };
    for (const auto& c : cases) {
        auto r = parse_formula(c.text, false);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_EQ(expr_to_formula_text(r.value()), c.printed) << c.text;
        // Read back, the call keeps its three arguments.
        auto again = parse_formula(c.printed, false);
        ASSERT_TRUE(again.ok()) << c.printed;
        const Expr* call = &again.value();
        if (const auto* p = call->get_if<ExprParen>()) call = &*p->inner;
        ASSERT_TRUE(call->is<ExprFunc>()) << c.printed;
        EXPECT_EQ(call->as<ExprFunc>().args.size(), 3u) << c.printed;
    }
}

// A trim over one cell prints as TRIMRANGE, which starts with no sheet
// prefix: after ":" it takes no space (which the reader drops, so the text
// read back printed without it); a trimmed area on a sheet keeps its space.
TEST(FormulaRoundTrip, TrimsOverSheetCellsAfterAColon) {
    check_printed_cases({
        {"=a:_xlfn._TRO_LEADING(F!$A$2)", false, "a:TRIMRANGE(F!$A$2,1,1)"},
        {"=a:_xlfn._TRO_ALL('s t'!B2)%", false, "a:TRIMRANGE('s t'!B2,3,3)%"},
        {"=x:@M:_xlfn._TRO_TRAILING(S!A1):y", false, "x:@M:TRIMRANGE(S!A1,2,2):y"},
        {"=a:_xlfn._TRO_ALL(Sheet1!A1:B2)", false, "a: Sheet1!A1.:.B2"},
    });
}

std::string nested_in_parens(int levels, std::string_view inner) {
    return std::string(static_cast<std::size_t>(levels), '(') + std::string(inner) +
           std::string(static_cast<std::size_t>(levels), ')');
}

std::string joined_by_plus(int count, std::string_view term) {
    std::string out(term);
    for (int i = 1; i < count; ++i) out.append("+").append(term);
    return out;
}

// A formula is kept as its printed text, which may nest deeper than the text
// typed (each trim printed as TRIMRANGE wraps what comes before it in a
// call) or be longer ("1e14" prints as 15 digits). The reader refuses a
// formula whose printed text it would refuse, with that limit's error at
// the start; below the limits, and for a formula that prints without such
// nesting, nothing changes.
TEST(FormulaRoundTrip, PrintedTextWithinTheReadersLimits) {
    const struct {
        std::string text;
        std::string printed;  // or "error: message @position"
    } cases[] = {
        {nested_in_parens(252, "n_x .:n_y .:n_z"), nested_in_parens(252, "TRIMRANGE(TRIMRANGE(n_x:n_y,1,1):n_z,1,1)")},
        {nested_in_parens(253, "n_x .:n_y .:n_z"), "error: formula is nested too deeply @0"},
        {nested_in_parens(254, "A1.:B2:C3"), nested_in_parens(254, "A1.:B2:C3")},
        {joined_by_plus(512, "1e14"), joined_by_plus(512, "100000000000000")},  // 8191 characters printed
        {joined_by_plus(513, "1e14"), "error: formula is longer than 8192 characters @0"},
    };
    for (const auto& c : cases) {
        auto r = parse_formula(c.text, false);
        const std::string got = r.ok() ? expr_to_formula_text(r.value())
                                       : "error: " + r.error().message + " @" + std::to_string(r.error().position);
        EXPECT_EQ(got, c.printed) << c.text.substr(0, 300);
        if (!r.ok()) {
            // The limit's kind comes along with its message.
            EXPECT_EQ(r.error().kind, c.printed.find("deeply") != std::string::npos ? ParseError::Kind::TooDeep
                                                                                     : ParseError::Kind::TooLong);
            continue;
        }
        auto again = parse_formula(got, false);
        ASSERT_TRUE(again.ok()) << again.error().message;
        EXPECT_EQ(expr_to_formula_text(again.value()), got);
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
}  // namespace kg::sheet
