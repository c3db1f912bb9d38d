#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include "components/model/formula/expr_debug.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/formula/structured_ref.h"

namespace kg::sheet {

inline void PrintTo_printer(const Expr& e, std::ostream* os) { *os << expr_debug_text_for_tests(e); }

namespace {

std::string printed(std::string_view text, bool localized = false) {
    auto r = parse_formula(text, localized);
    if (!r.ok()) return "error: " + r.error().message;
    return expr_to_formula_text(r.value());
}

TEST(Printer, RoundTrips) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"=SUM(A1,(B1+C1)*2)", "SUM(A1,(B1+C1)*2)"},
        {"= 1 + 2", "1+2"},
        {"=A1 B1", "A1 B1"},
        {"=-2^2", "-2^2"},
        {"=(-2)^2", "(-2)^2"},
        {"=\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"={1,-2.5;TRUE,\"x\"}", "{1,-2.5;TRUE,\"x\"}"},
        {"='My Sheet'!A1", "'My Sheet'!A1"},
        {"='O''Brien'!A1", "'O''Brien'!A1"},
        {"='My Sheet'!Total", "'My Sheet'!Total"},
        // Sheets of linked workbooks, by the link's number.
        {"=SUM([1]Data!A1:B2)+[12]X!$C$3", "SUM([1]Data!A1:B2)+[12]X!$C$3"},
        {"='[2]My Data'!B2", "'[2]My Data'!B2"},
        {"='[1]Data'!A1", "[1]Data!A1"},
        {"=T[Col]+T[[#Headers],[Col]]", "T[Col]+T[[#Headers],[Col]]"},
        {"=A1#", "A1#"},
        {"=_xlfn.ANCHORARRAY(B2)", "B2#"},
        {"=_xlfn.SINGLE(A1:B5)", "@A1:B5"},
        {"=_xlfn._TRO_TRAILING(A1:C9)", "A1:.C9"},
        {"=A1.:C9", "A1.:C9"},
        {"=Sheet1!A:.C", "Sheet1!A:.C"},
        {"=1.:.4", "1.:.4"},
        {"=_xlfn._TRO_ALL(A1)", "TRIMRANGE(A1,3,3)"},
        {"=_xlfn._TRO_TRAILING(INDEX(A:A,1))", "TRIMRANGE(INDEX(A:A,1),2,2)"},
        {"=A1.:INDEX(B:B,3)", "A1.:INDEX(B:B,3)"},
        {"=3:3", "3:3"},
        {"=$A:C", "$A:C"},
        {"=$A$1:B$2", "$A$1:B$2"},
        // Reversed ranges read top-left first, each "$" with its row or
        // column; a line both corners share moves with the other's order.
        {"=SUM(C6:C5)", "SUM(C5:C6)"},
        {"=B1:A1", "A1:B1"},
        {"=$C$6:C5", "C5:$C$6"},
        {"=$A6:B5", "$A5:B6"},
        {"=$B6:A$1", "A$1:$B6"},
        {"=Sheet2!D4:B2", "Sheet2!B2:D4"},
        {"=5:$3", "$3:5"},
        {"=$C:A", "A:$C"},
        {"=C9.:A1", "A1.:C9"},
        {"=Jan:Mar!B2", "Jan:Mar!B2"},
        {"='Jan 2024:Mar 2024'!A1", "'Jan 2024:Mar 2024'!A1"},
        {"=_xlfn.xlookup(1,A:A,B:B)", "XLOOKUP(1,A:A,B:B)"},
        {"=IF(A1,,2)", "IF(A1,,2)"},
        {"=LAMBDA(x,x*2)(5)", "LAMBDA(x,x*2)(5)"},
        {"=SUM((A1,B1))", "SUM((A1,B1))"},
        {"=Tbl[[#Headers],[Qty]]", "Tbl[[#Headers],[Qty]]"},
        {"=[@[Unit Price]]", "[@[Unit Price]]"},
        {"=Tbl[[#This Row],Qty]", "Tbl[@Qty]"},
        {"=0.1+1E-10*1e+15", "0.1+1E-10*1E+15"},
        {"=1/3", "1/3"},
        {"=#n/a+#div/0!", "#N/A+#DIV/0!"},
        {"=a1+b$2", "A1+B$2"},
        {"=x%", "x%"},
        {"=--+@A1", "--+@A1"},
        // Numbers keep every digit that tells their double apart.
        {"=12345678901234567", "1.2345678901234568E+16"},
        {"=0.30000000000000004-0.1", "0.30000000000000004-0.1"},
        {"=123456789012345.67", "123456789012345.67"},
        // A trailing trim reads no sheet prefix, text or "(" after it.
        {"=_TRO_TRAILING(A1:'My Sheet'!B2)", "TRIMRANGE(A1: 'My Sheet'!B2,2,2)"},
        {"=_TRO_TRAILING(A1:\"x\")", "TRIMRANGE(A1:\"x\",2,2)"},
        {"=D88.:88..:88.88", "TRIMRANGE(D88.:88E+0:88.88,1,1)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printed(c.in), c.out) << c.in;
        // The printed text is canonical: it parses back to the same tree
        // (TRIMRANGE over a single cell or a call reads back as a function).
        if (std::string_view(c.out).starts_with("TRIMRANGE")) continue;
        auto again = parse_formula(c.out, false);
        ASSERT_TRUE(again.ok()) << c.out;
        EXPECT_EQ(again.value(), parse_formula(c.in, false).value()) << c.in;
    }
    EXPECT_EQ(printed("=SUM(1;2,5)", true), "SUM(1,2.5)");
}

TEST(Printer, NodesTheParserNeverBuilds) {
    EXPECT_EQ(expr_to_formula_text(Expr::error(CellError::Circ)), "#CIRC!");
    EXPECT_EQ(expr_to_formula_text(Expr::unary(UnaryOp::Spill, Expr::error(CellError::Ref))), "#REF!");
    EXPECT_EQ(expr_to_formula_text(Expr::unary(UnaryOp::TrimAll, Expr::error(CellError::Ref))), "#REF!");
    Expr ref = Expr::ref(Reference{SheetSingle{"My Sheet"}, CellAddr{0, 0, false, false}});
    EXPECT_EQ(expr_to_formula_text(ref), "'My Sheet'!A1");
    Expr rows = Expr::ref(Reference{SheetLocal{}, AreaRows{2, 2, false, false}});
    EXPECT_EQ(expr_to_formula_text(rows), "3:3");
    Expr cols = Expr::ref(Reference{SheetLocal{}, AreaCols{0, 2, true, false}});
    EXPECT_EQ(expr_to_formula_text(cols), "$A:C");
    EXPECT_EQ(expr_to_formula_text(Expr::unary(UnaryOp::TrimLeading, Expr::ref(Reference{SheetLocal{}, AreaRange{{0, 0}, {8, 2}}}))), "A1.:C9");
    EXPECT_EQ(expr_to_formula_text(Expr::func("F", {Expr::missing(), Expr::missing()})), "F(,)");
}

// The longest operator chain the parser takes prints, and gives both of its
// tree's debug forms, on a thread with a small stack (256 KiB; Windows gives
// a program's first thread 1 MiB): none recurses once per operator.
TEST(Printer, TheLongestOperatorChainPrintsOnASmallStack) {
    std::string text = "=1";
    for (int i = 1; i < 4096; ++i) text += i % 3 == 0 ? "*2" : i % 3 == 1 ? "+1" : "-3";
    auto parsed = parse_formula(text, false);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    struct Job {
        const Expr* expr;
        std::string out;
        std::size_t depth = 0;  // the debug form's levels down its left side
        std::string deepest;    // and the kind at the bottom
        std::string debug_text;
    } job{&parsed.value(), {}, 0, {}, {}};
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* arg) -> void* {
                      auto* j = static_cast<Job*>(arg);
                      j->out = expr_to_formula_text(*j->expr);
                      const kg::Json tree = expr_to_json(*j->expr);
                      const kg::Json* at = &tree;
                      for (; at->contains("left"); at = &(*at)["left"]) ++j->depth;
                      j->deepest = (*at)["kind"].get<std::string>();
                      j->debug_text = expr_debug_text_for_tests(*j->expr);
                      return nullptr;
                  },
                  &job),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(job.out, text.substr(1));
    EXPECT_EQ(job.depth, 2730u);  // one level per "+" and "-"; each "*2" binds to its right operand
    EXPECT_EQ(job.deepest, "Number");
    // The text form nests as the tree does: it opens with the chain's last
    // operator and its innermost pair is the first two operands.
    EXPECT_EQ(job.debug_text.rfind("Binary(Sub, Binary(Add, ", 0), 0u);
    EXPECT_EQ(job.debug_text.find("Binary(Add, 1, 1), Binary(Mul, 3, 2))"), 2729u * 12u);
}

