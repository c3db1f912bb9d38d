/*
 * Pins down what the formula parser accepts, the tree it builds and the error it gives otherwise.
 * Most tests are tables of formula text against one expected string, which tree() makes from
 * either outcome. The tests for mistakes and limits read the error's fields directly, because
 * callers depend on those and not only on the message. The last test takes parsed trees further,
 * through copying, equality and the functions that walk them.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/model/formula/expr_debug.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"

namespace kg::sheet {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Expr
// and outside the unnamed one below. Without it a failed comparison of two trees would not show
// them in this readable form.
inline void PrintTo(const Expr& e, std::ostream* os) { *os << expr_debug_text_for_tests(e); }

namespace {

// Folds both outcomes into one string, the tree's debug text or "error: message @position", so a
// single table can mix formulas that parse with ones that do not.
std::string tree(std::string_view text, bool localized = false) {
    auto r = parse_formula(text, localized);
    if (!r.ok()) {
        const auto& e = r.error();
        return "error: " + e.message + " @" + std::to_string(e.position);
    }
    return expr_debug_text_for_tests(r.value());
}

struct Case { std::string text; std::string tree; };

// A prefix minus binds tighter than "^", so -2^2 is (-2)^2 = 4, and "^" groups from the left, so
// 2^3^2 is (2^3)^2 = 64 and not 512. The postfix "%" binds tighter still than the minus.
TEST(Parser, PrecedenceAndAssociativity) {
    // A space is an operator only between operands that can be references; in "= 1 + 2" it is
    // dropped. That is why "SUM (A1)" is no call but the name SUM intersected with a parenthesis.
    // ":" binds tighter than the space.
    const Case cases[] = {
        {"=-2^2", "Binary(Pow, Neg(2), 2)"},
        {"=2^3^2", "Binary(Pow, Binary(Pow, 2, 3), 2)"},
        {"=-A1%", "Neg(Percent(Ref(A1)))"},
        {"=1+2*3", "Binary(Add, 1, Binary(Mul, 2, 3))"},
        {"=\"a\"&1+2", "Binary(Concat, \"a\", Binary(Add, 1, 2))"},
        {"=1-2-3", "Binary(Sub, Binary(Sub, 1, 2), 3)"},
        {"=1<2=TRUE", "Binary(Eq, Binary(Lt, 1, 2), TRUE)"},
        {"= 1 + 2", "Binary(Add, 1, 2)"},
        {"=--A1", "Neg(Neg(Ref(A1)))"},
        {"=A1 B1", "Binary(Intersect, Ref(A1), Ref(B1))"},
        {"=A1:B9 B2:C3", "Binary(Intersect, Ref(A1:B9), Ref(B2:C3))"},
        {"=(A:A) (3:3)", "Binary(Intersect, Paren(Ref(A:A)), Paren(Ref(3:3)))"},
        {"=SUM (A1)", "Binary(Intersect, Name(SUM), Paren(Ref(A1)))"},
        {"=A1:B2 C1:D2:E5", "Binary(Intersect, Ref(A1:B2), Binary(Range, Ref(C1:D2), Ref(E5)))"},
        {"=2*50%", "Binary(Mul, 2, Percent(50))"},
    };
    for (const auto& c : cases) EXPECT_EQ(tree(c.text), c.tree) << c.text;
}

TEST(Parser, References) {
    // Two plain corners join into one Ref, while a range whose second corner has its own sheet or
    // is a call stays a Binary(Range). XFE lies one past the last column, XFD, so it reads as a
    // name. The dots of a trim operator tell which end is trimmed: before the colon the leading
    // one, after it the trailing one. ANCHORARRAY becomes a Spill over the single cell here but
    // stays an ordinary call over an area.
    const Case cases[] = {
        {"=A1:B2", "Ref(A1:B2)"},
        {"=Sheet1!A1:B2", "Ref(Sheet1!A1:B2)"},
        {"=Sheet1!A1:Sheet1!B2", "Binary(Range, Ref(Sheet1!A1), Ref(Sheet1!B2))"},
        {"=A1:INDEX(B:B,3)", "Binary(Range, Ref(A1), Func(INDEX, Ref(B:B), 3))"},
        {"=A:C", "Ref(A:C)"},
        {"=$1:3", "Ref($1:3)"},
        {"=1:1", "Ref(1:1)"},
        {"=5:3", "Ref(3:5)"},  // a reversed range reads in order
        {"=SUM(01:03)", "Func(SUM, Ref(1:3))"},  // leading zeros of whole rows drop
        {"=$0001:000000000012", "Ref($1:12)"},
        {"=00:3", "error: unexpected `00` @2"},
        {"=$A:B", "Ref($A:B)"},
        {"=A1:C", "Binary(Range, Ref(A1), Name(C))"},
        {"=XFE:XFE", "Binary(Range, Name(XFE), Name(XFE))"},
        {"=$B$7", "Ref($B$7)"},
        {"=A1#", "Spill(Ref(A1))"},
        {"=_xlfn.ANCHORARRAY(A1)", "Spill(Ref(A1))"},
        {"=ANCHORARRAY(A1:B2)", "Func(ANCHORARRAY, Ref(A1:B2))"},
        {"=A1.:C9", "TrimLeading(Ref(A1:C9))"},
        {"=A1:.C9", "TrimTrailing(Ref(A1:C9))"},
        {"=A1.:.C9", "TrimAll(Ref(A1:C9))"},
        {"=A.:.C", "TrimAll(Ref(A:C))"},
        {"=_xlfn._TRO_ALL(A1:C9)", "TrimAll(Ref(A1:C9))"},
        {"=@A1:B5", "ImplicitIntersection(Ref(A1:B5))"},
        {"=SINGLE(A1:B5)", "ImplicitIntersection(Ref(A1:B5))"},
        {"=Sheet1!Total", "Name(Sheet1!Total)"},
        {"='My Sheet'!Rate", "Name(My Sheet!Rate)"},
        {"=Jan:Mar!B2", "Ref(Jan:Mar!B2)"},
        {"='Jan 1:Mar 1'!B2:C3", "Ref('Jan 1:Mar 1'!B2:C3)"},
        {"=Sheet1!#REF!", "#REF!"},
        {"=_xleta.abc", "Name(ABC)"},
        {"=Rate*2", "Binary(Mul, Name(Rate), 2)"},
        {"=Umsätze", "Name(Umsätze)"},
    };
    for (const auto& c : cases) EXPECT_EQ(tree(c.text), c.tree) << c.text;
}

TEST(Parser, CallsArgumentsAndLiterals) {
    // A comma separates arguments directly inside a call but is the union operator inside a
    // further pair of parentheses. An empty place between commas becomes Missing, so IF(A1,,) has
    // three arguments while F() has none. A sign before a number in an array constant is folded
    // into the number, since arrays hold constants and not operators.
    const Case cases[] = {
        {"=SUM(A1,B1)", "Func(SUM, Ref(A1), Ref(B1))"},
        {"=SUM((A1,B1))", "Func(SUM, Paren(Binary(Union, Ref(A1), Ref(B1))))"},
        {"=IF(A1,,)", "Func(IF, Ref(A1), Missing, Missing)"},
        {"=IF(A1,,2)", "Func(IF, Ref(A1), Missing, 2)"},
        {"=F()", "Func(F)"},
        {"=_xlfn.xlookup(1,A:A,B:B)", "Func(XLOOKUP, 1, Ref(A:A), Ref(B:B))"},
        {"=_xlfn._xlws.sort(A1:A3)", "Func(SORT, Ref(A1:A3))"},
        {"=_xludf.myFn(1)", "Func(_xludf.MYFN, 1)"},
        // A prefixed name the file format does not list is a function
        // unknown here: it keeps the prefix the file wrote.
        {"=_xlfn.futureFn(3)", "Func(_xlfn.FUTUREFN, 3)"},
        {"=_XLFN._XLWS.NewFn(1)", "Func(_xlfn._xlws.NEWFN, 1)"},
        {"=_xlws.NewFn(1)", "Func(_xlws.NEWFN, 1)"},
        {"=FOO(1)", "Func(FOO, 1)"},
        {"=LAMBDA(x,x*2)(5)", "Call(Func(LAMBDA, Name(x), Binary(Mul, Name(x), 2)), 5)"},
        {"=f(1)(2)(3)", "Call(Call(Func(F, 1), 2), 3)"},
        {"={1,2;3,4}", "Array({1,2;3,4})"},
        {"={1,-2}", "Array({1,-2})"},
        {"={\"a\",TRUE;#N/A,+3}", "Array({\"a\",TRUE;#N/A,3})"},
        {"=#n/a", "#N/A"},
        {"=\"x\"\"y\"", "\"x\"\"y\""},
        {"=true", "TRUE"},
        {"=1E+15", "1E+15"},
    };
    for (const auto& c : cases) EXPECT_EQ(tree(c.text), c.tree) << c.text;
    // In the localized reading "\" separates the columns of an array and ";" its rows, and the
    // truth value has its translated name.
    EXPECT_EQ(tree("={1\\VERDADERO;3\\4}", true), "Array({1,TRUE;3,4})");
    // The comma is the decimal sign here, so "1,5;2" is two arguments, 1.5 and 2; read plainly,
    // the comma would separate arguments.
    EXPECT_EQ(tree("=SUM(1,5;2)", true), "Func(SUM, 1.5, 2)");
}

TEST(Parser, StructuredReferences) {
    // Several spellings lead to one tree: two columns separated by a comma read as a column range,
    // white space around an item and its letter case do not matter, and "#This Row" shows as "@".
    // An apostrophe escapes the next character, so "It''s" names the column It's.
    const Case cases[] = {
        {"=Tbl[[#Headers],[Qty]]", "Struct(Tbl[[#Headers],[Qty]])"},
        {"=Tbl[[Qty]:[Price]]", "Struct(Tbl[[Qty]:[Price]])"},
        {"=Tbl[[Qty],[Price]]", "Struct(Tbl[[Qty]:[Price]])"},
        {"=[@Qty]", "Struct([@Qty])"},
        {"=Tbl[It''s]", "Struct(Tbl[It''s])"},
        {"=Tbl[ #All ]", "Struct(Tbl[#All])"},
        {"=Tbl[#all]", "Struct(Tbl[#All])"},
        {"=Tbl[]", "Struct(Tbl[])"},
        {"=Tbl[[A],[B],[C]]", "error: a structured reference names at most two columns @3"},
        {"=Tbl[[a]b]", "error: unexpected `b` in structured reference @3"},
        {"=[[a]b]", "error: unexpected `b` in structured reference @6"},
        {"=1+[[a]b]", "error: unexpected `b` in structured reference @8"},
        {"=[[a]b]+1", "error: unexpected `b` in structured reference @6"},
        {"=Sheet1!Tbl[Qty]", "error: unexpected Struct(\"Qty\") @10"},
        {"=Tbl[Qty] Tbl[#This Row]", "Binary(Intersect, Struct(Tbl[Qty]), Struct(Tbl[@]))"},
        {"=SUM(Tbl[Qty])", "Func(SUM, Struct(Tbl[Qty]))"},
    };
    for (const auto& c : cases) EXPECT_EQ(tree(c.text), c.tree) << c.text;
}

TEST(Parser, Errors) {
    // Some of these are valid elsewhere: a union needs parentheses around it, and a sheet span
    // takes a cell or area but no name. In "1:0" the 0 is no row number, so no row range forms and
    // the parser stops at the 1. An empty text fails just as a lone "=" does.
    const Case cases[] = {
        {"=A1:B2#", "error: unexpected Op(\"#\") @5"},
        {"=A1,B1", "error: unexpected `,` @2"},
        {"=Jan:Mar!Total", "error: invalid 3-D reference @13"},
        {"=Sheet1!", "error: expected a reference after the sheet name, found end of formula @0"},
        {"=Sheet1!1", "error: expected a reference after the sheet name, found Number(1.0) @8"},
        {"=123abc", "error: unexpected Word(\"abc\") @3"},
        {"=1:0", "error: unexpected `1` @1"},
        {"=Sheet1!0:3", "error: unexpected `0` @8"},
        {"={1,2;3}", "error: array rows must have the same length @7"},
        {"={A1}", "error: array constants may only contain constants, found Word(\"A1\") @3"},
        {"={}", "error: array constants may only contain constants, found RBrace @2"},
        {"={1,-x}", "error: expected a number in array, found Word(\"x\") @5"},
        {"={1 2}", "error: expected `,`, `;` or `}`, found Number(2.0) @4"},
        {"=", "error: unexpected end of formula @0"},
        {"", "error: unexpected end of formula @0"},
        {"=1+", "error: unexpected end of formula @0"},
        {"==1", "error: unexpected Op(\"=\") @1"},
        {"=(1", "error: expected `)`, found end of formula @2"},
        {"=SUM(1 2)", "error: expected `,` or `)`, found Number(2.0) @7"},
        {"=SUM(1", "error: expected `,` or `)`, found end of formula @0"},
        {"=)", "error: unexpected `)` @1"},
        {"=1)", "error: unexpected `)` @1"},
        {"=\"abc", "error: unterminated text @0"},
    };
    for (const auto& c : cases) EXPECT_EQ(tree(c.text), c.tree) << c.text;
}

// Callers word a mistake from its kind and the piece it names, never from
// the message.
TEST(Parser, MistakesByKind) {
    using M = ParseError::Mistake;
    // One expected error: found is the offending piece as the parser words it, and at_end says
    // that the formula ran out instead. In this table found is empty whenever at_end is true.
    struct MistakeCase {
        const char* text;
        M mistake;
        const char* found;
        bool at_end;
    };
    // The same mistake can come with a piece or with the end of the text, as the pairs for "(1"
    // and "SUM(1" show. Mistakes of kind Other name no piece, even "=Sheet1!", which does stop
    // early.
    const MistakeCase cases[] = {
        {"=1~2", M::UnexpectedCharacter, "~", false},
        {"=\"abc", M::UnterminatedText, "", false},
        {"='Sheet 1!A1", M::UnterminatedSheetName, "", false},
        {"=(1", M::ExpectedCloseBracket, "", true},
        {"=(1 2", M::ExpectedCloseBracket, "Number(2.0)", false},
        {"=SUM(1 2)", M::ExpectedSeparatorOrClose, "Number(2.0)", false},
        {"=SUM(1", M::ExpectedSeparatorOrClose, "", true},
        {"=)", M::UnexpectedToken, "`)`", false},
        {"=1:0", M::UnexpectedToken, "`1`", false},
        {"=1+", M::UnexpectedToken, "", true},
        {"={1,2;3}", M::Other, "", false},
        {"=Sheet1!", M::Other, "", false},
    };
    for (const auto& c : cases) {
        const ParseResult<Expr> r = parse_formula(c.text, false);
        // Stops the test at a formula that parses, because the checks below read an error that
        // would not be there.
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().mistake, c.mistake) << c.text;
        EXPECT_EQ(r.error().found, c.found) << c.text;
        EXPECT_EQ(r.error().at_end, c.at_end) << c.text;
    }
    // A localized word the plain language would read otherwise is named as typed.
    EXPECT_EQ(parse_formula("=.9(1)", true).error().found, "`.9(`");
}

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(Parser, Limits) {
    // 255 arguments parse, 256 do not.
    EXPECT_TRUE(parse_formula("=F(" + repeat("1,", 254) + "1)", false).ok());
    // 255 times "1," and a last "1" make 256 arguments. The text before that last "1" takes 3 +
    // 510 = 513 characters, so 514 is the offset of the closing bracket.
    EXPECT_EQ(tree("=F(" + repeat("1,", 255) + "1)"), "error: too many arguments @514");
    // Text after the call leaves the position where it was.
    EXPECT_EQ(tree("=F(" + repeat("1,", 255) + "1)+1"), "error: too many arguments @" + std::to_string(2 + 512));
    // 255 nested parentheses parse, 256 do not.
    EXPECT_TRUE(parse_formula(repeat("(", 255) + "1" + repeat(")", 255), false).ok());
    // There is no leading "=" here, so the brackets take offsets 0 to 255 and 256 is the offset of
    // the "1".
    EXPECT_EQ(tree(repeat("(", 256) + "1" + repeat(")", 256)), "error: formula is nested too deeply @256");
    // Prefix operators nest too; deep input is refused, not a stack overflow.
    EXPECT_EQ(tree(repeat("-", 8000) + "1").rfind("error: formula is nested too deeply", 0), 0u);
    // rfind with a start of 0 can match only at the beginning, which makes this a prefix check
    // that ignores the position.
    EXPECT_EQ(tree(repeat("f(", 2000) + "1" + repeat(")", 2000)).rfind("error: formula is nested too deeply", 0), 0u);
    // Each "%" wraps what precedes it in another node, so postfix operators use up depth as well,
    // although the text has no brackets.
    EXPECT_EQ(tree("1" + repeat("%", 300)).rfind("error: formula is nested too deeply", 0), 0u);
    // Length counts characters: 8192 two-byte characters pass, 8193 ASCII do not.
    std::string wide = "\"" + repeat("ä", 8190) + "\"";
    // 8190 letters and two quotes make exactly 8192 characters but 16382 bytes, so a limit counted
    // in bytes would refuse this.
    EXPECT_TRUE(parse_formula(wide, false).ok());
    // The leading "=" is not counted: 8193 digits are one too many, while the next formula has 3 +
    // 2 * 4095 = 8193 characters with its "=" and passes.
    EXPECT_EQ(tree("=" + repeat("1", 8193)), "error: formula is longer than 8192 characters @0");
    EXPECT_TRUE(parse_formula("=11" + repeat("+1", 4095), false).ok());  // 8192 characters
    // Callers tell a formula past a limit from a mistake by the kind.
    EXPECT_EQ(parse_formula(repeat("(", 256) + "1" + repeat(")", 256), false).error().kind, ParseError::Kind::TooDeep);
    EXPECT_EQ(parse_formula("=" + repeat("1", 8193), false).error().kind, ParseError::Kind::TooLong);
    // Too many arguments is reported as a plain syntax error, unlike the limits on depth and
    // length.
    EXPECT_EQ(parse_formula("=F(" + repeat("1,", 255) + "1)", false).error().kind, ParseError::Kind::Syntax);
    // A formula that stops where an operand was due is told apart by its kind;
    // a missing bracket at the end is another fault.
    for (const char* text : {"=", "=1+", "=SUM(", "=-"})
        EXPECT_EQ(parse_formula(text, false).error().kind, ParseError::Kind::UnexpectedEnd) << text;
    // "=SUM(" above still waits for an operand, whereas "=SUM(1" has one and lacks only its
    // bracket, hence the different kinds.
    for (const char* text : {"=(1", "=SUM(1", "=Sheet1!", "=)"})
        EXPECT_EQ(parse_formula(text, false).error().kind, ParseError::Kind::Syntax) << text;
    // A long flat chain parses without deep recursion; its left-deep tree
    // (4096 levels at most) copies, compares, prints and is destroyed.
    auto chain = parse_formula("=1" + repeat("+1", 4000), false);
    ASSERT_TRUE(chain.ok());
    Expr copy = chain.value();
    EXPECT_EQ(copy, chain.value());
    // The printed text carries no leading "=".
    EXPECT_EQ(expr_to_formula_text(copy), "1" + repeat("+1", 4000));
    // Since "+" groups from the left, the root is the last "+" of the chain.
    EXPECT_EQ(expr_to_json(copy)["op"], "Add");
}

TEST(Tree, EqualityCopyAndWalkers) {
    Expr a = parse_formula("=SUM(A1,Sheet2!B2:C3,Tbl[Qty])+\"t\"", false).value();
    Expr b = a;  // deep copy
    EXPECT_EQ(a, b);
    // Copies share the characters of a text literal, so the two pointers are equal; the child
    // nodes checked next are separate objects.
    EXPECT_EQ(a.as<ExprBinary>().right->as<SharedText>().get(), b.as<ExprBinary>().right->as<SharedText>().get());
    EXPECT_NE(a.as<ExprBinary>().left.get(), b.as<ExprBinary>().left.get());
    EXPECT_NE(a, parse_formula("=SUM(A1,Sheet2!B2:C3,Tbl[Qty])+\"u\"", false).value());
    // The sheet name and the table reference are held apart from the node:
    // a copy owns its own, and equality reads them.
    auto args = [](Expr& e) -> std::vector<Expr>& { return e.as<ExprBinary>().left->as<ExprFunc>().args; };
    // Argument 1 is Sheet2!B2:C3. Only the copy is changed, and the original is then read to see
    // that the edit did not reach it.
    args(b)[1].as<Reference>().sheet.get_if<SheetSingle>()->name = "Other";
    EXPECT_EQ(reference_to_text(args(a)[1].as<Reference>()), "Sheet2!B2:C3");
    EXPECT_NE(a, b);
    // Assigning makes the two trees equal again, so the inequality checked below can come only
    // from the table name.
    b = a;
    args(b)[2].as<StructuredRef>().table = "Other";
    EXPECT_EQ(args(a)[2].as<StructuredRef>().table, "Tbl");
    EXPECT_NE(a, b);
    b = a;
    // No sheet, two different single sheets, and two spans that differ only in their last sheet.
    // All 25 ordered pairs are compared, and just those of a formula with itself may be equal.
    const char* sheet_parts[] = {"=A1", "=Sheet2!A1", "=Sheet3!A1", "=Sheet2:Sheet3!A1", "=Sheet2:Sheet4!A1"};
    for (const char* x : sheet_parts) {
        for (const char* y : sheet_parts) {
            EXPECT_EQ(parse_formula(x, false).value() == parse_formula(y, false).value(), x == y) << x << " " << y;
        }
    }
    auto refs = collect_references(a);
    // The table reference is not collected, which leaves A1 and the area on Sheet2, in the order
    // they are written. The size has to be asserted before refs[1] is read.
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(reference_to_text(*refs[1]), "Sheet2!B2:C3");
    // A function is listed before the functions in its arguments, and those follow from left to
    // right.
    EXPECT_EQ(collect_function_names(parse_formula("=IF(SUM(1),MAX(2),3)", false).value()),
              (std::vector<std::string>{"IF", "SUM", "MAX"}));
    auto rel = [](const char* f) { return has_relative_refs(parse_formula(f, false).value()); };
    // One part without "$" is enough to make a reference relative, here the column B.
    EXPECT_TRUE(rel("=$A:B"));
    EXPECT_FALSE(rel("=$A:$B"));
    // A table reference does not count as relative.
    EXPECT_FALSE(rel("=$A$1+Tbl[Qty]"));
    EXPECT_TRUE(rel("=$A$1:B$2"));
    int count = 0;
    visit_expr(a, [&](const Expr&) { ++count; });
    EXPECT_EQ(count, 6);  // Binary, Func, two Refs, StructRef, Text
    Expr rows = parse_formula("=5:3", false).value();
    // The corners were put in order when the text was read, and the rectangle counts from zero, so
    // rows 3 to 5 become 2 to 4.
    EXPECT_EQ(reference_rect(rows.as<Reference>()), RangeRef::whole_rows(2, 4));
    // Both corners are reversed here: C5:A1 covers A1:C5, which is rows 0 to 4 and columns 0 to 2.
    EXPECT_EQ(reference_rect(parse_formula("=C5:A1", false).value().as<Reference>()), (RangeRef{{0, 0}, {4, 2}}));
}

}  // namespace
}  // namespace kg::sheet