// A name is quoted where a reader could take it bare for something else: a
// number, a cell of either notation (A1: "A1", "xfd1"; R1C1: "R1C1", "RC",
// "C5", "R"), a truth value, or a text of other characters.
TEST(Printer, SheetNameQuoting) {
    for (const char* q : {"2024", "A1", "a1", "xfd1", "true", "Sales-EU", "My Sheet", "", "XFD1048576", "$B$2",
                          "O'Brien", "a!b", "R1C1", "R2C3", "RC", "C5", "R7", "R1C", "RC12", "r1c1", "R", "C"})
        EXPECT_TRUE(sheet_name_needs_quotes(q)) << q;
    for (const char* n : {"Sales_EU", "Q1.2024", "Umsätze", "Sheet1", "XFE1", "ABCD1", "数量", "R1C1x", "RC1A",
                          "R2D2", "Rows", "CR", "R.1", "R_C"})
        EXPECT_FALSE(sheet_name_needs_quotes(n)) << n;
    EXPECT_EQ(quote_sheet_name("R1C1"), "'R1C1'");
    EXPECT_EQ(quote_sheet_name("O'Brien"), "'O''Brien'");
    EXPECT_EQ(quote_sheet_name("Sheet1"), "Sheet1");
}

TEST(StructuredRefs, ParseAndPrint) {
    auto parse = [](std::string_view table, std::string_view text) {
        auto r = parse_structured_ref(table, text);
        EXPECT_TRUE(r.ok()) << text;
        return r.value();
    };
    StructuredRef h = parse("Tbl", "[#Headers],[Qty]");
    EXPECT_EQ(h.items, std::vector<TableItem>{TableItem::Headers});
    EXPECT_EQ(h.first_column, "Qty");
    EXPECT_EQ(h.last_column, std::nullopt);
    StructuredRef range = parse("Tbl", "[#Data],[Qty]:[Price]");
    EXPECT_EQ(range.last_column, "Price");
    EXPECT_EQ(print_structured_ref(range, true), "Tbl[[#Data],[Qty]:[Price]]");
    EXPECT_EQ(print_structured_ref(parse("Tbl", "[#Headers],[#Data]"), true), "Tbl[[#Headers],[#Data]]");
    EXPECT_EQ(print_structured_ref(parse("Tbl", "#Totals"), true), "Tbl[#Totals]");
    StructuredRef at = parse("", "@");
    EXPECT_EQ(print_structured_ref(at, true), "[@]");
    EXPECT_EQ(print_structured_ref(at, false), "[#This Row]");
    StructuredRef row_qty = parse("Tbl", "@Qty");
    EXPECT_EQ(print_structured_ref(row_qty, false), "Tbl[[#This Row],[Qty]]");
    EXPECT_EQ(print_structured_ref(parse("", "@[Unit Price]"), true), "[@[Unit Price]]");
    EXPECT_EQ(print_structured_ref(parse("Tbl", "Unit Price"), true), "Tbl[Unit Price]");
    EXPECT_EQ(print_structured_ref(parse("Tbl", "[ Qty]"), true), "Tbl[[ Qty]]");
    EXPECT_EQ(print_structured_ref(parse("Tbl", "[@,]"), true), "Tbl[[@,]]");
    StructuredRef two_space = parse("Tbl", "#This  Row");
    EXPECT_TRUE(two_space.items.empty());
    EXPECT_EQ(two_space.first_column, "#This  Row");
    EXPECT_EQ(print_structured_ref(two_space, true), "Tbl['#This  Row]");
    EXPECT_EQ(parse("Tbl", "It''s").first_column, "It's");
    EXPECT_EQ(print_structured_ref(parse("Tbl", "It''s"), true), "Tbl[It''s]");
    EXPECT_EQ(escape_struct_column("#Qty"), "'#Qty");
    EXPECT_EQ(parse("Tbl", "[Col']]").first_column, "Col]");

    auto error = [](std::string_view text) {
        auto r = parse_structured_ref("Tbl", text);
        return !r.ok() ? r.error().message : std::string("ok");
    };
    EXPECT_EQ(error("[a]b"), "unexpected `b` in structured reference");
    EXPECT_EQ(error("[a]x[b]"), "unexpected `x` in structured reference");
    EXPECT_EQ(error("[a]]"), "unexpected `]` in structured reference");
    EXPECT_EQ(error("[a"), "unclosed `[` in structured reference");
    EXPECT_EQ(error("[[a]]"), "unexpected `[a]` in structured reference");
    EXPECT_EQ(error("[A],[B],[C]"), "a structured reference names at most two columns");
    EXPECT_EQ(error("[#Headers],Qty"), "unexpected `,Qty` in structured reference");
    EXPECT_EQ(parse_table_item(" #THIS ROW "), TableItem::ThisRow);
    EXPECT_EQ(parse_table_item("#This  Row"), std::nullopt);
}

}  // namespace
}  // namespace kg::sheet
